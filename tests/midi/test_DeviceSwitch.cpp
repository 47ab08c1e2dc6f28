// The "use device" switch: turning on and off, the test tone, the failure
// message and the release while the application is inactive.  The switch
// hands failures back; it never shows a box itself (the prompt records
// anything that tries).

#include "midi/DeviceSwitch.h"
#include "midi/RecorderBackend.h"
#include "common/ScriptedPrompt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct MidiPortSwitch : ::testing::Test {
  MidiPortSwitch() : midi(&recorder), deviceSwitch(midi) {
    deviceSwitch.OnCheckedChanged = [this](bool checked) { timeline.push_back(checked ? "check" : "uncheck"); };
    deviceSwitch.OnStatusPanel = [this](const QString& text) {
      status = text;
      timeline.push_back("status " + text.toStdString());
    };
    // Stands in for the sound control palette: one recognisable message.
    deviceSwitch.OnApplyToDevice = [this] {
      timeline.push_back("apply");
      midi.Channels(0).SetProgram(41);
    };
    midi.Channels(0).SetWaitFunction([this](uint32_t ms) { timeline.push_back("wait " + std::to_string(ms)); });
    midi.Channels(0).OnMessage = [this](uint8_t s, uint8_t a, uint8_t b) {
      timeline.push_back("msg " + std::to_string(s) + " " + std::to_string(a) + " " + std::to_string(b));
    };
  }

  // The timeline without the channel-0 reset an opening sends.
  std::vector<std::string> Steps() const {
    std::vector<std::string> steps;
    for (const std::string& s : timeline) {
      if (s.rfind("msg 176", 0) != 0) steps.push_back(s);
    }
    return steps;
  }

  TScriptedPrompt prompt;
  TRecorderBackend recorder{2};
  TMIDI midi;
  TDeviceSwitch deviceSwitch;
  std::vector<std::string> timeline;
  QString status = "unset";
};

TEST_F(MidiPortSwitch, TurningOnAppliesThePaletteThenPlaysMiddleCForOneSecond) {
  deviceSwitch.SetDeviceNum(1);
  const TResult result = deviceSwitch.UseDeviceClick();
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.message, "");
  EXPECT_TRUE(deviceSwitch.Checked());
  EXPECT_TRUE(midi.IsOpen());
  EXPECT_EQ(midi.DeviceId(), 1);
  EXPECT_EQ(status, "MIDI");
  const std::vector<std::string> expected = {"check",          "status MIDI", "apply",       "msg 192 41 0",
                                             "msg 144 60 100", "wait 1000",   "msg 128 60 64"};
  EXPECT_EQ(Steps(), expected);
  EXPECT_EQ(midi.Channels(0).GateTime(), 0u);
  EXPECT_EQ(prompt.asked.size(), 0u);
}

TEST_F(MidiPortSwitch, TurningOffClosesAndClearsThePanel) {
  deviceSwitch.UseDeviceClick();
  timeline.clear();
  deviceSwitch.UseDeviceClick();
  EXPECT_FALSE(deviceSwitch.Checked());
  EXPECT_FALSE(midi.IsOpen());
  EXPECT_EQ(status, "");
  EXPECT_EQ(recorder.openPorts, 0);
  EXPECT_EQ(timeline.front(), "uncheck");
}

TEST_F(MidiPortSwitch, ADeviceThatCannotBeOpenedReturnsTheErrorAndStaysOff) {
  struct Case {
    int deviceNum;
    int failCode;
  };
  // a vanished device number, one beyond a signed byte, and a busy device
  for (const Case& c : {Case{5, MidiError::NoError}, Case{255, MidiError::NoError}, Case{0, MidiError::Allocated}}) {
    SCOPED_TRACE(c.deviceNum);
    recorder.FailOpensWith(c.failCode);
    prompt.asked.clear();
    timeline.clear();
    deviceSwitch.SetDeviceNum(c.deviceNum);
    const TResult result = deviceSwitch.UseDeviceClick();
    EXPECT_FALSE(deviceSwitch.Checked());
    EXPECT_FALSE(midi.IsOpen());
    EXPECT_TRUE(prompt.asked.empty());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.kind, TPromptKind::Error);
    EXPECT_EQ(result.message,
              QStringLiteral("MIDIデバイスを開くことができませんでした。\r\nデバイスが他のアプリケーションで使用されているか、\r\nエラーが発生しています"));
    EXPECT_EQ(Steps(), (std::vector<std::string>{"uncheck"}));
  }
  EXPECT_EQ(recorder.opens, 0);
}

TEST_F(MidiPortSwitch, DeactivationReleasesAndActivationReopensWithoutTestTone) {
  deviceSwitch.UseDeviceClick();
  timeline.clear();

  deviceSwitch.ApplicationDeactivate();
  EXPECT_FALSE(midi.IsOpen());
  EXPECT_TRUE(deviceSwitch.Checked());
  EXPECT_EQ(recorder.openPorts, 0);

  deviceSwitch.ApplicationActivate();
  EXPECT_TRUE(midi.IsOpen());
  EXPECT_EQ(Steps(), (std::vector<std::string>{"apply", "msg 192 41 0"}));
  EXPECT_EQ(status, "MIDI");

  // a second activation without a deactivation changes nothing
  timeline.clear();
  deviceSwitch.ApplicationActivate();
  EXPECT_TRUE(timeline.empty());
  EXPECT_EQ(recorder.opens, 2);
  EXPECT_EQ(prompt.asked.size(), 0u);
}

TEST_F(MidiPortSwitch, FailedReopenReturnsTheMessageAndTurnsTheSwitchOff) {
  deviceSwitch.UseDeviceClick();
  deviceSwitch.ApplicationDeactivate();
  recorder.FailOpensWith(MidiError::Allocated);
  timeline.clear();

  const TResult result = deviceSwitch.ApplicationActivate();
  EXPECT_FALSE(midi.IsOpen());
  EXPECT_FALSE(deviceSwitch.Checked());
  EXPECT_EQ(status, "");
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.kind, TPromptKind::Information);
  EXPECT_EQ(result.message, TDeviceSwitch::OpenFailedMessage());
  EXPECT_TRUE(prompt.asked.empty());

  // the remembered state is gone: later activations try nothing
  recorder.FailOpensWith(MidiError::NoError);
  EXPECT_TRUE(deviceSwitch.ApplicationActivate().ok);
  EXPECT_FALSE(midi.IsOpen());
  EXPECT_EQ(recorder.opens, 1);
}

TEST_F(MidiPortSwitch, SwitchingApplicationsWhileOffDoesNothing) {
  deviceSwitch.ApplicationDeactivate();
  deviceSwitch.ApplicationActivate();
  EXPECT_FALSE(midi.IsOpen());
  EXPECT_EQ(recorder.opens, 0);
  EXPECT_TRUE(timeline.empty());
}

}  // namespace
