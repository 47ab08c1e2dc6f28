// The keyboard player without any widget: what on-screen keys, computer keys
// (as virtual-key codes) and MIDI notes send to the port and return as text,
// in the three notations and the player's modes.

#include "midi/KeyboardPlayer.h"
#include "midi/KeyMaps.h"
#include "midi/MIDI.h"
#include "midi/RecorderBackend.h"
#include "music/NoteConverter.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace {

using Msg = std::array<uint8_t, 3>;
using Msgs = std::vector<Msg>;
using TKeys = TKeyboardPlayer::TKeys;

Msg On(uint8_t note, uint8_t channel = 0) { return {static_cast<uint8_t>(0x90 | channel), note, 100}; }
Msg Off(uint8_t note, uint8_t channel = 0) { return {static_cast<uint8_t>(0x80 | channel), note, 64}; }

// One thing the user does to the player.
enum class Act { PressNote, ReleaseNote, PressChord, ReleaseChord, KeyDown, KeyUp, MidiOn, MidiOff };
struct Step {
  Act act;
  int value;
  bool insert = false;  // Shift held for presses
};

struct Setup {
  int notation = 0;
  int octave = 4;
  int chordType = 0;
  bool toneBank = false;
  bool keyboardMode = false;
  int keymap = KeyMaps::Keymap101;
};

struct PlayerCase {
  const char* name;
  Setup setup;
  std::vector<Step> steps;
  Msgs messages;
  const char* text;  // every returned text, in order
};

// A player on a recording port, with its own notation.
struct Rig {
  Rig() : midi(&recorder), player(&midi, notes) {
    midi.OpenPort(kBuiltInSynthDevice);
    recorder.Clear();
    player.UseToneBank = [this] { return toneBank; };
  }

  void Apply(const Setup& s) {
    notes.SetNoteType(s.notation);
    player.SetOctave(s.octave);
    player.SetChordType(s.chordType);
    toneBank = s.toneBank;
    player.SetKeyboardMode(s.keyboardMode);
    player.SetKeymap(s.keymap);
  }

  QString Do(const Step& step) {
    switch (step.act) {
      case Act::PressNote: return player.Press(TKeys::Note, step.value, step.insert);
      case Act::ReleaseNote: player.Release(TKeys::Note, step.value); return {};
      case Act::PressChord: return player.Press(TKeys::Chord, step.value, step.insert);
      case Act::ReleaseChord: player.Release(TKeys::Chord, step.value); return {};
      case Act::KeyDown: return player.KeyDown(step.value, step.insert);
      case Act::KeyUp: player.KeyUp(step.value); return {};
      case Act::MidiOn: return player.MidiNoteOn(step.value);
      case Act::MidiOff: player.MidiNoteOff(step.value); return {};
    }
    return {};
  }

  TRecorderBackend recorder;
  TMIDI midi;
  Music::TNoteConverter notes;
  TKeyboardPlayer player;
  bool toneBank = false;
};

struct MidiKeyboardPlayer : ::testing::Test, Rig {};

TEST_F(MidiKeyboardPlayer, KeysAndNotesBecomeMessagesAndText) {
  using A = Act;
  const PlayerCase cases[] = {
      {"a note key without Shift only sounds, at the octave", {},
       {{A::PressNote, 0}, {A::ReleaseNote, 0}}, {On(48), Off(48)}, ""},
      {"Shift+note key writes the marks from the middle third, Italian", {0},
       {{A::PressNote, 0, true}, {A::ReleaseNote, 0}, {A::PressNote, 13, true}, {A::PressNote, 34, true}},
       {On(48), Off(48), On(61), On(82)}, ">d<d+<l+"},
      {"the same keys in English notation", {1},
       {{A::PressNote, 0, true}, {A::PressNote, 13, true}, {A::PressNote, 34, true}},
       {On(48), On(61), On(82)}, ">c<c+<a+"},
      {"the same keys in German notation (b and h)", {2},
       {{A::PressNote, 0, true}, {A::PressNote, 34, true}, {A::PressNote, 35, true}},
       {On(48), On(82), On(83)}, ">c<<bh"},
      {"the octave box moves the sound, not the text", {1, 0},
       {{A::PressNote, 12, true}, {A::ReleaseNote, 12}}, {On(12), Off(12)}, "c"},
      {"a note past the last MIDI key sends nothing but still writes", {0, 8},
       {{A::PressNote, 35, true}, {A::ReleaseNote, 35}}, {}, "<c"},
      {"the tone bank plays channel 1 too", {0, 4, 0, true},
       {{A::PressNote, 12}, {A::ReleaseNote, 12}}, {On(60), On(60, 1), Off(60), Off(60, 1)}, ""},
      {"a chord key sounds its chord from middle C and writes its name", {0, 7, 3},
       {{A::PressChord, 2, true}, {A::ReleaseChord, 2}}, {On(62), On(65), On(69), Off(62), Off(65), Off(69)},
       "'Dm'"},
      {"a key already down is not struck again", {},
       {{A::PressNote, 5, true}, {A::PressNote, 5, true}, {A::ReleaseNote, 5}}, {On(53), Off(53)}, ">f"},
      {"a release of a key never pressed still silences its note", {},
       {{A::ReleaseChord, 0}}, {Off(60), Off(64), Off(67)}, ""},
      {"keys outside the keyboards do nothing", {},
       {{A::PressNote, 36, true}, {A::PressNote, -1, true}, {A::PressChord, 12, true}, {A::ReleaseNote, 36},
        {A::MidiOn, 128}, {A::MidiOff, -1}},
       {}, ""},
      // The computer keyboard, by virtual-key code.
      {"Z is chord C and Q note key 5 on the 101-key map", {1, 4, 0, false, true},
       {{A::KeyDown, 'Z', true}, {A::KeyDown, 'Q', true}, {A::KeyUp, 'Z'}, {A::KeyUp, 'Q'}},
       {On(60), On(64), On(67), On(53), Off(60), Off(64), Off(67), Off(53)}, "'C'>f"},
      {"a held computer key repeating is not struck again", {0, 4, 0, false, true},
       {{A::KeyDown, 'W'}, {A::KeyDown, 'W'}, {A::KeyUp, 'W'}}, {On(55), Off(55)}, ""},
      {"the 106-key map puts note key 3 on ';+'", {1, 4, 0, false, true, KeyMaps::Keymap106},
       {{A::KeyDown, VirtualKey::OemPlus, true}, {A::KeyDown, VirtualKey::Oem1, true}}, {On(51)}, ">d+"},
      {"the 101-key map puts it on ';:'", {1, 4, 0, false, true, KeyMaps::Keymap101},
       {{A::KeyDown, VirtualKey::OemPlus, true}, {A::KeyDown, VirtualKey::Oem1, true}}, {On(51)}, ">d+"},
      {"an unmapped key does nothing", {0, 4, 0, false, true},
       {{A::KeyDown, 'A', true}, {A::KeyUp, 'A'}}, {}, ""},
      // A MIDI keyboard.
      {"outside keyboard mode MIDI notes only sound", {0},
       {{A::MidiOn, 60}, {A::MidiOff, 60}}, {On(60), Off(60)}, ""},
      {"in keyboard mode a MIDI note is written relative to the octave box", {0, 4, 0, false, true},
       {{A::MidiOn, 84}, {A::MidiOn, 47}, {A::MidiOn, 60}}, {On(84), On(47), On(60)}, "<<d>>>>c<<d"},
      {"a MIDI note plays the tone bank too and its note-off ends what it struck", {1, 3, 0, true, true},
       {{A::MidiOn, 50}, {A::MidiOff, 50}}, {On(50), On(50, 1), Off(50), Off(50, 1)}, "d"},
  };
  for (const PlayerCase& c : cases) {
    SCOPED_TRACE(c.name);
    Rig fresh;
    fresh.Apply(c.setup);
    QString text;
    for (const Step& step : c.steps) text += fresh.Do(step);
    EXPECT_EQ(fresh.recorder.Messages(), c.messages);
    EXPECT_EQ(text, QString::fromLatin1(c.text));
  }
}

