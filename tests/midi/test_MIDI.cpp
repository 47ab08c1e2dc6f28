// The port: opening, closing, the all-channel operations and open failures.

#include "midi/MIDI.h"
#include "midi/RecorderBackend.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <vector>

namespace {

using Bytes = std::array<uint8_t, 3>;
using Messages = std::vector<Bytes>;

Messages ResetOf(uint8_t ch) { return {{uint8_t(0xB0 | ch), 121, 0}, {uint8_t(0xB0 | ch), 11, 100}, {uint8_t(0xB0 | ch), 43, 100}}; }

TEST(MidiPortOpen, OpeningResetsEveryChannelInOrderWithAPortResetEach) {
  TRecorderBackend recorder(2);
  TMIDI midi(&recorder);
  EXPECT_FALSE(midi.IsOpen());
  ASSERT_TRUE(midi.OpenPort(1));
  EXPECT_EQ(midi.DeviceId(), 1);
  ASSERT_EQ(recorder.log.size(), 16u * 4u);
  for (uint8_t ch = 0; ch < 16; ++ch) {
    const Messages reset = ResetOf(ch);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(recorder.log[ch * 4 + i].Bytes(), reset[i]) << int(ch);
    EXPECT_TRUE(recorder.log[ch * 4 + 3].reset);
    EXPECT_EQ(recorder.log[ch * 4].deviceId, 1);
  }
}

TEST(MidiPortOpen, OpenWhileOpenFailsAndKeepsThePort) {
  TRecorderBackend recorder(2);
  TMIDI midi(&recorder);
  ASSERT_TRUE(midi.OpenPort(-1));
  recorder.Clear();
  EXPECT_FALSE(midi.OpenPort(0));
  EXPECT_TRUE(midi.IsOpen());
  EXPECT_EQ(midi.DeviceId(), -1);
  EXPECT_EQ(recorder.opens, 1);
  EXPECT_TRUE(recorder.log.empty());
  midi.Channels(0).NoteOn({60});
  EXPECT_EQ(recorder.Messages(), (Messages{{0x90, 60, 100}}));
}

TEST(MidiPortOpen, OpenFailureRaisesTheTextOfItsCode) {
  struct Case {
    int code;
    QString text;  // empty: no event
  };
  const std::vector<Case> cases = {
      {MidiError::BadDeviceId, QStringLiteral("指定されたデバイスIDは範囲外です。")},
      {MidiError::Allocated, QStringLiteral("指定されたリソースはすでに割り当てられています。")},
      {MidiError::NoMemory, QStringLiteral("メモリの確保またはロックに失敗しました。")},
      {MidiError::InvalidFlag, QStringLiteral("指定されたハンドルまたはフラグは無効です。")},
      {MidiError::NoDevice, QStringLiteral("MIDIポートが見つかりません。")},
      {MidiError::Other, QString()},
      {6, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    TRecorderBackend recorder;
    recorder.FailOpensWith(c.code);
    TMIDI midi(&recorder);
    QStringList raised;
    midi.OnError = [&](const QString& text) { raised << text; };
    EXPECT_FALSE(midi.OpenPort(-1));
    EXPECT_FALSE(midi.IsOpen());
    EXPECT_EQ(raised, c.text.isEmpty() ? QStringList() : QStringList{c.text});
    // a closed port swallows everything
    midi.Channels(0).NoteOn({60});
    EXPECT_TRUE(recorder.log.empty());
  }
}

TEST(MidiPortOpen, DeviceNumbersOutsideTheBackendAreOutOfRange) {
  TRecorderBackend recorder(1);  // devices -1 and 0
  TMIDI midi(&recorder);
  QStringList raised;
  midi.OnError = [&](const QString& text) { raised << text; };
  for (int id : {1, 127, 255, -2}) {
    EXPECT_FALSE(midi.OpenPort(id)) << id;
  }
  EXPECT_EQ(raised.size(), 4);
  EXPECT_EQ(raised.value(0), TMIDI::ErrorText(MidiError::BadDeviceId));
  EXPECT_TRUE(midi.OpenPort(0));
}

TEST(MidiPortOpen, NoteOnChannelsGoesNoteByNoteThenChannelByChannel) {
  TRecorderBackend recorder;
  TMIDI midi(&recorder);
  ASSERT_TRUE(midi.OpenPort(-1));
  midi.Channels(0).SetVelocity(90);
  midi.Channels(1).SetVelocity(70);
  midi.Channels(0).SetOffVelocity(20);
  midi.Channels(1).SetOffVelocity(10);
  int events = 0;
  midi.Channels(0).OnNoteOn = [&](const TNoteArray&, uint8_t) { ++events; };
  recorder.Clear();

  midi.NoteOnChannels({0, 1}, {60, 200, 64});
  EXPECT_EQ(recorder.Messages(),
            (Messages{{0x90, 60, 90}, {0x91, 60, 70}, {0x90, 64, 90}, {0x91, 64, 70}}));
  recorder.Clear();
  midi.NoteOffChannels({1, 0}, {60, 131});
  EXPECT_EQ(recorder.Messages(), (Messages{{0x81, 60, 10}, {0x80, 60, 20}}));
  recorder.Clear();
  midi.NoteOnChannels({0, 1}, {131});
  EXPECT_TRUE(recorder.log.empty());
  EXPECT_EQ(events, 0);  // the multi-channel calls raise no channel events
}

TEST(MidiPortOpen, ResetAllAndAllNotesOffAllCoverSixteenChannelsInOrder) {
  TRecorderBackend recorder;
  TMIDI midi(&recorder);
  ASSERT_TRUE(midi.OpenPort(-1));
  midi.Channels(5).SetVelocity(1);
  recorder.Clear();

  midi.ResetAll();
  Messages expected;
  for (uint8_t ch = 0; ch < 16; ++ch) {
    for (const Bytes& b : ResetOf(ch)) expected.push_back(b);
  }
  EXPECT_EQ(recorder.Messages(), expected);
  EXPECT_EQ(midi.Channels(5).Velocity(), 100);

  recorder.Clear();
  midi.AllNotesOffAll();
  expected.clear();
  for (uint8_t ch = 0; ch < 16; ++ch) expected.push_back({uint8_t(0xB0 | ch), 123, 0});
  EXPECT_EQ(recorder.Messages(), expected);
}

TEST(MidiPortOpen, ClosingSilencesFirstThenDetachesEveryChannel) {
  TRecorderBackend recorder;
  TMIDI midi(&recorder);
  ASSERT_TRUE(midi.OpenPort(-1));
  midi.Channels(0).NoteOn({60});
  recorder.Clear();

  midi.ClosePort();
  EXPECT_FALSE(midi.IsOpen());
  EXPECT_EQ(recorder.closes, 1);
  ASSERT_EQ(recorder.log.size(), 17u);
  for (uint8_t ch = 0; ch < 16; ++ch) EXPECT_EQ(recorder.log[ch].Bytes(), (Bytes{uint8_t(0xB0 | ch), 123, 0}));
  EXPECT_TRUE(recorder.log[16].reset);

  recorder.Clear();
  for (int ch = 0; ch < 16; ++ch) {
    EXPECT_EQ(midi.Channels(ch).Handle(), nullptr);
    midi.Channels(ch).NoteOn({60});
  }
  midi.NoteOnChannels({0, 1}, {60});
  midi.ClosePort();  // closing a closed port does nothing
  EXPECT_TRUE(recorder.log.empty());
  EXPECT_EQ(recorder.closes, 1);

  EXPECT_TRUE(midi.OpenPort(-1));  // and it can be opened again
  EXPECT_EQ(recorder.opens, 2);
}

TEST(MidiPortOpen, DestroyingThePortClosesIt) {
  TRecorderBackend recorder;
  {
    TMIDI midi(&recorder);
    ASSERT_TRUE(midi.OpenPort(-1));
    EXPECT_EQ(recorder.openPorts, 1);
  }
  EXPECT_EQ(recorder.openPorts, 0);
  EXPECT_EQ(recorder.closes, 1);
}

TEST(MidiPortOpen, ChannelsAreNumberedZeroToFifteen) {
  TRecorderBackend recorder;
  TMIDI midi(&recorder);
  for (int ch = 0; ch < 16; ++ch) EXPECT_EQ(midi.Channels(ch).Channel(), ch);
  EXPECT_THROW(midi.Channels(16), std::out_of_range);
}

}  // namespace
