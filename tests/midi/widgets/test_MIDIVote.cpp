// The piano palette: what its keys sound, the text Shift+pressing them
// inserts, and keyboard insertion mode (key maps, auto-repeat, held keys).

#include "midi/DeviceSwitch.h"
#include "midi/KeyMaps.h"
#include "midi/widgets/KeyTranslator.h"
#include "midi/MIDI.h"
#include "midi/widgets/MIDIDevPiano.h"
#include "music/NoteConverter.h"
#include "editor/widgets/NuvoEdit.h"
#include "midi/RecorderBackend.h"
#include "common/ScriptedPrompt.h"
#include "midi/widgets/KeyShape.h"
#include "midi/widgets/VKeyboard.h"
#include "WaitUntil.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

using Msg = std::array<uint8_t, 3>;
using Msgs = std::vector<Msg>;

Msgs NotesOn(uint8_t channel, std::initializer_list<uint8_t> notes) {
  Msgs out;
  for (uint8_t n : notes) out.push_back({static_cast<uint8_t>(0x90 | channel), n, 100});
  return out;
}

Msgs NotesOff(uint8_t channel, std::initializer_list<uint8_t> notes) {
  Msgs out;
  for (uint8_t n : notes) out.push_back({static_cast<uint8_t>(0x80 | channel), n, 64});
  return out;
}

// A key event as the platform delivers it: Qt key, modifiers, XKB keycode.
std::unique_ptr<QKeyEvent> KeyEvent(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                                    quint32 keycode = 0, bool autoRepeat = false, quint64 timestamp = 0) {
  auto event = std::make_unique<QKeyEvent>(type, key, modifiers, keycode, 0, 0, QString(), autoRepeat);
  event->setTimestamp(timestamp);
  return event;
}

struct MidiWidgetsPiano : ::testing::Test {
  MidiWidgetsPiano() : midi(&recorder), vote(&edit, &midi) {
    midi.OpenPort(kBuiltInSynthDevice);
    recorder.Clear();
    vote.ShiftDown = [this] { return shift; };
    vote.UseToneBank = [this] { return toneBank; };
    Music::TNoteConverter::Shared().SetNoteType(0);
  }
  ~MidiWidgetsPiano() override { Music::TNoteConverter::Shared().SetNoteType(0); }

  // Shift+presses and releases note key |k|; returns what it inserted.
  QString ShiftClickNote(int k) {
    const QString before = edit.toPlainText();
    shift = true;
    vote.VKeyboard->PressKey(k);
    vote.VKeyboard->ReleaseKey(k);
    shift = false;
    return edit.toPlainText().mid(before.size());
  }

  QString ShiftClickChord(int k) {
    edit.clear();
    shift = true;
    vote.VKeyCode->PressKey(k);
    vote.VKeyCode->ReleaseKey(k);
    shift = false;
    return edit.toPlainText();
  }

  // Waits out the pause in which a key release may still turn out to be a
  // repeat; true when no key is held afterwards.
  bool AllReleased() {
    return WaitUntil([this] { return Pushed().empty(); }, "the key releases");
  }

  // "note 12", "chord 3" for every key held down, or "" for none.
  std::string Pushed() const {
    std::string out;
    for (int i = 0; i < 12; ++i) {
      if (vote.VKeyCode->IsPushed(i)) out += (out.empty() ? "" : ", ") + ("chord " + std::to_string(i));
    }
    for (int i = 0; i < 36; ++i) {
      if (vote.VKeyboard->IsPushed(i)) out += (out.empty() ? "" : ", ") + ("note " + std::to_string(i));
    }
    return out;
  }

  TScriptedPrompt prompt;
  TRecorderBackend recorder;
  TMIDI midi;
  TNuvoEdit edit;
  TMIDIVote vote;
  bool shift = false;
  bool toneBank = false;
};

