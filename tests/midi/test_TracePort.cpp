// The diagnostic trace file named by ORLENTA_MIDI_TRACE.

#include "ScopedEnv.h"
#include "midi/MIDI.h"
#include "midi/RecorderBackend.h"
#include "midi/TracePort.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

QStringList ReadLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromLatin1(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

TEST(MidiPortTrace, FormatsTheBytesTheMessageHasOnTheWire) {
  struct Case {
    uint32_t message;
    const char* line;
  };
  for (const Case& c : {Case{0x643C90, "90 3C 64"}, Case{0x0005C0, "C0 05"}, Case{0x004AD3, "D3 4A"},
                        Case{0x4012E1, "E1 12 40"}, Case{0x007BBF, "BF 7B 00"}}) {
    EXPECT_EQ(TTracePort::FormatLine(c.message), c.line);
  }
}

TEST(MidiPortTrace, EveryMessageOfTheOpenPortIsAppendedAsOneLine) {
  QTemporaryDir dir;
  const QString path = dir.filePath("trace.txt");
  {
    QFile existing(path);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("earlier run\n");
  }
  ScopedEnv env("ORLENTA_MIDI_TRACE", path.toLocal8Bit());
  TRecorderBackend recorder;
  TMIDI midi(&recorder);
  midi.Channels(0).NoteOn({60});  // closed: neither sent nor traced
  ASSERT_TRUE(midi.OpenPort(-1));
  midi.Channels(0).SetProgram(5);
  midi.Channels(0).NoteOn({60});
  midi.Channels(1).SetPitchBend(0x0040);
  midi.ClosePort();

  const QStringList lines = ReadLines(path);
  ASSERT_EQ(lines.value(0), "earlier run");
  // the trace holds exactly what reached the device, in order
  QStringList sent;
  for (const TRecordedMessage& m : recorder.log) {
    if (!m.reset) sent << QString::fromStdString(TTracePort::FormatLine(m.message));
  }
  EXPECT_EQ(lines.mid(1), sent);
  EXPECT_TRUE(lines.contains("B0 79 00"));
  const int program = lines.indexOf("C0 05");
  ASSERT_GT(program, 0);
  EXPECT_EQ(lines.value(program + 1), "90 3C 64");
  EXPECT_EQ(lines.value(program + 2), "E1 00 40");
}

TEST(MidiPortTrace, AnUnwritableTraceDoesNotStopTheDevice) {
  ScopedEnv env("ORLENTA_MIDI_TRACE", "/nonexistent-folder/trace.txt");
  TRecorderBackend recorder;
  TMIDI midi(&recorder);
  ASSERT_TRUE(midi.OpenPort(-1));
  recorder.Clear();
  midi.Channels(0).NoteOn({60});
  EXPECT_EQ(recorder.Messages(), (std::vector<std::array<uint8_t, 3>>{{0x90, 60, 100}}));
}

}  // namespace
