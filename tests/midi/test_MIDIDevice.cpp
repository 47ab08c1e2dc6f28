// One channel's messages, fields, events and timing, seen through the recorder.

#include "midi/MIDI.h"
#include "midi/RecorderBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::array<uint8_t, 3>;
using Messages = std::vector<Bytes>;

// A channel attached to a recorder port, with the attach-time reset cleared.
struct AttachedChannel {
  explicit AttachedChannel(uint8_t ch) : channel(ch) {
    int code = 0;
    port = recorder.Open(kBuiltInSynthDevice, code);
    channel.SetHandle(port.get());
    recorder.Clear();
  }
  TRecorderBackend recorder;
  std::unique_ptr<TMIDIPort> port;
  TMIDIDevice channel;
};

struct OperationCase {
  const char* name;
  std::function<void(TMIDIDevice&)> operation;
  Messages expected;  // on channel 2
};

TEST(MidiPortChannel, EachOperationSendsItsBytesOnTheChannel) {
  const std::vector<OperationCase> cases = {
      {"program", [](TMIDIDevice& d) { d.SetProgram(5); }, {{0xC2, 5, 0}}},
      {"program clamped", [](TMIDIDevice& d) { d.SetProgram(200); }, {{0xC2, 127, 0}}},
      // first data byte = high byte (LSB of the bend), second = low byte (MSB)
      {"pitch bend centre", [](TMIDIDevice& d) { d.SetPitchBend(0x0040); }, {{0xE2, 0x00, 0x40}}},
      {"pitch bend order", [](TMIDIDevice& d) { d.SetPitchBend(0x0512); }, {{0xE2, 0x05, 0x12}}},
      {"pitch bend clamped", [](TMIDIDevice& d) { d.SetPitchBend(0xFF80); }, {{0xE2, 127, 127}}},
      {"bank", [](TMIDIDevice& d) { d.SetBank(0x0500); }, {{0xB2, 0, 5}, {0xB2, 32, 0}}},
      {"modulation", [](TMIDIDevice& d) { d.SetModulation(0x1234); }, {{0xB2, 1, 0x12}, {0xB2, 33, 0x34}}},
      {"pan full", [](TMIDIDevice& d) { d.SetPan(0x7F7F); }, {{0xB2, 10, 127}, {0xB2, 42, 127}}},
      {"pan coarse and fine differ", [](TMIDIDevice& d) { d.SetPan(0x4001); }, {{0xB2, 10, 64}, {0xB2, 42, 1}}},
      {"pan 128 clamped", [](TMIDIDevice& d) { d.SetPan(0x8080); }, {{0xB2, 10, 127}, {0xB2, 42, 127}}},
      {"reverb", [](TMIDIDevice& d) { d.SetReverb(40); }, {{0xB2, 91, 40}}},
      {"chorus clamped", [](TMIDIDevice& d) { d.SetChorus(200); }, {{0xB2, 93, 127}}},
      {"all sound off", [](TMIDIDevice& d) { d.AllSoundOff(); }, {{0xB2, 120, 0}}},
      {"reset channel", [](TMIDIDevice& d) { d.ResetChannel(); }, {{0xB2, 121, 0}, {0xB2, 11, 100}, {0xB2, 43, 100}}},
      {"all notes off", [](TMIDIDevice& d) { d.AllNotesOff(); }, {{0xB2, 123, 0}}},
      {"note on skips markers", [](TMIDIDevice& d) { d.NoteOn({60, 200, 64}); }, {{0x92, 60, 100}, {0x92, 64, 100}}},
      {"note off skips markers", [](TMIDIDevice& d) { d.NoteOff({60, 128, 64}); }, {{0x82, 60, 64}, {0x82, 64, 64}}},
      {"send clamps both bytes", [](TMIDIDevice& d) { d.Send(0x90, 200, 255); }, {{0x92, 127, 127}}},
      // a status that already names a channel cannot change the message type
      {"status low nibble replaced", [](TMIDIDevice& d) { d.Send(0x9F, 60, 1); }, {{0x92, 60, 1}}},
      {"data byte as status dropped", [](TMIDIDevice& d) { d.Send(0x40, 1, 2); }, {}},
      {"system status dropped", [](TMIDIDevice& d) { d.Send(0xF0, 1, 2); }, {}},
  };
  for (const OperationCase& c : cases) {
    SCOPED_TRACE(c.name);
    AttachedChannel attached(2);
    c.operation(attached.channel);
    EXPECT_EQ(attached.recorder.Messages(), c.expected);
  }
}