TEST_F(MidiWidgetsPiano, StartsWithTheChordListTheMiddleOctaveAndTheMiddleThird) {
  ASSERT_EQ(vote.VKCodes->count(), 43);
  EXPECT_EQ(vote.VKCodes->itemText(0), QStringLiteral("ﾒｼﾞｬｰ"));
  EXPECT_EQ(vote.VKCodes->itemText(42), QStringLiteral("ﾃﾞｨﾑﾅｲﾝ"));
  EXPECT_EQ(vote.VKCodes->currentIndex(), 0);
  EXPECT_EQ(vote.Octaves->minimum(), 0);
  EXPECT_EQ(vote.Octaves->maximum(), 8);
  EXPECT_EQ(vote.Octaves->value(), 4);
  EXPECT_EQ(vote.VKeyCode->KeyCount(), 12);
  EXPECT_EQ(vote.VKeyboard->KeyCount(), 36);
  EXPECT_EQ(vote.AllNoteOff->text(), QStringLiteral("全音停止"));
  EXPECT_EQ(vote.KeyboardThird(), 1);
  vote.InitChordList();
  EXPECT_EQ(vote.VKCodes->count(), 43) << "a second set-up does not add the entries twice";
  EXPECT_FALSE(vote.KeyboardMode());
}

TEST_F(MidiWidgetsPiano, NoteKeysSoundAtTheOctaveOnChannelZeroOrWithTheToneBank) {
  const struct {
    int octave, key;
    bool toneBank;
    Msgs on, off;
  } cases[] = {
      {4, 0, false, NotesOn(0, {48}), NotesOff(0, {48})},
      {4, 35, false, NotesOn(0, {83}), NotesOff(0, {83})},
      {0, 0, false, NotesOn(0, {0}), NotesOff(0, {0})},
      {8, 31, false, NotesOn(0, {127}), NotesOff(0, {127})},
      // 35 + 96 = 131 is past the last MIDI key: nothing is sent at all.
      {8, 35, false, {}, {}},
      {8, 35, true, {}, {}},
      {4, 12, true, {{0x90, 60, 100}, {0x91, 60, 100}}, {{0x80, 60, 64}, {0x81, 60, 64}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "octave " << c.octave << " key " << c.key << " tone bank " << c.toneBank);
    vote.Octaves->setValue(c.octave);
    toneBank = c.toneBank;
    recorder.Clear();
    vote.VKeyboard->PressKey(c.key);
    EXPECT_EQ(recorder.Messages(), c.on);
    recorder.Clear();
    vote.VKeyboard->ReleaseKey(c.key);
    EXPECT_EQ(recorder.Messages(), c.off);
  }
  EXPECT_TRUE(edit.toPlainText().isEmpty()) << "without Shift nothing is inserted";
}

TEST_F(MidiWidgetsPiano, ChordKeysSoundEveryToneOfTheChordFromMiddleC) {
  const struct {
    int type, key;
    bool toneBank;
    Msgs on;
  } cases[] = {
      {0, 0, false, NotesOn(0, {60, 64, 67})},
      {16, 6, false, NotesOn(0, {66, 69, 73, 76})},
      // The ninth of a five-tone chord is sounded too.
      {28, 0, false, NotesOn(0, {60, 64, 67, 70, 74})},
      {42, 11, false, NotesOn(0, {71, 74, 77, 80, 85})},
      {0, 0, true, {{0x90, 60, 100}, {0x91, 60, 100}, {0x90, 64, 100}, {0x91, 64, 100}, {0x90, 67, 100}, {0x91, 67, 100}}},
  };
  vote.Octaves->setValue(7);  // the octave box does not apply to chords
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " key " << c.key);
    vote.VKCodes->setCurrentIndex(c.type);
    toneBank = c.toneBank;
    recorder.Clear();
    vote.VKeyCode->PressKey(c.key);
    EXPECT_EQ(recorder.Messages(), c.on);
    recorder.Clear();
    vote.VKeyCode->ReleaseKey(c.key);
    Msgs off;
    for (Msg m : c.on) off.push_back({static_cast<uint8_t>(0x80 | (m[0] & 0x0F)), m[1], 64});
    EXPECT_EQ(recorder.Messages(), off);
  }
}

