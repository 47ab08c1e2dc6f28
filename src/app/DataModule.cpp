#include "app/DataModule.h"

#include "app/Composition.h"
#include "app/Main.h"
#include "scripthost/widgets/ScriptHost.h"
#include "editor/widgets/NuvoEdit.h"
#include "common/Prompt.h"
#include "editor/Settings.h"
#include "music/NoteConverter.h"
#include "midi/DeviceSwitch.h"
#include "midi/MIDI.h"
#include "midi/MIDIInput.h"
#include "midi/MIDIInputSource.h"

#include <QFileInfo>
#include <QGuiApplication>

namespace {

// How long the status bar says that the MIDI keyboard went away or could not
// be opened: long enough to be read after looking up from the keyboard.
constexpr int kMidiInputMessageMs = 15000;

}  // namespace

TDatas::TDatas(TOrlentaMainForm* mainForm, TComposition& parts)
    : QObject(mainForm), main_(mainForm), parts_(&parts) {
  Create();
}

TDatas::TDatas(TOrlentaMainForm* mainForm, TMIDIBackend* midiBackend, TMIDIInputSource* midiInput)
    : QObject(mainForm),
      main_(mainForm),
      ownedParts_(std::make_unique<TComposition>(midiBackend, midiInput)),
      parts_(ownedParts_.get()) {
  Create();
}

void TDatas::Create() {
  setObjectName(QStringLiteral("Datas"));
  UseDevice().OnStatusPanel = [this](const QString& text) { emit MidiPanelChanged(text); };
  ConnectMidiInput();
  AttachScriptHost();
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &TDatas::ApplicationStateChanged);
  noteTypeListener_ =
      Music::TNoteConverter::Shared().AddNoteTypeListener([this](int notation) { emit NotationChanged(notation); });
  // The one point where the window learns of its data module: it wires its
  // menus, palettes and status bar to what is here.
  if (main_) main_->AttachDatas(*this);
}

TDatas::~TDatas() {
  // The keyboard first (the window has normally done so, before the
  // palettes let go of the port); then the port closes while its switch's
  // owner still listens, and the switch forgets the window.
  StopInput();
  MIDI().ClosePort();
  UseDevice().OnCheckedChanged = nullptr;
  UseDevice().OnStatusPanel = nullptr;
  UseDevice().OnApplyToDevice = nullptr;
  Music::TNoteConverter::Shared().RemoveNoteTypeListener(noteTypeListener_);
  // The host outlives this module and its window.
  scriptHost_->SetSeparatorSource({});
  scriptHost_->Attach(nullptr, nullptr);
}

TMIDI& TDatas::MIDI() { return parts_->MIDI(); }
TDeviceSwitch& TDatas::UseDevice() { return parts_->UseDevice(); }
TMIDIInput& TDatas::MidiInput() { return parts_->MidiInput(); }

void TDatas::StopInput() {
  if (inputStopped_) return;
  inputStopped_ = true;
  // Nothing listens any more: the held notes are not played off through the
  // piano, whose palette may be going.
  disconnect(&MidiInput(), nullptr, this, nullptr);
  MidiInput().Close();
}

void TDatas::AttachScriptHost() {
  scriptHost_ = &parts_->ScriptHost();
  scriptHost_->Attach(main_, main_ ? main_->Edit : nullptr);
  scriptHost_->SetSeparatorSource([this] { return main_->Settings().SeparatorChar; });
}

void TDatas::ApplySettings(const TOrlentaSettings& settings) {
  // Read as a byte; a value outside the three notations leaves Italian.
  Music::TNoteConverter::Shared().SetNoteType(settings.NoteTypes & 0xFF);
  ApplyMidiInput(settings.MidiInput, false);
}

void TDatas::ConnectMidiInput() {
  connect(&MidiInput(), &TMIDIInput::NoteOn, this, [this](int note, int) {
    // In the background the port is released and the editor is not the
    // user's: a note played for another program is not written here.
    if (deactivated_) return;
    // A file being opened: the document is not to be written to yet.
    if (main_->Edit->LayingOut()) return;
    emit KeyboardNoteOn(note);
  });
  connect(&MidiInput(), &TMIDIInput::NoteOff, this, [this](int note) { emit KeyboardNoteOff(note); });
  connect(&MidiInput(), &TMIDIInput::Ended, this,
          [this](const QString& message) { emit StatusMessage(message, kMidiInputMessageMs); });
}

void TDatas::ApplyMidiInput(const QString& port, bool chosen) {
  if (inputStopped_) return;
  if (port.isEmpty()) {
    MidiInput().Close();
    return;
  }
  if (MidiInput().IsOpen() && !TMIDIInputSource::FindPort({MidiInput().PortName()}, port).isEmpty()) return;
  const TResult opened = MidiInput().Open(port);
  if (opened) return;
  if (chosen) {
    ShowResult(opened);
  } else {
    emit StatusMessage(opened.message, kMidiInputMessageMs);
  }
}

void TDatas::StoreSettings(TOrlentaSettings& settings) const {
  settings.NoteTypes = Music::TNoteConverter::Shared().NoteType();
}

void TDatas::ApplicationStateChanged(Qt::ApplicationState state) {
  if (state == Qt::ApplicationActive) ApplicationActivate();
  else if (state == Qt::ApplicationInactive || state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended)
    ApplicationDeactivate();
}

void TDatas::ApplicationDeactivate() {
  if (deactivated_) return;
  deactivated_ = true;
  // Released so that the player started next can have the device.
  UseDevice().ApplicationDeactivate();
  const QFileInfo file(main_->Edit->FileName());
  recordedFileTime_ = !main_->Edit->FileName().isEmpty() && file.isFile() ? file.lastModified() : QDateTime();
}

void TDatas::ApplicationActivate() {
  if (!deactivated_) return;
  deactivated_ = false;
  ShowResult(UseDevice().ApplicationActivate());
  const QString path = main_->Edit->FileName();
  if (path.isEmpty()) return;
  const QFileInfo file(path);
  if (!file.isFile() || !recordedFileTime_.isValid() || file.lastModified() == recordedFileTime_) return;
  // Ask once per change: the next question needs another change in the background.
  recordedFileTime_ = file.lastModified();
  if (AskYesNo(QStringLiteral("ファイルのタイムスタンプが変更されました。\r\nロードしなおしますか？"),
               TPromptKind::Confirmation, true)) {
    const TDocResult loaded = main_->Edit->LoadFromFile(path);
    if (!loaded.Ok() && !loaded.message.isEmpty()) InformBox(loaded.message, TPromptKind::Error);
  }
}

void TDatas::Closing() {
  // Switching off cannot fail; the menu item follows the switch.
  if (UseDevice().Checked()) ShowResult(UseDevice().UseDeviceClick());
}
