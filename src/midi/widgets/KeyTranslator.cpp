#include "midi/widgets/KeyTranslator.h"

#include "midi/KeyMaps.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace {

using namespace VirtualKey;

// evdev codes of the keys whose code depends on the keyboard.
constexpr int kEvMinus = 12, kEvEqual = 13, kEvLeftBrace = 26, kEvRightBrace = 27;
constexpr int kEvSemicolon = 39, kEvApostrophe = 40, kEvGrave = 41, kEvBackslash = 43;
constexpr int kEvComma = 51, kEvDot = 52, kEvSlash = 53, kEv102nd = 86, kEvRo = 89, kEvYen = 124;

// Keys whose code is the same on both keyboards, by evdev code.
int CommonEvdev(int ev) {
  static constexpr char kTopDigits[] = "1234567890";    // evdev 2 … 11
  static constexpr char kTopLetters[] = "QWERTYUIOP";   // 16 … 25
  static constexpr char kHomeLetters[] = "ASDFGHJKL";   // 30 … 38
  static constexpr char kBottomLetters[] = "ZXCVBNM";   // 44 … 50
  if (ev >= 2 && ev <= 11) return kTopDigits[ev - 2];
  if (ev >= 16 && ev <= 25) return kTopLetters[ev - 16];
  if (ev >= 30 && ev <= 38) return kHomeLetters[ev - 30];
  if (ev >= 44 && ev <= 50) return kBottomLetters[ev - 44];
  switch (ev) {
    case 1: return Escape;
    case kEvMinus: return OemMinus;
    case 14: return Back;
    case 15: return Tab;
    case 28: return Return;
    case 29: case 97: return Control;
    case 42: case 54: return Shift;
    case 56: case 100: return Menu;
    case 57: return Space;
    case kEvComma: return OemComma;
    case kEvDot: return OemPeriod;
    case kEvSlash: return Oem2;
    case kEv102nd: return Oem102;
    case 55: return Multiply;
    case 74: return Subtract;
    case 78: return Add;
    case 98: return Divide;
    case 96: return Return;
    case 71: return Numpad0 + 7;
    case 72: return Numpad0 + 8;
    case 73: return Numpad0 + 9;
    case 75: return Numpad0 + 4;
    case 76: return Numpad0 + 5;
    case 77: return Numpad0 + 6;
    case 79: return Numpad0 + 1;
    case 80: return Numpad0 + 2;
    case 81: return Numpad0 + 3;
    case 82: return Numpad0;
    case 83: return Decimal;
    case 92: return Convert;
    case 94: return NonConvert;
    case 102: return Home;
    case 103: return Up;
    case 104: return Prior;
    case 105: return Left;
    case 106: return Right;
    case 107: return End;
    case 108: return Down;
    case 109: return Next;
    case 110: return Insert;
    case 111: return Delete;
    default: return 0;
  }
}

}  // namespace

int TKeyTranslator::FromXkbKeycode(quint32 keycode, int keymap) {
  if (keycode < XkbOffset) return 0;
  const int ev = static_cast<int>(keycode) - XkbOffset;
  const bool jis = KeyMaps::KeymapIndex(keymap) == KeyMaps::Keymap106;
  switch (ev) {
    case kEvEqual: return jis ? Oem7 : OemPlus;            // "^" / "="
    case kEvLeftBrace: return jis ? Oem3 : Oem4;           // "@" / "["
    case kEvRightBrace: return jis ? Oem4 : Oem6;          // "[" / "]"
    case kEvSemicolon: return jis ? OemPlus : Oem1;        // ";" on both
    case kEvApostrophe: return jis ? Oem1 : Oem7;          // ":" / "'"
    case kEvGrave: return jis ? OemAuto : Oem3;            // 半角/全角 / "`"
    case kEvBackslash: return jis ? Oem6 : Oem5;           // "]" / "\"
    case kEvYen: return Oem5;                              // "¥"
    case kEvRo: return Oem102;                             // "ろ"
    case 85: return jis ? OemAuto : 0;                     // 半角/全角 on some drivers
    case 93: return jis ? Kana : 0;                        // カタカナ/ひらがな
    default: return CommonEvdev(ev);
  }
}

bool TKeyTranslator::IsKeypadKeycode(quint32 keycode) {
  const int ev = static_cast<int>(keycode) - XkbOffset;
  return (ev >= 71 && ev <= 73) || (ev >= 75 && ev <= 77) || (ev >= 79 && ev <= 83);
}

int TKeyTranslator::KeypadKey(int key) {
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return Numpad0 + (key - Qt::Key_0);
  switch (key) {
    case Qt::Key_Period: case Qt::Key_Comma: return Decimal;
    case Qt::Key_Asterisk: return Multiply;
    case Qt::Key_Plus: return Add;
    case Qt::Key_Minus: return Subtract;
    case Qt::Key_Slash: return Divide;
    case Qt::Key_Enter: case Qt::Key_Return: return Return;
    case Qt::Key_Clear: return Clear;
    default: return CommonKey(key);
  }
}