TEST_F(MidiWidgetsPiano, AHeldKeyIsSilencedWithWhatItStruckWhateverChangedMeanwhile) {
  vote.VKeyboard->PressKey(0);        // note 48
  vote.VKeyCode->PressKey(0);         // C major from 60
  toneBank = true;
  vote.Octaves->setValue(6);
  vote.VKCodes->setCurrentIndex(3);  // minor
  recorder.Clear();
  vote.VKeyboard->ReleaseKey(0);
  vote.VKeyCode->ReleaseKey(0);
  Msgs expected = NotesOff(0, {48});
  const Msgs chord = NotesOff(0, {60, 64, 67});
  expected.insert(expected.end(), chord.begin(), chord.end());
  EXPECT_EQ(recorder.Messages(), expected);
}

TEST_F(MidiWidgetsPiano, ShiftInsertsNotesWithRelativeMarksFollowingTheThirds) {
  const struct {
    int key;
    const char* text;
    int third;
  } steps[] = {
      {12, "d", 1},  {0, ">d", 0}, {24, "<<d", 2}, {24, "d", 2},  {35, "c", 2},
      {0, ">>d", 0}, {11, "c", 0}, {13, "<d+", 1}, {30, "<f+", 2}, {14, ">r", 1},
  };
  QString all;
  for (const auto& s : steps) {
    SCOPED_TRACE(s.key);
    EXPECT_EQ(ShiftClickNote(s.key), QString::fromLatin1(s.text));
    EXPECT_EQ(vote.KeyboardThird(), s.third);
    all += QString::fromLatin1(s.text);
  }
  EXPECT_EQ(edit.toPlainText(), all);
  // The octave box is not written into the text and does not reset the marks.
  vote.Octaves->setValue(2);
  EXPECT_EQ(ShiftClickNote(0), QStringLiteral(">d"));
}

TEST_F(MidiWidgetsPiano, InsertedNoteNamesFollowTheNotation) {
  const struct {
    int notation, key;
    const char* text;
  } cases[] = {{0, 23, "c"}, {1, 22, "a+"}, {1, 23, "b"}, {2, 22, "b"}, {2, 23, "h"}, {2, 13, "c+"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "notation " << c.notation << " key " << c.key);
    Music::TNoteConverter::Shared().SetNoteType(c.notation);
    EXPECT_EQ(ShiftClickNote(c.key), QString::fromLatin1(c.text));
  }
}

TEST_F(MidiWidgetsPiano, WithoutShiftNothingIsInsertedAndTheMarksStay) {
  ShiftClickNote(0);
  vote.VKeyboard->PressKey(24);
  vote.VKeyboard->ReleaseKey(24);
  EXPECT_EQ(vote.KeyboardThird(), 0);
  EXPECT_EQ(edit.toPlainText(), QStringLiteral(">d"));
}

TEST_F(MidiWidgetsPiano, InsertionReplacesTheSelectionAsOneUndoStep) {
  edit.setPlainText(QStringLiteral("abc"));
  edit.SetSelection(1, 2);
  ShiftClickNote(0);
  EXPECT_EQ(edit.toPlainText(), QStringLiteral("a>dc"));
  edit.undo();
  EXPECT_EQ(edit.toPlainText(), QStringLiteral("abc"));
}

