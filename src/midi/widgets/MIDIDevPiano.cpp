#include "midi/widgets/MIDIDevPiano.h"

#include "common/Codec.h"
#include "midi/KeyMaps.h"
#include "midi/widgets/KeyTranslator.h"
#include "midi/MIDI.h"
#include "music/MusicTables.h"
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

void SetUpKeyboard(TVKeyboard* keyboard, uint8_t keyCount) {
  keyboard->SetKeyCount(keyCount);
  keyboard->WhiteKey().Assign(TKey(QColor(255, 255, 255), 60, 15));
  keyboard->BlackKey().Assign(TKey(QColor(128, 128, 128), 40, 9));
  keyboard->SetTopMargin(0);
  keyboard->SetLeftMargin(0);
}

}  // namespace

TMIDIVote::TMIDIVote(TNuvoEdit* edit, TMIDI* midi, QWidget* parent) : QFrame(parent), edit_(edit), player_(midi) {
  setObjectName(QStringLiteral("MIDIVote"));
  player_.UseToneBank = [this] { return UseToneBank && UseToneBank(); };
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

  // The keyboards show the player's keys; the boxes set what its keys play.
  using TKeys = TKeyboardPlayer::TKeys;
  VKeyboard->ShowState([this](int keyId) { return player_.IsPressed(TKeys::Note, keyId); });
  VKeyCode->ShowState([this](int keyId) { return player_.IsPressed(TKeys::Chord, keyId); });
  player_.OnKeyChanged = [this](TKeys keys, int keyId, bool) {
    (keys == TKeys::Note ? VKeyboard : VKeyCode)->ShowKey(keyId);
  };
  player_.SetOctave(Octaves->value());
  connect(Octaves, &QSpinBox::valueChanged, this, [this](int octave) { player_.SetOctave(octave); });
  connect(VKCodes, &QComboBox::currentIndexChanged, this, [this](int type) { player_.SetChordType(type); });
}

void TMIDIVote::InitChordList() {
  VKCodes->clear();
  for (std::string_view name : Music::ChordNames) VKCodes->addItem(Cp932::FromBytes(std::string(name)));
  VKCodes->setCurrentIndex(0);
  player_.ResetKeyboardThird();
}

// --- what the keys mean ---

TNoteArray TMIDIVote::NoteKeyNotes(int keyId) const { return player_.NoteKeyNotes(keyId); }

TNoteArray TMIDIVote::ChordKeyNotes(int keyId) const { return player_.ChordKeyNotes(keyId); }

QString TMIDIVote::ChordText(int keyId) const { return player_.ChordText(keyId); }

QString TMIDIVote::TakeNoteText(int keyId) { return player_.TakeNoteText(keyId); }

// --- inserting ---

void TMIDIVote::Insert(const QString& text) {
  // The player returns nothing when the key writes nothing.
  if (!edit_ || text.isEmpty()) return;
  edit_->ReplaceSelection(text, true);
  if (edit_->isEnabled() && edit_->isVisible() && edit_->focusPolicy() != Qt::NoFocus) edit_->setFocus();
}

// --- handlers ---

// The clicks on the on-screen keys (Shift+click writes), and the notes of a
// MIDI keyboard: each is one call into the player.
void TMIDIVote::VKeyboardKeyCapture(uint8_t keyId) {
  Insert(player_.Press(TKeyboardPlayer::TKeys::Note, keyId, ShiftDown && ShiftDown()));
}

void TMIDIVote::VKeyboardKeyReleace(uint8_t keyId) { player_.Release(TKeyboardPlayer::TKeys::Note, keyId); }

void TMIDIVote::VKeyCodeKeyCapture(uint8_t keyId) {
  Insert(player_.Press(TKeyboardPlayer::TKeys::Chord, keyId, ShiftDown && ShiftDown()));
}

void TMIDIVote::VKeyCodeKeyReleace(uint8_t keyId) { player_.Release(TKeyboardPlayer::TKeys::Chord, keyId); }

void TMIDIVote::MidiNoteOn(int note) { Insert(player_.MidiNoteOn(note)); }

void TMIDIVote::MidiNoteOff(int note) { player_.MidiNoteOff(note); }

void TMIDIVote::AllNoteOffClick() { player_.AllNotesOff(); }

// --- keyboard insertion mode ---

QString TMIDIVote::StatusText(bool keyboardMode) {
  return keyboardMode ? QStringLiteral("鍵盤モード") : QStringLiteral("Orlenta");
}

void TMIDIVote::SetKeymap(int keymap) {
  if (KeyMaps::KeymapIndex(keymap) == player_.Keymap()) return;
  // Held keys are released through the map that pressed them, pending
  // releases too.
  ReleaseHeldKeys();
  player_.SetKeymap(keymap);
}

void TMIDIVote::SetKeyboardMode(bool on) {
  if (on == player_.KeyboardMode()) return;
  if (!on) ReleaseHeldKeys();
  player_.SetKeyboardMode(on);
  if (OnKeyboardModeChanged) OnKeyboardModeChanged(on);
  if (OnStatusPanel) OnStatusPanel(StatusText(on));
}

void TMIDIVote::KeyboardModeClick() {
  const bool on = !player_.KeyboardMode();
  // Playing needs the device: open it first (with its test tone).
  if (on && DeviceInUse && UseDeviceClick && !DeviceInUse()) UseDeviceClick();
  SetKeyboardMode(on);
}

bool TMIDIVote::EditKeyPress(QKeyEvent*) { return player_.KeyboardMode(); }

bool TMIDIVote::StepKey(QKeyEvent* event) {
  if (!player_.KeyboardMode() || !event) return false;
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
  if (!player_.KeyboardMode() || !event) return;
  // Stepping repeats while the arrow is held, as in the controls themselves.
  if (StepKey(event) || event->isAutoRepeat()) return;
  const int code = TKeyTranslator::VirtualKey(*event, player_.Keymap(), xkbScanCodes_);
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
  if (!player_.KeyboardMode() || !event || event->isAutoRepeat()) return;
  const int code = TKeyTranslator::VirtualKey(*event, player_.Keymap(), xkbScanCodes_);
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

void TMIDIVote::KeyDownCode(int virtualKey) { Insert(player_.KeyDown(virtualKey, ShiftDown && ShiftDown())); }

void TMIDIVote::KeyUpCode(int virtualKey) { player_.KeyUp(virtualKey); }

void TMIDIVote::ReleaseHeldKeys() {
  FlushPendingReleases();
  player_.ReleaseHeldKeys();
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
    if (event->type() == QEvent::KeyPress && player_.KeyboardMode()) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (TypesControlCharacter(*key)) {
        KeyDown(key);
        return true;
      }
    }
  }
  return QFrame::eventFilter(watched, event);
}
