#include "midi/KeyboardPlayer.h"

#include "common/Codec.h"
#include "midi/KeyMaps.h"
#include "midi/MIDI.h"
#include "music/MusicTables.h"
#include "music/NoteConverter.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kKeysPerThird = 12;
constexpr int kMiddleC = 60;
// With the tone bank a key plays on channel 0 and on channel 1.
const std::vector<uint8_t> kToneBankChannels = {0, 1};

static_assert(KeyMaps::NoteKeyCount == TKeyboardPlayer::NoteKeyCount);
static_assert(KeyMaps::ChordKeyCount == TKeyboardPlayer::ChordKeyCount);

}  // namespace

TKeyboardPlayer::TKeyboardPlayer(TMIDI* midi) : TKeyboardPlayer(midi, Music::TNoteConverter::Shared()) {}

TKeyboardPlayer::TKeyboardPlayer(TMIDI* midi, Music::TNoteConverter& notes) : midi_(midi), notes_(notes) {}

void TKeyboardPlayer::SetOctave(int octave) { octave_ = std::clamp(octave, MinOctave, MaxOctave); }

void TKeyboardPlayer::SetChordType(int type) { chordType_ = std::clamp(type, 0, Music::ChordTypeCount - 1); }

// --- keyboard insertion mode ---

void TKeyboardPlayer::SetKeyboardMode(bool on) {
  if (!on) ReleaseHeldKeys();
  keyboardMode_ = on;
}

void TKeyboardPlayer::SetKeymap(int keymap) {
  const int index = KeyMaps::KeymapIndex(keymap);
  if (index == keymap_) return;
  ReleaseHeldKeys();
  keymap_ = index;
}

// --- what the keys mean ---

TNoteArray TKeyboardPlayer::NoteKeyNotes(int keyId) const {
  // Kept in a byte like every note number; above 127 it is simply not sounded.
  return {static_cast<uint8_t>(keyId + kKeysPerThird * octave_)};
}

TNoteArray TKeyboardPlayer::ChordKeyNotes(int keyId) const {
  TNoteArray notes;
  // All five slots: the ninth of the five-tone chords belongs to the chord.
  for (uint8_t tone : Music::ChordTones[chordType_]) notes.push_back(static_cast<uint8_t>(keyId + kMiddleC + tone));
  return notes;
}

QString TKeyboardPlayer::ChordText(int keyId) const {
  std::string text = "'";
  text += Music::ChordRoots[((keyId % Music::PitchClassCount) + Music::PitchClassCount) % Music::PitchClassCount];
  text += Music::ChordSymbols[chordType_];
  text += "'";
  return Cp932::FromBytes(text);
}

QString TKeyboardPlayer::RelativeMarks(int third) {
  const int from = keyboardThird_;
  keyboardThird_ = third;
  // ">" lowers and "<" raises the octave, so the text follows the keyboard.
  if (third < from) return QString(from - third, u'>');
  return QString(third - from, u'<');
}

QString TKeyboardPlayer::TakeNoteText(int keyId) {
  // Rounded down, so the keys below the keyboard are in thirds -1, -2, …
  const int third = keyId >= 0 ? keyId / kKeysPerThird : -((kKeysPerThird - 1 - keyId) / kKeysPerThird);
  const int pitchClass = keyId - third * kKeysPerThird;
  QString text = RelativeMarks(third);
  text += Cp932::FromBytes(std::string(Music::NoteNames[notes_.NoteType()][pitchClass]));
  return text;
}

// --- sounding ---

bool TKeyboardPlayer::ToneBankOn() const { return UseToneBank && UseToneBank(); }

void TKeyboardPlayer::Sound(TSounding& slot, const TNoteArray& notes) {
  slot.notes = notes;
  slot.toneBank = ToneBankOn();
  slot.sounding = true;
  if (!midi_) return;
  if (slot.toneBank) {
    midi_->NoteOnChannels(kToneBankChannels, notes);
  } else {
    midi_->Channels(0).NoteOn(notes);
  }
}

void TKeyboardPlayer::Silence(TSounding& slot, const TNoteArray& fallback) {
  // A key that sounded nothing is still released with the notes it would
  // sound now: harmless, and it clears a note another path left behind.
  const TNoteArray notes = slot.sounding ? slot.notes : fallback;
  const bool toneBank = slot.sounding ? slot.toneBank : ToneBankOn();
  slot = TSounding{};
  if (!midi_) return;
  if (toneBank) {
    midi_->NoteOffChannels(kToneBankChannels, notes);
  } else {
    midi_->Channels(0).NoteOff(notes);
  }
}

