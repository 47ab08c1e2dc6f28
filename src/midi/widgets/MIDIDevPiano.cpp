#include "midi/widgets/MIDIDevPiano.h"

#include "common/Codec.h"
#include "midi/widgets/KeyMaps.h"
#include "midi/widgets/KeyTranslator.h"
#include "midi/MIDI.h"
#include "music/MusicTables.h"
#include "music/NoteConverter.h"
#include "editor/widgets/NuvoEdit.h"
#include "midi/widgets/PaletteHint.h"
#include "midi/widgets/VKeyboard.h"

#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

namespace {

constexpr int kKeysPerThird = 12;
constexpr int kMiddleC = 60;
// The chord keyboard plays on channel 0, and on 1 too with the tone bank.
const std::vector<uint8_t> kToneBankChannels = {0, 1};

void SetUpKeyboard(TVKeyboard* keyboard, uint8_t keyCount) {
  keyboard->SetKeyCount(keyCount);
  keyboard->WhiteKey().Assign(TKey(QColor(255, 255, 255), 60, 15));
  keyboard->BlackKey().Assign(TKey(QColor(128, 128, 128), 40, 9));
  keyboard->SetTopMargin(0);
  keyboard->SetLeftMargin(0);
}

}  // namespace

TMIDIVote::TMIDIVote(TNuvoEdit* edit, TMIDI* midi, QWidget* parent) : QFrame(parent), edit_(edit), midi_(midi) {
  setObjectName(QStringLiteral("MIDIVote"));
  xkbScanCodes_ = TKeyTranslator::PlatformHasXkbKeycodes();
  ShiftDown = [] { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier); };
  BuildControls();
  InitChordList();
  releaseTimer_ = new QTimer(this);
  releaseTimer_->setSingleShot(true);
  releaseTimer_->setInterval(RepeatWindowMs);
  connect(releaseTimer_, &QTimer::timeout, this, [this] { FlushPendingReleases(); });
  // A key released while the editor has lost the focus never reaches us;
  // letting go of held keys then keeps notes from sounding on forever.
  if (edit_) edit_->installEventFilter(this);
}

