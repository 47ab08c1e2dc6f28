#include "midi/DeviceSwitch.h"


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

TResult TDeviceSwitch::UseDeviceClick() {
  if (!checked_) return TurnOn();
  TurnOff();
  return TResult::Ok();
}

TResult TDeviceSwitch::TurnOn() {
  // The full device number is used: a stored number that does not exist
  // must fail with a message rather than open some other device.
  const bool opened = midi_.OpenPort(deviceNum_);
  SetChecked(opened);
  if (!opened) return TResult::Fail(OpenFailedMessage(), TPromptKind::Error);
  ShowStatus(StatusText());
  ApplyToDevice();
  PlayTestTone(midi_);
  return TResult::Ok();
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

TResult TDeviceSwitch::ApplicationActivate() {
  if (!releasedWhileInactive_) return TResult::Ok();
  // Cleared first: the message box the caller shows may itself deactivate
  // and reactivate the application.
  releasedWhileInactive_ = false;
  if (midi_.OpenPort(deviceNum_)) {
    ApplyToDevice();
    return TResult::Ok();
  }
  // Off before the caller shows the message: the check mark and the status
  // panel already say so while the box is up.
  if (checked_) TurnOff();
  return TResult::Fail(OpenFailedMessage(), TPromptKind::Information);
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