void TKeyboardPlayer::AllNotesOff() {
  if (midi_) midi_->AllNotesOffAll();
}

// --- the on-screen keyboards ---

int TKeyboardPlayer::KeyCount(TKeys keys) { return keys == TKeys::Note ? NoteKeyCount : ChordKeyCount; }

TKeyboardPlayer::TSounding& TKeyboardPlayer::Slot(TKeys keys, int keyId) {
  return keys == TKeys::Note ? noteSounding_[size_t(keyId)] : chordSounding_[size_t(keyId)];
}

TNoteArray TKeyboardPlayer::KeyNotes(TKeys keys, int keyId) const {
  return keys == TKeys::Note ? NoteKeyNotes(keyId) : ChordKeyNotes(keyId);
}

bool TKeyboardPlayer::IsPressed(TKeys keys, int keyId) const {
  if (keyId < 0 || keyId >= KeyCount(keys)) return false;
  return keys == TKeys::Note ? notePressed_[size_t(keyId)] : chordPressed_[size_t(keyId)];
}

void TKeyboardPlayer::SetPressed(TKeys keys, int keyId, bool pressed) {
  (keys == TKeys::Note ? notePressed_[size_t(keyId)] : chordPressed_[size_t(keyId)]) = pressed;
  if (OnKeyChanged) OnKeyChanged(keys, keyId, pressed);
}

QString TKeyboardPlayer::Press(TKeys keys, int keyId, bool insert) {
  if (keyId < 0 || keyId >= KeyCount(keys) || IsPressed(keys, keyId)) return {};
  SetPressed(keys, keyId, true);
  Sound(Slot(keys, keyId), KeyNotes(keys, keyId));
  if (!insert) return {};
  return keys == TKeys::Note ? TakeNoteText(keyId) : ChordText(keyId);
}

void TKeyboardPlayer::Release(TKeys keys, int keyId) {
  if (keyId < 0 || keyId >= KeyCount(keys)) return;
  SetPressed(keys, keyId, false);
  Silence(Slot(keys, keyId), KeyNotes(keys, keyId));
}

// --- the computer keyboard ---

QString TKeyboardPlayer::KeyDown(int virtualKey, bool insert) {
  bool mapped = false;
  QString text;
  for (int i = 0; i < ChordKeyCount; ++i) {
    if (KeyMaps::ChordKeys[size_t(i)] != virtualKey) continue;
    mapped = true;
    text += Press(TKeys::Chord, i, insert);
  }
  const auto& noteKeys = KeyMaps::NoteKeys[size_t(keymap_)];
  for (int i = 0; i < NoteKeyCount; ++i) {
    if (noteKeys[size_t(i)] != virtualKey) continue;
    mapped = true;
    text += Press(TKeys::Note, i, insert);
  }
  if (mapped) heldCodes_.insert(virtualKey);
  return text;
}

void TKeyboardPlayer::KeyUp(int virtualKey) {
  heldCodes_.erase(virtualKey);
  for (int i = 0; i < ChordKeyCount; ++i) {
    if (KeyMaps::ChordKeys[size_t(i)] == virtualKey) Release(TKeys::Chord, i);
  }
  const auto& noteKeys = KeyMaps::NoteKeys[size_t(keymap_)];
  for (int i = 0; i < NoteKeyCount; ++i) {
    if (noteKeys[size_t(i)] == virtualKey) Release(TKeys::Note, i);
  }
}

void TKeyboardPlayer::ReleaseHeldKeys() {
  const std::set<int> held = std::move(heldCodes_);
  heldCodes_.clear();
  for (int code : held) KeyUp(code);
}

// --- a MIDI keyboard ---

QString TKeyboardPlayer::MidiNoteOn(int note) {
  if (note < 0 || note >= static_cast<int>(midiSounding_.size())) return {};
  Sound(midiSounding_[size_t(note)], {static_cast<uint8_t>(note)});
  if (!keyboardMode_) return {};
  return TakeNoteText(note - kKeysPerThird * octave_);
}

void TKeyboardPlayer::MidiNoteOff(int note) {
  if (note < 0 || note >= static_cast<int>(midiSounding_.size())) return;
  Silence(midiSounding_[size_t(note)], {static_cast<uint8_t>(note)});
}