void TMIDIVote::BuildControls() {
  VKeyCode = new TVKeyboard(this);
  VKeyCode->setObjectName(QStringLiteral("VKeyCode"));
  SetUpKeyboard(VKeyCode, 12);
  VKeyCode->setFixedSize(107, 62);
  VKeyCode->setToolTip(PaletteHint::Tip(QStringLiteral(
      "コード音をそう入します、\rShiftを押ながら鍵盤を押すことで、エディタにそう入します。\r"
      "キーボードそう入モードでは、エディタにフォーカスがある場合のみ、\rキーボードでそう入できます。|コード音を鍵盤でそう入")));

  VKeyboard = new TVKeyboard(this);
  VKeyboard->setObjectName(QStringLiteral("VKeyboard"));
  SetUpKeyboard(VKeyboard, KeyMaps::NoteKeyCount);
  VKeyboard->setFixedSize(317, 62);
  VKeyboard->setToolTip(PaletteHint::Tip(QStringLiteral(
      "単純音をそう入します、\rShiftを押ながら鍵盤を押すことで、エディタにそう入します。\r"
      "キーボードそう入モードでは、エディタにフォーカスがある場合のみ、\rキーボードでそう入できます。|単純音を鍵盤でそう入")));

  VKCodes = new QComboBox(this);
  VKCodes->setObjectName(QStringLiteral("VKCodes"));
  VKCodes->setEditable(false);
  VKCodes->setMinimumWidth(160);
  VKCodes->setToolTip(PaletteHint::Tip(QStringLiteral(
      "そう入・試聴するコードの種類を設定します、\rキーボードそう入モードでは、キーボードAlt+Ctrlキーと上か下のキーを押すことで、\r"
      "使用楽器を変更することができます。|そう入コードを変更")));

  Octaves = new QSpinBox(this);
  Octaves->setObjectName(QStringLiteral("Octaves"));
  Octaves->setRange(0, 8);
  Octaves->setValue(4);
  Octaves->setToolTip(PaletteHint::Tip(QStringLiteral(
      "試聴に使用するオクターブ番号を設定します、\rキーボードそう入モードでは、キーボードCtrlキーと上か下のキーを押すことで、\r"
      "使用楽器を変更することができます。|鍵盤や譜面で試聴するオクターブ変更")));

  AllNoteOff = new QPushButton(QStringLiteral("全音停止"), this);
  AllNoteOff->setObjectName(QStringLiteral("AllNoteOff"));
  AllNoteOff->setToolTip(PaletteHint::Tip(QStringLiteral(
      "全ての音を停止します。\rタブを移動すると、自動的にに全ての音が停止されます。|全音を停止")));

  Label6 = new QLabel(QStringLiteral("&Code"), this);
  Label6->setObjectName(QStringLiteral("Label6"));
  Label6->setBuddy(VKCodes);
  Label7 = new QLabel(QStringLiteral("&Octave"), this);
  Label7->setObjectName(QStringLiteral("Label7"));
  Label7->setBuddy(Octaves);

  auto* keys = new QHBoxLayout;
  keys->setContentsMargins(0, 0, 0, 0);
  keys->setSpacing(3);
  keys->addWidget(VKeyCode);
  keys->addWidget(VKeyboard);
  keys->addStretch(1);

  auto* controls = new QHBoxLayout;
  controls->setContentsMargins(0, 0, 0, 0);
  controls->setSpacing(4);
  controls->addWidget(Label6);
  controls->addWidget(VKCodes);
  controls->addSpacing(6);
  controls->addWidget(Label7);
  controls->addWidget(Octaves);
  controls->addSpacing(6);
  controls->addWidget(AllNoteOff);
  controls->addStretch(1);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(5, 2, 2, 2);
  column->setSpacing(3);
  column->addLayout(keys);
  column->addLayout(controls);
  column->addStretch(1);

  VKeyboard->OnKeyCapture = [this](uint8_t k, QPoint, QObject*, Qt::MouseButton, Qt::KeyboardModifiers) {
    VKeyboardKeyCapture(k);
  };
  VKeyboard->OnKeyReleace = [this](uint8_t k, QPoint, QObject*, Qt::MouseButton, Qt::KeyboardModifiers) {
    VKeyboardKeyReleace(k);
  };
  VKeyCode->OnKeyCapture = [this](uint8_t k, QPoint, QObject*, Qt::MouseButton, Qt::KeyboardModifiers) {
    VKeyCodeKeyCapture(k);
  };
  VKeyCode->OnKeyReleace = [this](uint8_t k, QPoint, QObject*, Qt::MouseButton, Qt::KeyboardModifiers) {
    VKeyCodeKeyReleace(k);
  };
  connect(AllNoteOff, &QPushButton::clicked, this, [this] { AllNoteOffClick(); });
}

void TMIDIVote::InitChordList() {
  VKCodes->clear();
  for (std::string_view name : Music::ChordNames) VKCodes->addItem(Cp932::FromBytes(std::string(name)));
  VKCodes->setCurrentIndex(0);
  keyboardThird_ = 1;
}

// --- sounding ---

bool TMIDIVote::ToneBankOn() const { return UseToneBank && UseToneBank(); }

TNoteArray TMIDIVote::NoteKeyNotes(int keyId) const {
  // Kept in a byte like every note number; above 127 it is simply not sounded.
  return {static_cast<uint8_t>(keyId + kKeysPerThird * Octaves->value())};
}

TNoteArray TMIDIVote::ChordKeyNotes(int keyId) const {
  const int type = std::clamp(VKCodes->currentIndex(), 0, Music::ChordTypeCount - 1);
  TNoteArray notes;
  // All five slots: the ninth of the five-tone chords belongs to the chord.
  for (uint8_t tone : Music::ChordTones[type]) notes.push_back(static_cast<uint8_t>(keyId + kMiddleC + tone));
  return notes;
}