TEST_F(MidiKeyboardPlayer, AHeldKeyIsSilencedWithWhatItStruckWhateverChangedMeanwhile) {
  player.Press(TKeys::Note, 0, false);   // 48
  player.Press(TKeys::Chord, 0, false);  // C major
  player.MidiNoteOn(70);
  player.SetOctave(6);
  player.SetChordType(3);
  toneBank = true;
  recorder.Clear();
  player.Release(TKeys::Note, 0);
  player.Release(TKeys::Chord, 0);
  player.MidiNoteOff(70);
  EXPECT_EQ(recorder.Messages(), (Msgs{Off(48), Off(60), Off(64), Off(67), Off(70)}));
}

TEST_F(MidiKeyboardPlayer, LeavingTheModeOrChangingTheMapLetsGoOfHeldComputerKeys) {
  player.SetKeyboardMode(true);
  player.KeyDown('Q', false);
  player.KeyDown(VirtualKey::Oem1, false);  // note key 3 on the 101-key map only
  recorder.Clear();
  player.SetKeymap(KeyMaps::Keymap106);
  EXPECT_EQ(recorder.Messages(), (Msgs{Off(53), Off(51)})) << "released through the map that pressed them";
  EXPECT_FALSE(player.IsPressed(TKeys::Note, 3));

  player.KeyDown('Z', false);
  recorder.Clear();
  player.SetKeyboardMode(false);
  EXPECT_EQ(recorder.Messages(), (Msgs{Off(60), Off(64), Off(67)}));
  EXPECT_FALSE(player.IsPressed(TKeys::Chord, 0));
  player.SetKeymap(7);  // a damaged setting is the 101-key map
  EXPECT_EQ(player.Keymap(), KeyMaps::Keymap101);
}

TEST_F(MidiKeyboardPlayer, TheViewHearsEveryChangeOfAKeyAndNothingMore) {
  std::vector<std::pair<int, bool>> changes;
  player.OnKeyChanged = [&](TKeys keys, int keyId, bool pressed) {
    changes.push_back({keys == TKeys::Chord ? 100 + keyId : keyId, pressed});
  };
  player.KeyDown('Z', false);
  player.KeyDown('Z', false);
  player.Press(TKeys::Note, 7, false);
  EXPECT_TRUE(player.IsPressed(TKeys::Chord, 0));
  EXPECT_TRUE(player.IsPressed(TKeys::Note, 7));
  player.ReleaseHeldKeys();
  player.Release(TKeys::Note, 7);
  player.MidiNoteOn(60);  // a MIDI note is not a key of the on-screen keyboards
  EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{100, true}, {7, true}, {100, false}, {7, false}}));
  EXPECT_FALSE(player.IsPressed(TKeys::Note, 99));
}

TEST_F(MidiKeyboardPlayer, ClosedPortOrNoPortStillWritesTheText) {
  midi.ClosePort();
  recorder.Clear();
  EXPECT_EQ(player.Press(TKeys::Chord, 9, true), QStringLiteral("'A'"));
  TKeyboardPlayer silent(nullptr, notes);
  silent.SetKeyboardMode(true);
  EXPECT_EQ(silent.MidiNoteOn(62), QStringLiteral("r"));
  silent.MidiNoteOff(62);
  EXPECT_TRUE(recorder.Messages().empty());
}

}  // namespace
