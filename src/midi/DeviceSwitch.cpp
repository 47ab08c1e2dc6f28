#include "midi/DeviceSwitch.h"

#include "common/Prompt.h"

TDeviceSwitch::TDeviceSwitch(TMIDI& midi) : midi_(midi) {}

QString TDeviceSwitch::OpenFailedMessage() {
  return QStringLiteral(
      "MIDIデバイスを開くことができませんでした。\r\n"
      "デバイスが他のアプリケーションで使用されているか、\r\n"
      "エラーが発生しています");
}

void TDeviceSwitch::PlayTestTone(TMIDI& midi) {
  TMIDIDevice& channel = midi.Channels(0);
  channel.SetGateTime(1000);
  channel.NoteOn({60});
  channel.SetGateTime(0);
}

void TDeviceSwitch::UseDeviceClick() {
  if (checked_) {
    TurnOff();
  } else {
    TurnOn();
  }
}

void TDeviceSwitch::TurnOn() {
  // The full device number is used: a stored number that does not exist
  // must fail with a message rather than open some other device.
  const bool opened = midi_.OpenPort(deviceNum_);
  SetChecked(opened);
  if (!opened) {
    InformBox(OpenFailedMessage(), TPromptKind::Error);
    return;
  }
  ShowStatus(StatusText());
  ApplyToDevice();
  PlayTestTone(midi_);
}

void TDeviceSwitch::TurnOff() {
  SetChecked(false);
  midi_.ClosePort();
  ShowStatus(QString());
}

void TDeviceSwitch::ApplicationDeactivate() {
  if (!midi_.IsOpen()) return;
  releasedWhileInactive_ = true;
  midi_.ClosePort();
}

void TDeviceSwitch::ApplicationActivate() {
  if (!releasedWhileInactive_) return;
  // Cleared first: the message box below may itself deactivate and
  // reactivate the application.
  releasedWhileInactive_ = false;
  if (midi_.OpenPort(deviceNum_)) {
    ApplyToDevice();
    return;
  }
  InformBox(OpenFailedMessage(), TPromptKind::Information);
  if (checked_) UseDeviceClick();
}

void TDeviceSwitch::SetChecked(bool checked) {
  checked_ = checked;
  if (OnCheckedChanged) OnCheckedChanged(checked);
}

void TDeviceSwitch::ShowStatus(const QString& text) {
  if (OnStatusPanel) OnStatusPanel(text);
}

void TDeviceSwitch::ApplyToDevice() {
  if (OnApplyToDevice) OnApplyToDevice();
}