void TMIDIVote::Sound(TSounding& slot, const TNoteArray& notes) {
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

void TMIDIVote::Silence(TSounding& slot, const TNoteArray& fallback) {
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

// --- inserting ---

QString TMIDIVote::RelativeMarks(int third) {
  const int from = keyboardThird_;
  keyboardThird_ = third;
  // ">" lowers and "<" raises the octave, so the text follows the keyboard.
  if (third < from) return QString(from - third, u'>');
  return QString(third - from, u'<');
}

void TMIDIVote::Insert(const QString& text) {
  if (!edit_) return;
  edit_->ReplaceSelection(text, true);
  if (edit_->isEnabled() && edit_->isVisible() && edit_->focusPolicy() != Qt::NoFocus) edit_->setFocus();
}

QString TMIDIVote::ChordText(int keyId) const {
  const int type = std::clamp(VKCodes->currentIndex(), 0, Music::ChordTypeCount - 1);
  std::string text = "'";
  text += Music::ChordRoots[keyId % Music::PitchClassCount];
  text += Music::ChordSymbols[type];
  text += "'";
  return Cp932::FromBytes(text);
}

// --- handlers ---

void TMIDIVote::VKeyboardKeyCapture(uint8_t keyId) {
  if (keyId >= noteSounding_.size()) return;
  Sound(noteSounding_[keyId], NoteKeyNotes(keyId));
  if (ShiftDown && ShiftDown()) Insert(TakeNoteText(keyId));
}

QString TMIDIVote::TakeNoteText(int keyId) {
  // Rounded down, so the keys below the keyboard are in thirds -1, -2, …
  const int third = keyId >= 0 ? keyId / kKeysPerThird : -((kKeysPerThird - 1 - keyId) / kKeysPerThird);
  const int pitchClass = keyId - third * kKeysPerThird;
  const int notation = Music::TNoteConverter::Shared().NoteType();
  QString text = RelativeMarks(third);
  text += Cp932::FromBytes(std::string(Music::NoteNames[notation][pitchClass]));
  return text;
}

void TMIDIVote::VKeyboardKeyReleace(uint8_t keyId) {
  if (keyId >= noteSounding_.size()) return;
  Silence(noteSounding_[keyId], NoteKeyNotes(keyId));
}

void TMIDIVote::VKeyCodeKeyCapture(uint8_t keyId) {
  if (keyId >= chordSounding_.size()) return;
  Sound(chordSounding_[keyId], ChordKeyNotes(keyId));
  if (ShiftDown && ShiftDown()) Insert(ChordText(keyId));
}

void TMIDIVote::VKeyCodeKeyReleace(uint8_t keyId) {
  if (keyId >= chordSounding_.size()) return;
  Silence(chordSounding_[keyId], ChordKeyNotes(keyId));
}

void TMIDIVote::MidiNoteOn(int note) {
  if (note < 0 || note >= static_cast<int>(midiSounding_.size())) return;
  Sound(midiSounding_[size_t(note)], {static_cast<uint8_t>(note)});
  if (keyboardMode_) Insert(TakeNoteText(note - kKeysPerThird * Octaves->value()));
}

void TMIDIVote::MidiNoteOff(int note) {
  if (note < 0 || note >= static_cast<int>(midiSounding_.size())) return;
  Silence(midiSounding_[size_t(note)], {static_cast<uint8_t>(note)});
}

void TMIDIVote::AllNoteOffClick() {
  if (midi_) midi_->AllNotesOffAll();
}

// --- keyboard insertion mode ---

QString TMIDIVote::StatusText(bool keyboardMode) {
  return keyboardMode ? QStringLiteral("鍵盤モード") : QStringLiteral("Orlenta");
}

void TMIDIVote::SetKeymap(int keymap) {
  const int index = KeyMaps::KeymapIndex(keymap);
  if (index == keymap_) return;
  // Held keys are released through the map that pressed them.
  ReleaseHeldKeys();
  keymap_ = index;
}

void TMIDIVote::SetKeyboardMode(bool on) {
  if (on == keyboardMode_) return;
  if (!on) ReleaseHeldKeys();
  keyboardMode_ = on;
  if (OnKeyboardModeChanged) OnKeyboardModeChanged(on);
  if (OnStatusPanel) OnStatusPanel(StatusText(on));
}

void TMIDIVote::KeyboardModeClick() {
  const bool on = !keyboardMode_;
  // Playing needs the device: open it first (with its test tone).
  if (on && DeviceInUse && UseDeviceClick && !DeviceInUse()) UseDeviceClick();
  SetKeyboardMode(on);
}

bool TMIDIVote::EditKeyPress(QKeyEvent*) { return keyboardMode_; }

bool TMIDIVote::StepKey(QKeyEvent* event) {
  if (!keyboardMode_ || !event) return false;
  if (event->key() != Qt::Key_Up && event->key() != Qt::Key_Down) return false;
  const bool up = event->key() == Qt::Key_Up;
  const Qt::KeyboardModifiers shift =
      event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  // Like the controls' own arrow keys: Up raises the octave and picks the
  // entry above in a list.
  const int listStep = up ? -1 : 1;
  if (shift == Qt::ControlModifier) {
    Octaves->stepBy(up ? 1 : -1);
  } else if (shift == (Qt::AltModifier | Qt::ControlModifier)) {
    VKCodes->setCurrentIndex(std::clamp(VKCodes->currentIndex() + listStep, 0, VKCodes->count() - 1));
  } else if (shift == (Qt::ShiftModifier | Qt::ControlModifier)) {
    if (StepInstrument) StepInstrument(listStep);
  } else if (shift == Qt::AltModifier) {
    if (StepToneBankInstrument) StepToneBankInstrument(listStep);
  } else {
    return false;
  }
  return true;
}

void TMIDIVote::KeyDown(QKeyEvent* event) {
  if (!keyboardMode_ || !event) return;
  // Stepping repeats while the arrow is held, as in the controls themselves.
  if (StepKey(event) || event->isAutoRepeat()) return;
  const int code = TKeyTranslator::VirtualKey(*event, keymap_, xkbScanCodes_);
  if (!code) return;
  const auto pending = pendingReleases_.find(code);
  if (pending != pendingReleases_.end()) {
    // Synthetic events may carry no time stamp at all; those are never repeats.
    const bool repeat = event->timestamp() != 0 && event->timestamp() == pending->second;
    pendingReleases_.erase(pending);
    // The key never went up: keep the note sounding.
    if (repeat) return;
    KeyUpCode(code);
  }
  KeyDownCode(code);
}

void TMIDIVote::KeyUp(QKeyEvent* event) {
  if (!keyboardMode_ || !event || event->isAutoRepeat()) return;
  const int code = TKeyTranslator::VirtualKey(*event, keymap_, xkbScanCodes_);
  if (!code) return;
  pendingReleases_[code] = event->timestamp();
  releaseTimer_->start();
}

void TMIDIVote::FlushPendingReleases() {
  releaseTimer_->stop();
  const std::map<int, quint64> pending = std::move(pendingReleases_);
  pendingReleases_.clear();
  for (const auto& [code, timestamp] : pending) KeyUpCode(code);
}

void TMIDIVote::KeyDownCode(int virtualKey) {
  bool mapped = false;
  for (int i = 0; i < KeyMaps::ChordKeyCount; ++i) {
    if (KeyMaps::ChordKeys[i] == virtualKey) {
      mapped = true;
      VKeyCode->PressKey(i);
    }
  }
  const auto& noteKeys = KeyMaps::NoteKeys[keymap_];
  for (int i = 0; i < KeyMaps::NoteKeyCount; ++i) {
    if (noteKeys[i] == virtualKey) {
      mapped = true;
      VKeyboard->PressKey(i);
    }
  }
  if (mapped) heldCodes_.insert(virtualKey);
}

void TMIDIVote::KeyUpCode(int virtualKey) {
  heldCodes_.erase(virtualKey);
  for (int i = 0; i < KeyMaps::ChordKeyCount; ++i) {
    if (KeyMaps::ChordKeys[i] == virtualKey) VKeyCode->ReleaseKey(i);
  }
  const auto& noteKeys = KeyMaps::NoteKeys[keymap_];
  for (int i = 0; i < KeyMaps::NoteKeyCount; ++i) {
    if (noteKeys[i] == virtualKey) VKeyboard->ReleaseKey(i);
  }
}

void TMIDIVote::ReleaseHeldKeys() {
  FlushPendingReleases();
  const std::set<int> held = std::move(heldCodes_);
  heldCodes_.clear();
  for (int code : held) KeyUpCode(code);
}

void TMIDIVote::hideEvent(QHideEvent* event) {
  // Leaving the palette's page (or hiding the window) must not leave notes
  // sounding that nothing on screen can stop any more.
  AllNoteOffClick();
  QFrame::hideEvent(event);
}

bool TMIDIVote::TypesControlCharacter(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      break;
    default:
      return false;
  }
  // Alt and the Windows key make commands, not characters; exactly
  // Shift+Ctrl is the editor's own shortcut range.
  const Qt::KeyboardModifiers shift =
      event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  return !(shift & (Qt::AltModifier | Qt::MetaModifier)) && shift != (Qt::ShiftModifier | Qt::ControlModifier);
}

bool TMIDIVote::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_) {
    if (event->type() == QEvent::FocusOut) ReleaseHeldKeys();
    // Enter, Backspace and Tab type a character too, a control character the
    // editor would act on; in the mode they play like every other typed key
    // and never reach the editor.  (Printable keys are refused through the
    // editor's key-press hook; these never get there.)
    if (event->type() == QEvent::KeyPress && keyboardMode_) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (TypesControlCharacter(*key)) {
        KeyDown(key);
        return true;
      }
    }
  }
  return QFrame::eventFilter(watched, event);
}