TEST_F(MidiWidgetsPiano, ShiftInsertsChordTextOfRootAndSymbol) {
  const struct {
    int type, key;
    const char* text;
  } cases[] = {{0, 0, "'C'"}, {16, 6, "'F#m7'"}, {25, 1, "'Dbadd9'"}, {42, 11, "'Bdim9'"}, {3, 10, "'Bbm'"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    vote.VKCodes->setCurrentIndex(c.type);
    EXPECT_EQ(ShiftClickChord(c.key), QString::fromLatin1(c.text));
  }
  EXPECT_EQ(vote.KeyboardThird(), 1) << "chords leave the note marks alone";
}

Msgs AllNotesOffOnEveryChannel() {
  Msgs out;
  for (uint8_t c = 0; c < 16; ++c) out.push_back({static_cast<uint8_t>(0xB0 | c), 123, 0});
  return out;
}

TEST_F(MidiWidgetsPiano, AllNoteOffSilencesEveryChannel) {
  vote.AllNoteOff->click();
  EXPECT_EQ(recorder.Messages(), AllNotesOffOnEveryChannel());
}

TEST_F(MidiWidgetsPiano, LeavingThePalettesPageSilencesEveryChannel) {
  QTabWidget tabs;
  tabs.addTab(&vote, QStringLiteral("MIDIデバイス1"));
  tabs.addTab(new QWidget, QStringLiteral("MIDIデバイス2(楽器設定)"));
  tabs.show();
  vote.VKeyboard->PressKey(0);
  recorder.Clear();
  tabs.setCurrentIndex(1);
  EXPECT_EQ(recorder.Messages(), AllNotesOffOnEveryChannel());
  tabs.removeTab(0);
  vote.setParent(nullptr);
}

// --- keyboard insertion mode ---

struct KeyCase {
  const char* name;
  int keymap;
  quint32 keycode;  // XKB keycode; 0 when the platform gives none
  int key;
  Qt::KeyboardModifiers modifiers;
  const char* pushed;
};

TEST_F(MidiWidgetsPiano, PhysicalKeysPlayTheirPositionOnTheChosenKeyboard) {
  const Qt::KeyboardModifiers none = Qt::NoModifier;
  const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
  const KeyCase cases[] = {
      // 101-key map
      {"T", 0, 28, Qt::Key_T, none, "note 12"},
      {"comma", 0, 59, Qt::Key_Comma, none, "note 0"},
      {"semicolon", 0, 47, Qt::Key_Semicolon, none, "note 3"},
      {"slash", 0, 61, Qt::Key_Slash, none, "note 4"},
      {"digit 0", 0, 19, Qt::Key_0, none, "note 20"},
      {"minus", 0, 20, Qt::Key_Minus, none, "note 22"},
      {"left bracket", 0, 34, Qt::Key_BracketLeft, none, "note 23"},
      {"right bracket", 0, 35, Qt::Key_BracketRight, none, "note 24"},
      {"keypad 0", 0, 90, Qt::Key_0, keypad, "note 25"},
      {"keypad decimal", 0, 91, Qt::Key_Period, keypad, "note 26"},
      {"keypad 9", 0, 81, Qt::Key_9, keypad, "note 35"},
      {"keypad 0, Num Lock off", 0, 90, Qt::Key_Insert, keypad, ""},
      {"Z", 0, 52, Qt::Key_Z, none, "chord 0"},
      {"M", 0, 58, Qt::Key_M, none, "chord 11"},
      {"equals", 0, 21, Qt::Key_Equal, none, ""},
      {"apostrophe", 0, 48, Qt::Key_Apostrophe, none, ""},
      {"A", 0, 38, Qt::Key_A, none, ""},
      // The key's place counts, not its legend: Q of a French layout
      // (legend A) is still the key left of W.
      {"AZERTY A on the Q key", 0, 24, Qt::Key_A, none, "note 5"},
      {"shifted 2", 0, 11, Qt::Key_At, Qt::ShiftModifier, "note 6"},
      // 106-key map
      {"semicolon", 1, 47, Qt::Key_Semicolon, none, "note 3"},
      {"at", 1, 34, Qt::Key_At, none, "note 23"},
      {"left bracket", 1, 35, Qt::Key_BracketLeft, none, "note 24"},
      {"yen", 1, 132, Qt::Key_yen, none, "note 25"},
      {"keypad decimal", 1, 91, Qt::Key_Period, keypad, "note 26"},
      {"keypad 0", 1, 90, Qt::Key_0, keypad, ""},
      {"right bracket", 1, 51, Qt::Key_BracketRight, none, ""},
      {"colon", 1, 48, Qt::Key_Colon, none, ""},
      {"circumflex", 1, 21, Qt::Key_AsciiCircum, none, ""},
      {"zenkaku/hankaku", 1, 49, Qt::Key_Zenkaku_Hankaku, none, ""},
      {"T", 1, 28, Qt::Key_T, none, "note 12"},
      // Without keycodes the legend on the chosen keyboard decides.
      {"legend T", 0, 0, Qt::Key_T, none, "note 12"},
      {"legend semicolon", 0, 0, Qt::Key_Semicolon, none, "note 3"},
      {"legend colon", 0, 0, Qt::Key_Colon, Qt::ShiftModifier, "note 3"},
      {"legend brace", 0, 0, Qt::Key_BraceRight, Qt::ShiftModifier, "note 24"},
      {"legend at", 0, 0, Qt::Key_At, Qt::ShiftModifier, "note 6"},
      {"legend keypad 0", 0, 0, Qt::Key_0, keypad, "note 25"},
      {"legend semicolon", 1, 0, Qt::Key_Semicolon, none, "note 3"},
      {"legend colon", 1, 0, Qt::Key_Colon, none, ""},
      {"legend at", 1, 0, Qt::Key_At, none, "note 23"},
      {"legend left bracket", 1, 0, Qt::Key_BracketLeft, none, "note 24"},
      {"legend backslash", 1, 0, Qt::Key_Backslash, none, "note 25"},
      {"legend double quote", 1, 0, Qt::Key_QuoteDbl, Qt::ShiftModifier, "note 6"},
  };
  vote.SetKeyboardMode(true);
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " on keymap " << c.keymap);
    vote.SetKeymap(c.keymap);
    vote.SetXkbScanCodes(c.keycode != 0);
    auto down = KeyEvent(QEvent::KeyPress, c.key, c.modifiers, c.keycode);
    vote.KeyDown(down.get());
    EXPECT_EQ(Pushed(), c.pushed);
    auto up = KeyEvent(QEvent::KeyRelease, c.key, c.modifiers, c.keycode);
    vote.KeyUp(up.get());
    EXPECT_TRUE(AllReleased());
  }
}

