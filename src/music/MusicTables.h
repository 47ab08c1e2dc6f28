#pragma once
// The music vocabulary every part of the editor shares: note names in the
// three notations, chord types, member letters, instrument and drum names.
// Constant data, built in, never changed at run time.  Texts are code page
// 932 bytes, the form in which they go into documents and scripts.
//
// Callers index the tables directly and stay within the counts below.

#include <array>
#include <cstdint>
#include <string_view>

namespace Music {

inline constexpr int NotationCount = 3;
inline constexpr int PitchClassCount = 12;
inline constexpr int ChordTypeCount = 43;
inline constexpr int ChordToneSlots = 5;
inline constexpr int MemberCount = 16;
inline constexpr int InstrumentCount = 128;
inline constexpr int DrumCount = 64;

// The notations, by the numbers scripts know them under.
inline constexpr int Italy = 0;
inline constexpr int America = 1;
inline constexpr int Dotch = 2;

// Drum i sounds on this key + i of the percussion channel; drums come in
// rows of twelve, drum i being position i % 12 of drum octave i / 12 + 1.
inline constexpr int FirstDrumKey = 24;
inline constexpr int DrumsPerOctave = 12;

// Fills the unused slots of a chord row.  Above every MIDI key, so adding a
// root to it never yields a note that gets sounded.
inline constexpr std::uint8_t NoTone = 128;

using NoteNameRow = std::array<std::string_view, PitchClassCount>;
using ChordToneRow = std::array<std::uint8_t, ChordToneSlots>;

// [notation][pitch class]: the name palettes insert and conversions write.
extern const std::array<NoteNameRow, NotationCount> NoteNames;
// [notation][pitch class]: the single letter of a pitch class that has one,
// else empty; what reading note text looks for.
extern const std::array<NoteNameRow, NotationCount> NoteLetters;
// [pitch class]: 1 for a white piano key, 0 for a black one.
extern const std::array<std::uint8_t, PitchClassCount> WhiteKeys;
// [pitch class]: root names of chord text, the same in every notation.
extern const std::array<std::string_view, PitchClassCount> ChordRoots;
// [chord type]: written after the root; type 0 (major) is empty.
extern const std::array<std::string_view, ChordTypeCount> ChordSymbols;
// [chord type]: the chord list's text, half-width katakana.
extern const std::array<std::string_view, ChordTypeCount> ChordNames;
// [chord type][slot]: semitones above the root, ascending, then NoTone.
extern const std::array<ChordToneRow, ChordTypeCount> ChordTones;
// Member names in list order, "A" … "O" then "Z".
extern const std::array<std::string_view, MemberCount> MemberLetters;
// [MIDI program]: shown and written as program + 1.
extern const std::array<std::string_view, InstrumentCount> InstrumentNames;
// [drum index]: the sound on key FirstDrumKey + index.
extern const std::array<std::string_view, DrumCount> DrumNames;
// Caption of the drum positions past the end of DrumNames (a viewer that
// shows six full rows has eight of them).
extern const std::string_view UnknownDrumName;
// [notation]: the notation menu item's name, which is also the status-bar
// text of the current notation ("x0", "x1", "x2").
extern const std::array<std::string_view, NotationCount> NotationMenuNames;
// [notation]: the notation menu item's caption.
extern const std::array<std::string_view, NotationCount> NotationCaptions;

}  // namespace Music
