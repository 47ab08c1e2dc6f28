// Device numbering, the settings dialog's device entries and the ALSA
// sequencer ports, which must behave on machines without a sequencer.

#include "midi/AlsaSeqBackend.h"
#include "midi/RecorderBackend.h"
#include "midi/SystemBackend.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

namespace {

TEST(MidiPortDevices, MessageLengthFollowsTheStatus) {
  struct Case {
    uint8_t status;
    int length;
  };
  for (const Case& c : {Case{0x80, 3}, Case{0x9F, 3}, Case{0xA0, 3}, Case{0xB5, 3}, Case{0xC0, 2}, Case{0xD7, 2},
                        Case{0xE0, 3}, Case{0x7F, 0}, Case{0x00, 0}, Case{0xF0, 0}, Case{0xF2, 3}, Case{0xF3, 2},
                        Case{0xF8, 1}, Case{0xF7, 0}}) {
    EXPECT_EQ(ShortMessageLength(c.status), c.length) << int(c.status);
  }
}

TEST(MidiPortDevices, EntriesShowNameAndVersionWithTwoDecimals) {
  EXPECT_EQ(FormatDeviceEntry({-1, "Synth", 231}), "Synth Version:2.31");
  EXPECT_EQ(FormatDeviceEntry({0, "Port 14:0", 500}), "Port 14:0 Version:5.00");
  EXPECT_EQ(FormatDeviceEntry({1, "X", 5}), "X Version:0.05");
  TRecorderBackend recorder(2);
  EXPECT_EQ(OutputDeviceEntries(recorder),
            (QStringList{"Recorder -1 Version:1.00", "Recorder 0 Version:1.00", "Recorder 1 Version:1.00"}));
}

TEST(MidiPortDevices, TheBuiltInSynthesizerIsAlwaysTheFirstEntry) {
  TSystemBackend system;
  const std::vector<TMIDIDeviceInfo> devices = system.Devices();
  ASSERT_FALSE(devices.empty());
  EXPECT_EQ(devices[0].id, kBuiltInSynthDevice);
  EXPECT_EQ(devices[0].name, QStringLiteral("内蔵シンセサイザー (FluidSynth)"));
  for (size_t i = 1; i < devices.size(); ++i) {
    EXPECT_EQ(devices[i].id, int(i) - 1);  // list position = device number + 1
    EXPECT_FALSE(devices[i].name.isEmpty());
  }
  const QStringList entries = OutputDeviceEntries(system);
  EXPECT_TRUE(QRegularExpression("^内蔵シンセサイザー \\(FluidSynth\\) Version:\\d+\\.\\d\\d$").match(entries[0]).hasMatch())
      << entries[0].toStdString();
}

TEST(MidiPortDevices, SequencerPortsOutsideTheListCannotBeOpened) {
  TAlsaSeqBackend ports;
  const int count = static_cast<int>(ports.Devices().size());
  int code = MidiError::NoError;
  // without a sequencer (or without ports) there is no MIDI port at all
  EXPECT_EQ(ports.Open(count, code), nullptr);
  EXPECT_EQ(code, count == 0 ? MidiError::NoDevice : MidiError::BadDeviceId);
  EXPECT_EQ(ports.Open(-1, code), nullptr);

  TSystemBackend system;
  EXPECT_EQ(system.Open(-2, code), nullptr);
  EXPECT_EQ(code, MidiError::BadDeviceId);
  EXPECT_EQ(system.Open(count, code), nullptr);
  EXPECT_NE(code, MidiError::NoError);
}

TEST(MidiPortDevices, AnOpenSequencerPortTakesMessages) {
  TAlsaSeqBackend ports;
  if (ports.Devices().empty()) GTEST_SKIP() << "no ALSA sequencer port on this machine";
  int code = MidiError::NoError;
  std::unique_ptr<TMIDIPort> port = ports.Open(0, code);
  ASSERT_NE(port, nullptr) << code;
  port->ShortMsg(0x0000C0);  // program 0
  port->ShortMsg(0x00403C80);
  port->Reset();
}

}  // namespace