TEST_F(MidiWidgetsPiano, EveryMappedCodePlaysItsOwnPosition) {
  vote.SetKeyboardMode(true);
  for (int keymap : {0, 1}) {
    vote.SetKeymap(keymap);
    for (int i = 0; i < 36; ++i) {
      SCOPED_TRACE(testing::Message() << "keymap " << keymap << " position " << i);
      vote.KeyDownCode(KeyMaps::NoteKeys[keymap][i]);
      EXPECT_EQ(Pushed(), "note " + std::to_string(i));
      vote.KeyUpCode(KeyMaps::NoteKeys[keymap][i]);
    }
    for (int i = 0; i < 12; ++i) {
      vote.KeyDownCode(KeyMaps::ChordKeys[i]);
      EXPECT_EQ(Pushed(), "chord " + std::to_string(i));
      vote.KeyUpCode(KeyMaps::ChordKeys[i]);
    }
  }
}

TEST_F(MidiWidgetsPiano, AKeymapSettingOutOfRangeUsesThe101KeyMap) {
  vote.SetKeymap(7);
  EXPECT_EQ(vote.Keymap(), 0);
  vote.SetKeymap(-1);
  EXPECT_EQ(vote.Keymap(), 0);
  vote.SetKeymap(1);
  EXPECT_EQ(vote.Keymap(), 1);
}

