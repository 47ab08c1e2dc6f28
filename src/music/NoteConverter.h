#pragma once
// The current notation and the conversions between note numbers and Zelmo
// note text.  One converter serves the whole program (Shared()); it holds
// the notation the palettes and scripts write in and the relative octave
// that relative note output has reached.  Tests make their own.
//
// Texts are code page 932 bytes.  Conversions report failure through
// TNoteResult's code and never change any state when they fail.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "music/MusicTables.h"
#include "music/NoteFailure.h"

namespace Music {

// The notes the Zelmo player can play, and middle C.
inline constexpr int Minnote = 12;
inline constexpr int Basenote = 60;
inline constexpr int Maxnote = 94;

// RelativeOctave value meaning "not set yet"; every script run starts here.
inline constexpr int RelativeOctaveUnset = 10;

// A relative octave far below the playable range asks for that many "<"
// marks; past this count the request is refused rather than building a
// gigabyte string.
inline constexpr long long MaxOctaveMarks = 1000;

class TNoteConverter {
 public:
  using NoteTypeListener = std::function<void(int notation)>;

  TNoteConverter() = default;
  TNoteConverter(const TNoteConverter&) = delete;
  TNoteConverter& operator=(const TNoteConverter&) = delete;

  // The program's converter (notation menu, palettes, script bindings).
  static TNoteConverter& Shared();

  // The current notation, 0 … 2.
  int NoteType() const { return NoteType_; }
  // Makes |notation| current and tells the listeners (even when it was
  // current already, so a menu that got out of step is put right).  A value
  // outside 0 … 2 changes nothing and returns false.
  bool SetNoteType(int notation);

  // Listeners hear every successful SetNoteType with the new notation; the
  // GUI checks the matching menu item and shows NotationMenuNames[n] in the
  // status bar.  Returns an id for RemoveNoteTypeListener.
  int AddNoteTypeListener(NoteTypeListener listener);
  void RemoveNoteTypeListener(int id);

  // The octave relative output has reached: r covers notes 12(r+1) … 12(r+1)+11.
  int RelativeOctave() const { return RelativeOctave_; }
  // Sets the relative octave without any check (RelativeOctaveUnset unsets it).
  void ResetRelativeNote(int octave) { RelativeOctave_ = octave; }

  // "o" + note / 12 + name: «o5d» for 60 in notation 0.  ERR_OUTOFNOTE
  // outside Minnote … Maxnote.
  TNoteResult<std::string> NoteToChar(int note) const;
  // "o" + oct + the name of note's pitch class.  ERR_OUTOFNOTE when oct is
  // outside 0 … 8, else ERR_OUTOFPARAM for a negative note.
  TNoteResult<std::string> NoteToCharOctave(int oct, int note) const;
  // The name with ">" or "<" marks from RelativeOctave to the note's octave,
  // which becomes the new RelativeOctave.  ERR_NOINITOCTAVES while unset
  // (10 or above), ERR_OUTOFNOTE outside Minnote … Maxnote, ERR_OUTOFPARAM
  // when the marks would exceed MaxOctaveMarks.
  TNoteResult<std::string> NoteToCharRelative(int note);
  // Reads the first note letter of |text| with the sign just before it and
  // the digit after the first "o" ahead of it (octave 4 without one).
  // ERR_INVALIDSTRING when there is no letter.  Throws TNotIntegerError
  // when the character after that "o" is not a digit.  |poll|, when given,
  // is called after every megabyte of a long text walked without a letter;
  // it may throw to abandon the walk.
  TNoteResult<int> CharToNote(std::string_view text, const std::function<void()>& poll = {}) const;
  // -1 for a black-key note, 0 for a white one; ERR_OUTOFNOTE outside
  // Minnote … Maxnote.
  static TNoteResult<int> NoteFlatSharp(int note);
  // Rewrites every note name of notation |from| in |text| into notation
  // |to|, longest name first, character by character (a double-byte
  // character is never taken apart).  ERR_OUTOFPARAM for a notation
  // outside 0 … 2.
  static TNoteResult<std::string> ExchangeNoteType(std::string_view text, int from, int to);

 private:
  struct Listener {
    int Id;
    NoteTypeListener Callback;
  };

  int NoteType_ = Italy;
  int RelativeOctave_ = RelativeOctaveUnset;
  std::vector<Listener> Listeners_;
  int NextListenerId_ = 1;
};

}  // namespace Music
