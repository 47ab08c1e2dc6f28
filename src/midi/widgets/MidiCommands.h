#pragma once
// The MIDI commands: "use device" (opens and closes the MIDI port) and
// keyboard insertion mode (the piano palette plays from the computer
// keyboard).  Both exist from the start, disabled until their owners do.

#include <functional>

class QObject;
class TCommandRegistry;
class TDeviceSwitch;
class TMIDIVote;
class TMIDI;
class TNuvoEdit;
class QWidget;

class TMidiCommands {
 public:
  static void Install(TCommandRegistry& commands);

  // The port's switch exists: the device item shows its check mark and runs
  // |click| (alive as long as |context|).
  static void AttachDevice(TCommandRegistry& commands, TDeviceSwitch& device, QObject* context,
                           const std::function<void()>& click);
  // The device item clicked: switches the device its tag (Devicenum) names;
  // the check mark follows the device, not the click; a device that cannot
  // be opened gets a message box.
  static void UseDeviceClick(TCommandRegistry& commands, TDeviceSwitch& device);

  // The piano palette exists: the keyboard-mode item toggles its mode and
  // shows it.
  static void AttachKeyboardMode(TCommandRegistry& commands, TMIDIVote& piano);
  // The MIDI port exists: "楽器リスト(&I)..." (F6) and "ドラムリスト(&D)..."
  // (F4) open the instrument and drum viewers over |parent|, which play
  // through |midi| and put their text into |edit| (both alive as long as
  // |context|).
  static void AttachViewers(TCommandRegistry& commands, TMIDI& midi, TNuvoEdit& edit, QWidget* parent,
                            QObject* context);

  // The piano palette goes away.
  static void DetachKeyboardMode(TCommandRegistry& commands);
};