TEST_F(MidiWidgetsPiano, AutoRepeatOfAHeldKeyNeitherCutsNorRestrikesTheNote) {
  vote.SetKeyboardMode(true);
  vote.SetXkbScanCodes(true);
  auto press = KeyEvent(QEvent::KeyPress, Qt::Key_T, Qt::NoModifier, 28, false, 1000);
  vote.KeyDown(press.get());
  // X11 repeats a held key as release/press pairs sharing a time stamp;
  // Qt marks some of them as repeats and misses others.
  for (quint64 t : {1500u, 1533u, 1566u}) {
    const bool marked = t != 1533u;
    auto repeatUp = KeyEvent(QEvent::KeyRelease, Qt::Key_T, Qt::NoModifier, 28, marked, t);
    auto repeatDown = KeyEvent(QEvent::KeyPress, Qt::Key_T, Qt::NoModifier, 28, marked, t);
    vote.KeyUp(repeatUp.get());
    vote.KeyDown(repeatDown.get());
  }
  // Once the release window has closed, the note still sounds.
  QList<QTimer*> windows;
  for (QTimer* timer : vote.findChildren<QTimer*>())
    if (timer->isActive() && timer->interval() == TMIDIVote::RepeatWindowMs) windows << timer;
  ASSERT_FALSE(windows.isEmpty()) << "no release window was open";
  ASSERT_TRUE(WaitUntil(
      [&] { return std::none_of(windows.begin(), windows.end(), [](QTimer* t) { return t->isActive(); }); },
      "the release windows to close"));
  EXPECT_EQ(recorder.Messages(), NotesOn(0, {60}));
  EXPECT_EQ(Pushed(), "note 12");

  auto release = KeyEvent(QEvent::KeyRelease, Qt::Key_T, Qt::NoModifier, 28, false, 1700);
  vote.KeyUp(release.get());
  EXPECT_TRUE(AllReleased());
  Msgs expected = NotesOn(0, {60});
  const Msgs off = NotesOff(0, {60});
  expected.insert(expected.end(), off.begin(), off.end());
  EXPECT_EQ(recorder.Messages(), expected);
}

TEST_F(MidiWidgetsPiano, AQuickSecondStrikeOfAKeyIsPlayedAgain) {
  vote.SetKeyboardMode(true);
  const quint64 times[][2] = {{100, 140}, {200, 230}};
  for (const auto& t : times) {
    auto press = KeyEvent(QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, 0, false, t[0]);
    auto release = KeyEvent(QEvent::KeyRelease, Qt::Key_Y, Qt::NoModifier, 0, false, t[1]);
    vote.KeyDown(press.get());
    vote.KeyUp(release.get());
  }
  EXPECT_TRUE(AllReleased());
  Msgs expected;
  for (int i = 0; i < 2; ++i) {
    const Msgs on = NotesOn(0, {62});
    const Msgs off = NotesOff(0, {62});
    expected.insert(expected.end(), on.begin(), on.end());
    expected.insert(expected.end(), off.begin(), off.end());
  }
  EXPECT_EQ(recorder.Messages(), expected);
}

TEST_F(MidiWidgetsPiano, KeysDoNothingOutsideKeyboardMode) {
  auto press = KeyEvent(QEvent::KeyPress, Qt::Key_T);
  EXPECT_FALSE(vote.EditKeyPress(press.get()));
  vote.KeyDown(press.get());
  EXPECT_EQ(Pushed(), "");
  EXPECT_TRUE(recorder.Messages().empty());
  vote.SetKeyboardMode(true);
  EXPECT_TRUE(vote.EditKeyPress(press.get()));
}