int TKeyTranslator::CommonKey(int key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
  switch (key) {
    case Qt::Key_Escape: return Escape;
    case Qt::Key_Tab: case Qt::Key_Backtab: return Tab;
    case Qt::Key_Backspace: return Back;
    case Qt::Key_Return: case Qt::Key_Enter: return Return;
    case Qt::Key_Insert: return Insert;
    case Qt::Key_Delete: return Delete;
    case Qt::Key_Home: return Home;
    case Qt::Key_End: return End;
    case Qt::Key_Left: return Left;
    case Qt::Key_Up: return Up;
    case Qt::Key_Right: return Right;
    case Qt::Key_Down: return Down;
    case Qt::Key_PageUp: return Prior;
    case Qt::Key_PageDown: return Next;
    case Qt::Key_Clear: return Clear;
    case Qt::Key_Shift: return Shift;
    case Qt::Key_Control: return Control;
    case Qt::Key_Alt: return Menu;
    case Qt::Key_Space: return Space;
    case Qt::Key_Comma: case Qt::Key_Less: return OemComma;
    case Qt::Key_Period: case Qt::Key_Greater: return OemPeriod;
    case Qt::Key_Slash: case Qt::Key_Question: return Oem2;
    case Qt::Key_Henkan: return Convert;
    case Qt::Key_Muhenkan: return NonConvert;
    case Qt::Key_Zenkaku_Hankaku: case Qt::Key_Zenkaku: case Qt::Key_Hankaku: return OemAuto;
    default: return 0;
  }
}

int TKeyTranslator::PunctuationKey(int key, int keymap) {
  if (KeyMaps::KeymapIndex(keymap) == KeyMaps::Keymap106) {
    switch (key) {
      case Qt::Key_Semicolon: case Qt::Key_Plus: return OemPlus;
      case Qt::Key_Colon: case Qt::Key_Asterisk: return Oem1;
      case Qt::Key_At: case Qt::Key_QuoteLeft: return Oem3;
      case Qt::Key_BracketLeft: case Qt::Key_BraceLeft: return Oem4;
      case Qt::Key_BracketRight: case Qt::Key_BraceRight: return Oem6;
      case Qt::Key_Minus: case Qt::Key_Equal: return OemMinus;
      case Qt::Key_AsciiCircum: case Qt::Key_AsciiTilde: return Oem7;
      case Qt::Key_yen: case Qt::Key_Bar: case Qt::Key_Backslash: return Oem5;
      case Qt::Key_Underscore: return Oem102;
      // Shift with the digit row.
      case Qt::Key_Exclam: return '1';
      case Qt::Key_QuoteDbl: return '2';
      case Qt::Key_NumberSign: return '3';
      case Qt::Key_Dollar: return '4';
      case Qt::Key_Percent: return '5';
      case Qt::Key_Ampersand: return '6';
      case Qt::Key_Apostrophe: return '7';
      case Qt::Key_ParenLeft: return '8';
      case Qt::Key_ParenRight: return '9';
      default: return 0;
    }
  }
  switch (key) {
    case Qt::Key_Semicolon: case Qt::Key_Colon: return Oem1;
    case Qt::Key_Apostrophe: case Qt::Key_QuoteDbl: return Oem7;
    case Qt::Key_BracketLeft: case Qt::Key_BraceLeft: return Oem4;
    case Qt::Key_BracketRight: case Qt::Key_BraceRight: return Oem6;
    case Qt::Key_Backslash: case Qt::Key_Bar: return Oem5;
    case Qt::Key_Minus: case Qt::Key_Underscore: return OemMinus;
    case Qt::Key_Equal: case Qt::Key_Plus: return OemPlus;
    case Qt::Key_QuoteLeft: case Qt::Key_AsciiTilde: return Oem3;
    // Shift with the digit row.
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_Asterisk: return '8';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_ParenRight: return '0';
    default: return 0;
  }
}

int TKeyTranslator::FromQtKey(int key, Qt::KeyboardModifiers modifiers, int keymap) {
  if (modifiers & Qt::KeypadModifier) return KeypadKey(key);
  if (const int common = CommonKey(key)) return common;
  return PunctuationKey(key, keymap);
}

int TKeyTranslator::VirtualKey(const QKeyEvent& event, int keymap, bool scanCodesAreXkb) {
  const quint32 scan = event.nativeScanCode();
  if (scanCodesAreXkb && scan >= XkbOffset) {
    // A keypad key with Num Lock off is a cursor key, as Windows has it.
    if (IsKeypadKeycode(scan)) return KeypadKey(event.key());
    if (const int vk = FromXkbKeycode(scan, keymap)) return vk;
  }
  return FromQtKey(event.key(), event.modifiers(), keymap);
}

int TKeyTranslator::VirtualKey(const QKeyEvent& event, int keymap) {
  return VirtualKey(event, keymap, PlatformHasXkbKeycodes());
}

bool TKeyTranslator::PlatformHasXkbKeycodes() {
  const QString platform = QGuiApplication::platformName();
  return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}
