#pragma once
// The keyboard player: everything that turns a played key into sound and
// note text, with no widgets.  Three drivers play it: the on-screen chord and
// note keyboards (a click on a key), the computer keyboard in keyboard
// insertion mode (a key, as its Windows virtual-key code) and a MIDI keyboard
// (an incoming note).  A press sounds its notes on the port and returns the
// text to write into the document, empty when nothing is to be written; the
// caller writes it.  The on-screen keyboards show which keys are down from
// IsPressed and hear of each change through OnKeyChanged.

#include "midi/MIDIDevice.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <set>

class TMIDI;
namespace Music {
class TNoteConverter;
}

class TKeyboardPlayer {
 public:
  // The two on-screen keyboards a key belongs to.
  enum class TKeys { Note, Chord };

  static constexpr int NoteKeyCount = 36;
  static constexpr int ChordKeyCount = 12;
  static constexpr int MinOctave = 0;
  static constexpr int MaxOctave = 8;

  // |midi| sounds the keys (null: nothing is sounded); |notes| gives the
  // notation note names are written in.  Both must outlive the player.
  explicit TKeyboardPlayer(TMIDI* midi);
  TKeyboardPlayer(TMIDI* midi, Music::TNoteConverter& notes);
  TKeyboardPlayer(const TKeyboardPlayer&) = delete;
  TKeyboardPlayer& operator=(const TKeyboardPlayer&) = delete;

  // --- what a key plays ---
  // The octave of the note keyboard's lowest third, MinOctave … MaxOctave
  // (clamped).  It does not move the chord keyboard, which plays from middle C.
  int Octave() const { return octave_; }
  void SetOctave(int octave);
  // The chord type, an index into the chord tables (clamped; the chord list
  // reports -1 while empty, which stands for the first type).
  int ChordType() const { return chordType_; }
  void SetChordType(int type);
  // Whether the tone bank plays along (channel 1 beside channel 0); asked
  // at each press.  Unset: off.
  std::function<bool()> UseToneBank;

  // --- keyboard insertion mode ---
  bool KeyboardMode() const { return keyboardMode_; }
  // Turning the mode off lets go of every computer key still held.
  void SetKeyboardMode(bool on);
  // The Keymap setting (0 the 101-key map, 1 the 106-key map; anything else
  // the 101-key map).  Held computer keys are let go through the old map.
  int Keymap() const { return keymap_; }
  void SetKeymap(int keymap);

  // The third of the note keyboard (0 … 2) the last written note came from;
  // a MIDI note outside the keyboard counts on beyond it (-1, 3 …).  Relative
  // octave marks are written from here.
  int KeyboardThird() const { return keyboardThird_; }
  // Starts the octave marks over from the middle third.
  void ResetKeyboardThird() { keyboardThird_ = 1; }

  // --- the on-screen keyboards ---
  // Presses key |keyId| of |keys|: sounds it and, with |insert| (Shift held
  // with the click), returns its text.  A key already down is not pressed
  // again (that swallows a held computer key's repeats), and a number
  // outside the keyboard does nothing.
  QString Press(TKeys keys, int keyId, bool insert);
  // Lets go of the key: silences what its press sounded.  A key that was not
  // down is released all the same with the notes it would sound now — a
  // release never hurts, and a note left sounding would.
  void Release(TKeys keys, int keyId);
  bool IsPressed(TKeys keys, int keyId) const;

  // --- the computer keyboard ---
  // Presses every on-screen key the virtual key |virtualKey| plays on the
  // current key map, writing their texts with |insert|.
  QString KeyDown(int virtualKey, bool insert);
  void KeyUp(int virtualKey);
  // Lets go of every computer key held down.
  void ReleaseHeldKeys();

  // --- a MIDI keyboard ---
  // Sounds |note| (0 … 127) on the note keyboard's channels and, in keyboard
  // insertion mode, returns it as Shift+pressing its note key writes it: the
  // octave marks, then the name.  A note outside the note keyboard is written
  // with as many marks as the octaves it lies away.  Each note-off releases
  // exactly what its note-on sounded.
  QString MidiNoteOn(int note);
  void MidiNoteOff(int note);

  // Silences every channel.
  void AllNotesOff();

  // --- what the keys mean at this moment ---
  // Slots above 127 are not sounded.
  TNoteArray NoteKeyNotes(int keyId) const;
  TNoteArray ChordKeyNotes(int keyId) const;
  // The text chord key |keyId| writes with the current type: 'C', 'Dm7' ….
  QString ChordText(int keyId) const;
  // The text note key |keyId| writes now; moves KeyboardThird.  |keyId| may
  // lie outside the keyboard.
  QString TakeNoteText(int keyId);

  // A key of an on-screen keyboard went down or up.
  std::function<void(TKeys keys, int keyId, bool pressed)> OnKeyChanged;

 private:
  // What a key sounded, so that its release silences exactly that even when
  // the octave, the chord type or the tone bank changed while it was held.
  struct TSounding {
    TNoteArray notes;
    bool toneBank = false;
    bool sounding = false;
  };

  static int KeyCount(TKeys keys);
  TSounding& Slot(TKeys keys, int keyId);
  TNoteArray KeyNotes(TKeys keys, int keyId) const;
  bool ToneBankOn() const;
  void Sound(TSounding& slot, const TNoteArray& notes);
  void Silence(TSounding& slot, const TNoteArray& fallback);
  QString RelativeMarks(int third);
  void SetPressed(TKeys keys, int keyId, bool pressed);

  TMIDI* midi_;
  Music::TNoteConverter& notes_;
  int octave_ = 4;
  int chordType_ = 0;
  int keymap_ = 0;
  int keyboardThird_ = 1;
  bool keyboardMode_ = false;
  std::array<TSounding, NoteKeyCount> noteSounding_{};
  std::array<TSounding, ChordKeyCount> chordSounding_{};
  std::array<TSounding, 128> midiSounding_{};
  std::array<bool, NoteKeyCount> notePressed_{};
  std::array<bool, ChordKeyCount> chordPressed_{};
  std::set<int> heldCodes_;
};
