#pragma once
// Turns a Qt key event into the Windows virtual-key code its physical key
// has on the 101-key (US) or 106-key (Japanese) keyboard, so that keyboard
// insertion mode plays the same key positions whatever layout the desktop
// uses for typing.
//
// Under X11 and Wayland the event's native scan code is the XKB keycode
// (the kernel's evdev code + 8), which names the physical key.  Where there
// is none (offscreen, other platforms), the key's legend is read instead,
// as printed on the chosen keyboard.

#include <Qt>

class QKeyEvent;

class TKeyTranslator {
 public:
  // The XKB keycode of a physical key: evdev code + 8.
  static constexpr int XkbOffset = 8;

  // The virtual-key code of |event| on keyboard |keymap| (KeyMaps::Keymap101
  // or Keymap106); 0 for keys that have none we know.  |scanCodesAreXkb|
  // says whether the event's native scan code is an XKB keycode.
  static int VirtualKey(const QKeyEvent& event, int keymap, bool scanCodesAreXkb);
  // The same, for the platform this program runs on.
  static int VirtualKey(const QKeyEvent& event, int keymap);

  // By physical key: XKB keycode → virtual-key code, 0 when unknown.  The
  // keypad's digit keys give their numeric-pad codes; whether Num Lock turned
  // them into cursor keys is decided by the caller from the Qt key.
  static int FromXkbKeycode(quint32 keycode, int keymap);
  // By legend: Qt key and modifiers → virtual-key code, 0 when unknown.
  static int FromQtKey(int key, Qt::KeyboardModifiers modifiers, int keymap);

  // Does the running platform deliver XKB keycodes as native scan codes?
  static bool PlatformHasXkbKeycodes();

 private:
  static bool IsKeypadKeycode(quint32 keycode);
  static int KeypadKey(int key);
  static int CommonKey(int key);
  static int PunctuationKey(int key, int keymap);
};
