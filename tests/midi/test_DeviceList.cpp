// Device numbering, the settings dialog's device entries and the ALSA
// sequencer ports, which must behave on machines without a sequencer.  The
// numbering is checked over a listed stand-in for the sequencer's ports, so
// it is checked on every machine.

#include "midi/AlsaSeqBackend.h"
#include "midi/RecorderBackend.h"
#include "midi/SystemBackend.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

#include <unistd.h>

namespace {

// Ports as a sequencer would list them; each open and each message is kept.
class TListedPorts : public TMIDIBackend {
 public:
  struct TSent {
    int deviceId;
    uint32_t message;
    bool operator==(const TSent&) const = default;
  };

  explicit TListedPorts(QStringList names) : names_(std::move(names)) {}

  std::unique_ptr<TMIDIPort> Open(int deviceId, int& errorCode) override {
    opened.push_back(deviceId);
    if (deviceId < 0 || deviceId >= names_.size()) {
      errorCode = names_.isEmpty() ? MidiError::NoDevice : MidiError::BadDeviceId;
      return nullptr;
    }
    errorCode = MidiError::NoError;
    return std::make_unique<TPort>(this, deviceId);
  }
  std::vector<TMIDIDeviceInfo> Devices() override {
    std::vector<TMIDIDeviceInfo> devices;
    for (int i = 0; i < names_.size(); ++i) devices.push_back({i, names_[i], 500});
    return devices;
  }

  std::vector<int> opened;
  std::vector<TSent> sent;

 private:
  class TPort : public TMIDIPort {
   public:
    TPort(TListedPorts* owner, int id) : owner_(owner), id_(id) {}
    void ShortMsg(uint32_t message) override { owner_->sent.push_back({id_, message}); }
    void Reset() override {}

   private:
    TListedPorts* owner_;
    int id_;
  };

  QStringList names_;
};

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

TEST(MidiPortDevices, TheBuiltInSynthesizerIsAlwaysTheFirstEntryAndThePortsFollowInOrder) {
  auto owned = std::make_unique<TListedPorts>(QStringList{"USB MIDI 20:0", "Virtual Raw MIDI 128:0"});
  TSystemBackend system(TSynthOptions::Defaults(), std::move(owned));
  const std::vector<TMIDIDeviceInfo> devices = system.Devices();
  ASSERT_EQ(devices.size(), 3u);
  EXPECT_EQ(devices[0].id, kBuiltInSynthDevice);
  EXPECT_EQ(devices[0].name, QStringLiteral("内蔵シンセサイザー (FluidSynth)"));
  for (size_t i = 1; i < devices.size(); ++i) EXPECT_EQ(devices[i].id, int(i) - 1);  // position = number + 1
  const QStringList entries = OutputDeviceEntries(system);
  ASSERT_EQ(entries.size(), 3);
  EXPECT_TRUE(QRegularExpression("^内蔵シンセサイザー \\(FluidSynth\\) Version:\\d+\\.\\d\\d$").match(entries[0]).hasMatch())
      << entries[0].toStdString();
  EXPECT_EQ(entries.mid(1), (QStringList{"USB MIDI 20:0 Version:5.00", "Virtual Raw MIDI 128:0 Version:5.00"}));
}

TEST(MidiPortDevices, ADeviceNumberOpensThatPort) {
  auto owned = std::make_unique<TListedPorts>(QStringList{"USB MIDI 20:0", "Virtual Raw MIDI 128:0"});
  TListedPorts& ports = *owned;
  TSystemBackend system(TSynthOptions::Defaults(), std::move(owned));
  int code = MidiError::Other;
  std::unique_ptr<TMIDIPort> port = system.Open(1, code);
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(code, MidiError::NoError);
  port->ShortMsg(0x00403C90);
  EXPECT_EQ(ports.sent, (std::vector<TListedPorts::TSent>{{1, 0x00403C90}}));
  // Numbers below the synthesizer's are nobody's: the ports are not asked.
  EXPECT_EQ(system.Open(-2, code), nullptr);
  EXPECT_EQ(code, MidiError::BadDeviceId);
  // Past the last port: the ports' own answer.
  EXPECT_EQ(system.Open(2, code), nullptr);
  EXPECT_EQ(code, MidiError::BadDeviceId);
  EXPECT_EQ(ports.opened, (std::vector<int>{1, 2}));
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
  if (::access("/dev/snd/seq", F_OK) != 0) GTEST_SKIP() << "no ALSA sequencer (/dev/snd/seq is missing)";
  TAlsaSeqBackend ports;
  if (ports.Devices().empty()) GTEST_SKIP() << "the ALSA sequencer has no port to write to";
  int code = MidiError::NoError;
  std::unique_ptr<TMIDIPort> port = ports.Open(0, code);
  ASSERT_NE(port, nullptr) << code;
  port->ShortMsg(0x0000C0);  // program 0
  port->ShortMsg(0x00403C80);
  port->Reset();
}

}  // namespace