TEST(MidiPortChannel, NothingIsSentOrReportedWithoutAPort) {
  TMIDIDevice channel(0);
  int messages = 0;
  channel.OnMessage = [&](uint8_t, uint8_t, uint8_t) { ++messages; };
  channel.Send(0x90, 60, 100);
  channel.SetPan(0x4040);
  channel.NoteOn({60});
  EXPECT_EQ(messages, 0);
}

TEST(MidiPortChannel, OnMessageReportsTheBytesBeforeClamping) {
  AttachedChannel attached(0);
  std::vector<Bytes> reported;
  attached.channel.OnMessage = [&](uint8_t s, uint8_t a, uint8_t b) { reported.push_back({s, a, b}); };
  attached.channel.Send(0x90, 200, 10);
  attached.channel.SetPan(0x8080);
  EXPECT_EQ(attached.recorder.Messages(), (Messages{{0x90, 127, 10}, {0xB0, 10, 127}, {0xB0, 42, 127}}));
  EXPECT_EQ(reported, (Messages{{0x90, 200, 10}, {0xB0, 10, 128}, {0xB0, 42, 128}}));
}

TEST(MidiPortChannel, EventsCarryTheirParameters) {
  AttachedChannel attached(3);
  TMIDIDevice& d = attached.channel;
  std::vector<std::string> events;
  auto hex = [](int v) { return std::to_string(v); };
  d.OnChangeControl = [&](uint8_t s, uint8_t e) { events.push_back("control " + hex(s) + " " + hex(e)); };
  d.OnPushMode = [&](uint8_t s, uint8_t e) { events.push_back("mode " + hex(s) + " " + hex(e)); };
  d.OnChangeInstrument = [&](uint8_t p) { events.push_back("instrument " + hex(p)); };
  d.OnNoteOn = [&](const TNoteArray& n, uint8_t v) {
    events.push_back("on " + hex(n.size()) + " " + hex(n[1]) + " " + hex(v));
  };
  d.OnNoteOff = [&](const TNoteArray& n, uint8_t v) { events.push_back("off " + hex(n.size()) + " " + hex(v)); };

  d.SetPitchBend(0x0040);
  d.SetBank(1);
  d.SetModulation(1);
  d.SetPan(1);
  d.SetReverb(1);
  d.SetChorus(1);
  d.AllSoundOff();
  d.ResetChannel();
  d.AllNotesOff();
  d.SetProgram(200);  // the event reports what the caller asked for
  d.SetVelocity(90);
  d.NoteOn({60, 200});
  d.SetOffVelocity(30);
  d.NoteOff({60, 200});

  const std::vector<std::string> expected = {
      "control 224 0", "control 176 0",  "control 176 1",   "control 176 10", "control 176 91",
      "control 176 93", "mode 176 120", "mode 176 121",   "mode 176 123",   "instrument 200",
      "on 2 200 90",    "off 2 30",
  };
  EXPECT_EQ(events, expected);
  EXPECT_EQ(d.Program(), 127);
}

TEST(MidiPortChannel, NoteOnWaitsPreDelayStaggerAndGate) {
  AttachedChannel attached(0);
  TMIDIDevice& d = attached.channel;
  std::vector<std::string> timeline;
  d.SetWaitFunction([&](uint32_t ms) {
    timeline.push_back("wait " + std::to_string(ms));
  });
  d.OnMessage = [&](uint8_t s, uint8_t a, uint8_t) {
    timeline.push_back(std::to_string(s) + " " + std::to_string(a));
  };
  d.SetPreDelay(5);
  d.SetStagger(3);
  d.SetGateTime(100);
  d.NoteOn({60, 200, 64, 67});
  // position 1 is a marker: no wait for it; later notes wait stagger × position
  const std::vector<std::string> expected = {"wait 5", "144 60",  "wait 6",  "144 64", "wait 9",
                                             "144 67", "wait 100", "128 60", "128 64", "128 67"};
  EXPECT_EQ(timeline, expected);
}