TEST_F(MidiWidgetsPiano, LeavingTheModeOrTheEditorLetsGoOfHeldKeys) {
  vote.SetKeyboardMode(true);
  vote.KeyDownCode('T');
  vote.KeyDownCode('Z');
  ASSERT_EQ(Pushed(), "chord 0, note 12");
  QFocusEvent focusOut(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(&edit, &focusOut);
  EXPECT_EQ(Pushed(), "");

  vote.KeyDownCode('Y');
  recorder.Clear();
  vote.SetKeyboardMode(false);
  EXPECT_EQ(Pushed(), "");
  EXPECT_EQ(recorder.Messages(), NotesOff(0, {62}));

  // A key pressed with the mouse is not the keyboard's to release.
  vote.SetKeyboardMode(true);
  vote.VKeyboard->PressKey(3);
  vote.SetKeyboardMode(false);
  EXPECT_EQ(Pushed(), "note 3");
}

TEST_F(MidiWidgetsPiano, TypingInTheEditorPlaysInsteadOfWriting) {
  // The main window's wiring of the editor's key hooks.
  edit.OnKeyPress = [this](QKeyEvent* e) { return vote.EditKeyPress(e); };
  QObject::connect(&edit, &TNuvoEdit::OnKeyDown, &vote, [this](QKeyEvent* e) { vote.KeyDown(e); });
  QObject::connect(&edit, &TNuvoEdit::OnKeyUp, &vote, [this](QKeyEvent* e) { vote.KeyUp(e); });
  vote.SetXkbScanCodes(false);

  QTest::keyClick(&edit, Qt::Key_T);
  EXPECT_EQ(edit.toPlainText(), QStringLiteral("t")) << "outside the mode the key types";
  EXPECT_TRUE(recorder.Messages().empty());

  edit.clear();
  vote.SetKeyboardMode(true);
  QTest::keyPress(&edit, Qt::Key_T);
  EXPECT_EQ(recorder.Messages(), NotesOn(0, {60}));
  QTest::keyRelease(&edit, Qt::Key_T);
  EXPECT_TRUE(AllReleased());
  EXPECT_TRUE(edit.toPlainText().isEmpty());

  // Shift held: the note is written, the typed capital is not.
  shift = true;
  QTest::keyClick(&edit, Qt::Key_T, Qt::ShiftModifier);
  QTest::keyClick(&edit, Qt::Key_Semicolon);
  shift = false;
  EXPECT_EQ(edit.toPlainText(), QStringLiteral("d>r+"));
}

TEST_F(MidiWidgetsPiano, ArrowKeysWithModifiersStepOctaveChordAndInstruments) {
  std::vector<std::string> steps;
  vote.StepInstrument = [&](int d) { steps.push_back("instrument " + std::to_string(d)); };
  vote.StepToneBankInstrument = [&](int d) { steps.push_back("tone bank " + std::to_string(d)); };
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
  const struct {
    int key;
    Qt::KeyboardModifiers modifiers;
    bool handled;
    int octave, chord;
    const char* step;
  } cases[] = {
      {Qt::Key_Up, ctrl, true, 5, 0, ""},
      {Qt::Key_Down, ctrl, true, 4, 0, ""},
      {Qt::Key_Down, ctrl | Qt::AltModifier, true, 4, 1, ""},
      {Qt::Key_Up, ctrl | Qt::AltModifier, true, 4, 0, ""},
      {Qt::Key_Up, ctrl | Qt::AltModifier, true, 4, 0, ""},  // stays on the first entry
      {Qt::Key_Down, ctrl | Qt::ShiftModifier, true, 4, 0, "instrument 1"},
      {Qt::Key_Up, Qt::AltModifier, true, 4, 0, "tone bank -1"},
      {Qt::Key_Up, Qt::NoModifier, false, 4, 0, ""},  // the editor's caret key
      {Qt::Key_Up, Qt::ShiftModifier, false, 4, 0, ""},
      {Qt::Key_Left, ctrl, false, 4, 0, ""},
  };
  vote.SetKeyboardMode(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << " " << c.modifiers.toInt());
    steps.clear();
    auto press = KeyEvent(QEvent::KeyPress, c.key, c.modifiers);
    EXPECT_EQ(vote.StepKey(press.get()), c.handled);
    EXPECT_EQ(vote.Octaves->value(), c.octave);
    EXPECT_EQ(vote.VKCodes->currentIndex(), c.chord);
    EXPECT_EQ(steps, c.step[0] ? std::vector<std::string>{c.step} : std::vector<std::string>{});
  }
  // Through the key-down path, and never outside the mode.
  auto octaveUp = KeyEvent(QEvent::KeyPress, Qt::Key_Up, ctrl);
  vote.KeyDown(octaveUp.get());
  EXPECT_EQ(vote.Octaves->value(), 5);
  vote.SetKeyboardMode(false);
  EXPECT_FALSE(vote.StepKey(octaveUp.get()));
  EXPECT_EQ(vote.Octaves->value(), 5);
  EXPECT_TRUE(recorder.Messages().empty());
}

