#pragma once
// The "use device" switch of the main window, without the widgets: opening
// and closing the port, the test tone, the failure message, and releasing
// the port while the application is inactive.  The window connects its menu
// item, status panel and the sound control palette through the callbacks;
// failures come back as results for the caller to show.

#include "common/Result.h"
#include "midi/MIDI.h"

#include <QString>

#include <functional>

class TDeviceSwitch {
 public:
  explicit TDeviceSwitch(TMIDI& midi);

  // The device to open: the Devicenum setting, kept in the menu item's tag.
  void SetDeviceNum(int deviceNum) { deviceNum_ = deviceNum; }
  int DeviceNum() const { return deviceNum_; }

  // Whether the menu item carries its check mark.
  bool Checked() const { return checked_; }

  // The menu item was clicked: turn the device on (open, send the palette's
  // settings, play the test tone) or off.  A failure (an Error) when the
  // device cannot be opened; the switch then stays off.
  TResult UseDeviceClick();
  // Application deactivated: release the port so other programs can use it.
  void ApplicationDeactivate();
  // Application activated: reopen what was released.  A failure (an
  // Information) when it cannot be reopened; the switch is then off.
  TResult ApplicationActivate();

  // Middle C for one second on channel 0 (blocks while it sounds).
  static void PlayTestTone(TMIDI& midi);
  // The message shown when the device cannot be opened.
  static QString OpenFailedMessage();
  // The text of the status panel while the port is open.
  static QString StatusText() { return QStringLiteral("MIDI"); }

  // The menu item's check mark changed.
  std::function<void(bool checked)> OnCheckedChanged;
  // The sixth status panel: StatusText() while open, empty when closed.
  std::function<void(const QString& text)> OnStatusPanel;
  // Send the sound control palette's settings (opening resets every channel).
  std::function<void()> OnApplyToDevice;

 private:
  TResult TurnOn();
  void TurnOff();
  void SetChecked(bool checked);
  void ShowStatus(const QString& text);
  void ApplyToDevice();

  TMIDI& midi_;
  int deviceNum_ = kBuiltInSynthDevice;
  bool checked_ = false;
  bool releasedWhileInactive_ = false;
};