TEST(MidiPortChannel, ResetChannelRestoresFieldsButKeepsTiming) {
  AttachedChannel attached(0);
  TMIDIDevice& d = attached.channel;
  d.SetVelocity(10);
  d.SetOffVelocity(20);
  d.SetProgram(9);
  d.SetGateTime(7);
  d.SetPreDelay(8);
  d.SetStagger(9);
  d.ResetChannel();
  EXPECT_EQ(d.Velocity(), 100);
  EXPECT_EQ(d.OffVelocity(), 64);
  EXPECT_EQ(d.Program(), 0);
  EXPECT_EQ(d.GateTime(), 7u);
  EXPECT_EQ(d.PreDelay(), 8u);
  EXPECT_EQ(d.Stagger(), 9u);
}

TEST(MidiPortChannel, SetChannelClampsAndResetsWhenAttached) {
  TMIDIDevice detached(0);
  detached.SetChannel(20);
  EXPECT_EQ(detached.Channel(), 15);

  AttachedChannel attached(0);
  attached.channel.SetChannel(4);
  EXPECT_EQ(attached.recorder.Messages(), (Messages{{0xB4, 121, 0}, {0xB4, 11, 100}, {0xB4, 43, 100}}));
}

TEST(MidiPortChannel, SetHandleResetsChannelThenPort) {
  TRecorderBackend recorder;
  int code = 0;
  auto port = recorder.Open(0, code);
  TMIDIDevice d(6);
  d.SetHandle(port.get());
  ASSERT_EQ(recorder.log.size(), 4u);
  EXPECT_EQ(recorder.log[0].Bytes(), (Bytes{0xB6, 121, 0}));
  EXPECT_EQ(recorder.log[2].Bytes(), (Bytes{0xB6, 43, 100}));
  EXPECT_TRUE(recorder.log[3].reset);

  recorder.Clear();
  d.SetHandle(nullptr);
  d.NoteOn({60});
  EXPECT_TRUE(recorder.log.empty());
}

// A clock that moves only when the wait sleeps, each sleep taking |step|
// (a busy machine oversleeps).
struct TFakeClock {
  std::chrono::steady_clock::time_point time{};
  std::chrono::milliseconds step{1};
  std::vector<std::chrono::milliseconds> sleeps;
  int reads = 0;
  void Wait(uint32_t ms) {
    WaitMilliseconds(
        ms, [this] { return ++reads, time; },
        [this](std::chrono::milliseconds asked) {
          sleeps.push_back(asked);
          time += step;
        });
  }
};

TEST(MidiPortChannel, WaitMillisecondsSleepsInSmallStepsUntilTheClockPassesTheRequest) {
  using std::chrono::milliseconds;
  const struct {
    uint32_t asked;
    milliseconds step;
    size_t sleeps;
  } cases[] = {
      {30, milliseconds(1), 30},  // a millisecond at a time
      {30, milliseconds(7), 5},   // oversleeping ends it sooner: 35 ms, not 30 sleeps of 7
      {1, milliseconds(1), 1},
      {0, milliseconds(1), 0},    // returns at once
  };
  for (const auto& c : cases) {
    TFakeClock clock;
    clock.step = c.step;
    clock.Wait(c.asked);
    EXPECT_EQ(clock.sleeps.size(), c.sleeps) << c.asked << " ms in steps of " << c.step.count();
    EXPECT_EQ(clock.sleeps, std::vector<milliseconds>(c.sleeps, milliseconds(1)));
    EXPECT_GE(clock.time - std::chrono::steady_clock::time_point{}, milliseconds(c.asked));
  }
  TFakeClock zero;
  zero.Wait(0);
  EXPECT_EQ(zero.reads, 0);
}

TEST(MidiPortChannel, WaitMillisecondsWaitsAtLeastAsLongAsAsked) {
  // The real clock: never less (more is the machine's business).
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  WaitMilliseconds(30);
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(30));
}

}  // namespace
