#pragma once
// Which computer key plays which on-screen key in keyboard insertion mode.
// Keys are named by their Windows virtual-key codes: the maps were laid out
// on the 101-key (US) and 106-key (Japanese) keyboards in those terms, and
// TKeyTranslator turns a Linux key event into the code the same physical key
// carries there.

#include <array>
#include <cstdint>

namespace VirtualKey {
// Letters and digits are their upper-case ASCII codes ('A', '0').
inline constexpr int Back = 0x08;
inline constexpr int Tab = 0x09;
inline constexpr int Return = 0x0D;
inline constexpr int Shift = 0x10;
inline constexpr int Control = 0x11;
inline constexpr int Menu = 0x12;
inline constexpr int Escape = 0x1B;
inline constexpr int Convert = 0x1C;
inline constexpr int NonConvert = 0x1D;
inline constexpr int Space = 0x20;
inline constexpr int Prior = 0x21;
inline constexpr int Next = 0x22;
inline constexpr int End = 0x23;
inline constexpr int Home = 0x24;
inline constexpr int Left = 0x25;
inline constexpr int Up = 0x26;
inline constexpr int Right = 0x27;
inline constexpr int Down = 0x28;
inline constexpr int Insert = 0x2D;
inline constexpr int Delete = 0x2E;
inline constexpr int Clear = 0x0C;
inline constexpr int Numpad0 = 0x60;  // … Numpad9 = 0x69
inline constexpr int Multiply = 0x6A;
inline constexpr int Add = 0x6B;
inline constexpr int Subtract = 0x6D;
inline constexpr int Decimal = 0x6E;
inline constexpr int Divide = 0x6F;
inline constexpr int OemPlus = 0xBB;
inline constexpr int OemComma = 0xBC;
inline constexpr int OemMinus = 0xBD;
inline constexpr int OemPeriod = 0xBE;
inline constexpr int Oem1 = 0xBA;
inline constexpr int Oem2 = 0xBF;
inline constexpr int Oem3 = 0xC0;
inline constexpr int Oem4 = 0xDB;
inline constexpr int Oem5 = 0xDC;
inline constexpr int Oem6 = 0xDD;
inline constexpr int Oem7 = 0xDE;
inline constexpr int Oem102 = 0xE2;
// The half-width/full-width key of the 106-key keyboard.
inline constexpr int OemAuto = 0xF3;
inline constexpr int Kana = 0x15;
}  // namespace VirtualKey

namespace KeyMaps {

// The Keymap setting: which keyboard the note map was laid out for.
inline constexpr int Keymap101 = 0;
inline constexpr int Keymap106 = 1;
inline constexpr int KeymapCount = 2;

inline constexpr int ChordKeyCount = 12;
inline constexpr int NoteKeyCount = 36;

// Chord keyboard positions 0 … 11 (C … B) on the bottom letter row.
extern const std::array<int, ChordKeyCount> ChordKeys;
// [keymap][note keyboard position 0 … 35]: the lowest third runs along the
// punctuation keys right of the chord keys, the middle third along the top
// letter and digit rows, the top third on to the numeric pad.
extern const std::array<std::array<int, NoteKeyCount>, KeymapCount> NoteKeys;

// A stored Keymap value as an index: anything but the 106-key map is taken
// for the 101-key map, so a damaged settings file cannot index past the table.
int KeymapIndex(int keymap);

}  // namespace KeyMaps
