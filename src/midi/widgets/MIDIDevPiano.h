#pragma once
// The piano palette: a twelve-key chord keyboard with its chord-type list, a
// three-octave note keyboard with its octave box, and a button that silences
// the device.  The palette is the view of a keyboard player (midi/
// KeyboardPlayer.h), which decides what every key sounds and writes: the
// on-screen keys show the player's pressed keys and hand it their clicks, the
// editor's keys reach it in keyboard insertion mode, and so do the notes of a
// MIDI keyboard.  The palette writes the texts the player returns into the
// editor.

#include "midi/KeyboardPlayer.h"
#include "midi/MIDIDevice.h"

#include <QFrame>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>

class QComboBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;
class TMIDI;
class TNuvoEdit;
class TVKeyboard;

class TMIDIVote : public QFrame {
  Q_OBJECT
 public:
  // |edit| receives the inserted text and |midi| sounds the keys; either may
  // be null (nothing is inserted or sounded then).  Both must outlive the frame.
  TMIDIVote(TNuvoEdit* edit, TMIDI* midi, QWidget* parent = nullptr);

  // Fills the chord list, selects its first entry and starts the relative
  // octave marks from the middle third.  The constructor has done it once;
  // calling it again starts over.
  void InitChordList();
  // Which third of the note keyboard (0 … 2) the last inserted note came from;
  // a MIDI keyboard's note outside the note keyboard counts the thirds on
  // beyond it (-1 the octave below it, 3 the one above).
  int KeyboardThird() const { return player_.KeyboardThird(); }

  // --- keyboard insertion mode ---
  bool KeyboardMode() const { return player_.KeyboardMode(); }
  // Turns the mode on or off and reports it (OnKeyboardModeChanged, then
  // OnStatusPanel).  Turning it off lets go of every key still held on the
  // computer keyboard.
  void SetKeyboardMode(bool on);
  // The menu item was clicked: toggles the mode, opening the device first
  // (UseDeviceClick) when the mode goes on and the device is not in use.
  void KeyboardModeClick();
  // The first status panel's text: "鍵盤モード" while the mode is on.
  static QString StatusText(bool keyboardMode);
  // The Keymap setting: 0 the 101-key map, 1 the 106-key map.
  int Keymap() const { return player_.Keymap(); }
  void SetKeymap(int keymap);

  // The editor's key events.  While the mode is on they press and release
  // the on-screen keys of the event's physical key; auto-repeat is ignored,
  // so a held key keeps sounding its first note.  X11 repeats a held key as
  // a release and a press with the same time stamp, not always marked as
  // repeats, so a release waits RepeatWindowMs for such a press before it
  // lets the key go.
  void KeyDown(QKeyEvent* event);
  void KeyUp(QKeyEvent* event);
  // Whether key events carry XKB keycodes as native scan codes (X11,
  // Wayland); decided from the platform at creation.
  void SetXkbScanCodes(bool xkb) { xkbScanCodes_ = xkb; }
  // For the editor's OnKeyPress hook: true (discard the character) while
  // the mode is on.
  bool EditKeyPress(QKeyEvent* event);
  // Enter, Backspace and Tab (with Shift or Ctrl too): keys that type a
  // control character into the editor.  The mode takes them from the editor
  // itself, since they do not reach its key-press hook.
  static bool TypesControlCharacter(const QKeyEvent& event);
  // In the mode, the arrow keys Up and Down with Ctrl step the octave box,
  // with Alt+Ctrl the chord list, with Shift+Ctrl the main instrument and
  // with Alt the tone-bank instrument (StepInstrument hooks); true when
  // |event| was such a key.
  bool StepKey(QKeyEvent* event);
  static constexpr int RepeatWindowMs = 20;
  // The same by virtual-key code, whatever the mode.
  void KeyDownCode(int virtualKey);
  void KeyUpCode(int virtualKey);

  // --- handlers ---
  void VKeyboardKeyCapture(uint8_t keyId);
  void VKeyboardKeyReleace(uint8_t keyId);
  void VKeyCodeKeyCapture(uint8_t keyId);
  void VKeyCodeKeyReleace(uint8_t keyId);
  void AllNoteOffClick();

  // --- a MIDI keyboard (the input port chosen in the settings) ---
  // A played note sounds as the note keyboard sounds a key (channel 0, or
  // the tone bank's channels) and, in keyboard insertion mode, goes into the
  // editor as Shift+pressing its key inserts it: the relative octave marks,
  // then the note's name.  The octave box says which keys the note keyboard
  // shows; a note outside them is written with as many marks as the octaves
  // it lies away.  Outside the mode notes only sound.  Each note-off
  // releases exactly what its note-on sounded.
  void MidiNoteOn(int note);
  void MidiNoteOff(int note);
  // The text Shift+pressing note key |keyId| inserts now (the relative marks
  // move KeyboardThird); |keyId| may lie outside the keyboard.
  QString TakeNoteText(int keyId);

  // The notes a key sounds at this moment.  Slots above 127 are not sounded.
  TNoteArray NoteKeyNotes(int keyId) const;
  TNoteArray ChordKeyNotes(int keyId) const;
  // The text Shift+pressing chord key |keyId| inserts with the selected type.
  QString ChordText(int keyId) const;

  // --- what the palette reads from the rest of the program ---
  // The tone-bank switch of the sound control palette (off when unset).
  std::function<bool()> UseToneBank;
  // Whether Shift is down right now; by default the keyboard's state.
  std::function<bool()> ShiftDown;
  // The device switch: whether the device is in use, and clicking it.
  std::function<bool()> DeviceInUse;
  std::function<void()> UseDeviceClick;
  // Step the sound control palette's main or tone-bank instrument by one
  // entry (-1 the previous one).
  std::function<void(int delta)> StepInstrument;
  std::function<void(int delta)> StepToneBankInstrument;
  // The mode changed (the menu item's check mark), and the first status
  // panel's new text.  Hidden, the palette silences every channel.
  std::function<void(bool on)> OnKeyboardModeChanged;
  std::function<void(const QString& text)> OnStatusPanel;

  // The player the palette shows and drives.
  TKeyboardPlayer& Player() { return player_; }

  TVKeyboard* VKeyCode = nullptr;
  TVKeyboard* VKeyboard = nullptr;
  QComboBox* VKCodes = nullptr;
  QSpinBox* Octaves = nullptr;
  QPushButton* AllNoteOff = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* Label7 = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void BuildControls();
  void Insert(const QString& text);
  void ReleaseHeldKeys();
  void FlushPendingReleases();

  QPointer<TNuvoEdit> edit_;
  TKeyboardPlayer player_;
  bool xkbScanCodes_ = false;
  // Releases waiting to see whether a repeat press follows: code → time stamp.
  std::map<int, quint64> pendingReleases_;
  QTimer* releaseTimer_ = nullptr;
};