TEST(MidiWidgetsPianoMode, TurningTheModeOnOpensTheDeviceAndShowsTheStatus) {
  TScriptedPrompt prompt;
  TRecorderBackend recorder;
  TMIDI midi(&recorder);
  midi.Channels(0).SetWaitFunction([](uint32_t) {});
  TDeviceSwitch deviceSwitch(midi);
  TMIDIVote vote(nullptr, &midi);
  vote.DeviceInUse = [&] { return deviceSwitch.Checked(); };
  vote.UseDeviceClick = [&] { deviceSwitch.UseDeviceClick(); };
  std::vector<QString> status;
  std::vector<bool> checks;
  vote.OnStatusPanel = [&](const QString& text) { status.push_back(text); };
  vote.OnKeyboardModeChanged = [&](bool on) { checks.push_back(on); };

  vote.KeyboardModeClick();
  EXPECT_TRUE(vote.KeyboardMode());
  EXPECT_TRUE(deviceSwitch.Checked());
  const Msgs sent = recorder.Messages();
  EXPECT_NE(std::find(sent.begin(), sent.end(), Msg{0x90, 60, 100}), sent.end()) << "the test tone";

  vote.KeyboardModeClick();
  EXPECT_FALSE(vote.KeyboardMode());
  EXPECT_TRUE(deviceSwitch.Checked()) << "leaving the mode keeps the device";
  vote.KeyboardModeClick();
  EXPECT_EQ(recorder.opens, 1) << "a device in use is not clicked again";
  EXPECT_EQ(status, (std::vector<QString>{QStringLiteral("鍵盤モード"), QStringLiteral("Orlenta"),
                                          QStringLiteral("鍵盤モード")}));
  EXPECT_EQ(checks, (std::vector<bool>{true, false, true}));
}

TEST_F(MidiWidgetsPiano, TheKeyboardsShowThePlayersKeysAndHandItTheirClicks) {
  vote.resize(vote.sizeHint());
  vote.show();
  TKeyShape* key = vote.VKeyboard->Key(12);
  // A real Shift+click on the on-screen key plays it through the player.
  shift = true;
  QTest::mousePress(key, Qt::LeftButton, Qt::ShiftModifier);
  shift = false;
  EXPECT_TRUE(vote.Player().IsPressed(TKeyboardPlayer::TKeys::Note, 12));
  EXPECT_EQ(key->Fill(), vote.VKeyboard->PushedColor());
  EXPECT_EQ(edit.toPlainText(), QStringLiteral("d"));
  // The computer key on the same note finds it down: no second stroke.
  vote.SetKeyboardMode(true);
  vote.KeyDownCode('T');
  QTest::mouseRelease(key, Qt::LeftButton);
  EXPECT_FALSE(vote.VKeyboard->IsPushed(12));
  EXPECT_EQ(key->Fill(), QColor(Qt::white));
  EXPECT_EQ(recorder.Messages(), (Msgs{{0x90, 60, 100}, {0x80, 60, 64}}));
  // A key the player presses by itself shows on the view, with no click.
  vote.Player().KeyDown('Z', false);
  EXPECT_EQ(vote.VKeyCode->Key(0)->Fill(), vote.VKeyCode->PushedColor());
  vote.Player().ReleaseHeldKeys();
  EXPECT_EQ(Pushed(), "");
}

TEST(MidiWidgetsPianoStandalone, WorksWithoutEditorOrPort) {
  TMIDIVote vote(nullptr, nullptr);
  vote.ShiftDown = [] { return true; };
  vote.VKeyboard->PressKey(0);
  vote.VKeyCode->PressKey(0);
  vote.AllNoteOffClick();
  EXPECT_EQ(vote.KeyboardThird(), 0);
}

}  // namespace
