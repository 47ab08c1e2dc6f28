#include "app/DataModule.h"

#include "platform/HelpViewer.h"
#include "app/Main.h"
#include "scripthost/widgets/ScriptHost.h"
#include "commands/CommandIds.h"
#include "palettes/PalettePages.h"
#include "midi/widgets/MidiCommands.h"
#include "scripthost/widgets/ScriptCommands.h"
#include "editor/widgets/NuvoEdit.h"
#include "common/Prompt.h"
#include "editor/Settings.h"
#include "editor/widgets/StatusPanels.h"
#include "music/NoteConverter.h"
#include "midi/DeviceSwitch.h"
#include "midi/AlsaSeqInput.h"
#include "midi/MIDI.h"
#include "midi/MIDIInput.h"
#include "midi/MIDIInputSource.h"
#include "midi/SystemBackend.h"
#include "midi/widgets/MIDIDevPiano.h"
#include "palettes/PianoPage.h"

#include <QAction>

#include <QFileInfo>
#include <QGuiApplication>

namespace {

// How long the status bar says that the MIDI keyboard went away or could not
// be opened: long enough to be read after looking up from the keyboard.
constexpr int kMidiInputMessageMs = 15000;

}  // namespace

TDatas::TDatas(TOrlentaMainForm* mainForm, TMIDIBackend* midiBackend, TMIDIInputSource* midiInput)
    : QObject(mainForm), main_(mainForm) {
  setObjectName(QStringLiteral("Datas"));
  if (!midiBackend) {
    ownedBackend_ = std::make_unique<TSystemBackend>();
    midiBackend = ownedBackend_.get();
  }
  midi_ = std::make_unique<TMIDI>(midiBackend);
  useDevice_ = std::make_unique<TDeviceSwitch>(*midi_);
  useDevice_->OnStatusPanel = [this](const QString& text) {
    main_->StatusBar->SetPanelText(TStatusPanels::Midi, text);
  };
  TMidiCommands::AttachDevice(main_->Commands(), *useDevice_, this, [this] { UseDeviceClick(); });
  main_->Palettes().AttachPort(*midi_, *useDevice_);
  TMidiCommands::AttachViewers(main_->Commands(), *midi_, *main_->Edit, main_, this);
  if (!midiInput) {
    ownedInputSource_ = std::make_unique<TAlsaSeqInput>();
    midiInput = ownedInputSource_.get();
  }
  midiInput_ = std::make_unique<TMIDIInput>(midiInput);
  ConnectMidiInput();
  CreateScriptHost();
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &TDatas::ApplicationStateChanged);
  noteTypeListener_ =
      Music::TNoteConverter::Shared().AddNoteTypeListener([this](int notation) { NoteTypeChanged(notation); });
}

TDatas::~TDatas() {
  // The keyboard's held notes are released through the piano and the port.
  midiInput_.reset();
  // The palettes send their last note-offs through the port: they go first.
  if (main_) main_->Palettes().DetachPort();
  if (midi_) midi_->ClosePort();
  Music::TNoteConverter::Shared().RemoveNoteTypeListener(noteTypeListener_);
}

void TDatas::CreateScriptHost() {
  scriptHost_ = new TScriptHost(main_, main_->Edit, nullptr, this);
  scriptHost_->SetSeparatorSource([this] { return main_->Settings().SeparatorChar; });
  TScriptCommands::AttachHost(main_->Commands(), *scriptHost_, main_, this,
                              [this](int topic) { THelpViewer::ShowTopic(main_, topic); });
}

void TDatas::ApplySettings(const TOrlentaSettings& settings) {
  // Read as a byte; a value outside the three notations leaves Italian.
  Music::TNoteConverter::Shared().SetNoteType(settings.NoteTypes & 0xFF);
  ApplyMidiInput(settings.MidiInput, false);
}

TMIDIVote* TDatas::Piano() const {
  TPianoPage* page = main_->Palettes().Find<TPianoPage>();
  return page ? page->Piano() : nullptr;
}

void TDatas::ConnectMidiInput() {
  connect(midiInput_.get(), &TMIDIInput::NoteOn, this, [this](int note, int) {
    // In the background the port is released and the editor is not the
    // user's: a note played for another program is not written here.
    if (deactivated_) return;
    // A file being opened: the document is not to be written to yet.
    if (main_->Edit->LayingOut()) return;
    if (TMIDIVote* piano = Piano()) piano->MidiNoteOn(note);
  });
  connect(midiInput_.get(), &TMIDIInput::NoteOff, this, [this](int note) {
    if (TMIDIVote* piano = Piano()) piano->MidiNoteOff(note);
  });
  connect(midiInput_.get(), &TMIDIInput::Ended, this,
          [this](const QString& message) { main_->StatusBar->showMessage(message, kMidiInputMessageMs); });
}

void TDatas::ApplyMidiInput(const QString& port, bool chosen) {
  if (port.isEmpty()) {
    midiInput_->Close();
    return;
  }
  if (midiInput_->IsOpen() && !TMIDIInputSource::FindPort({midiInput_->PortName()}, port).isEmpty()) return;
  QString error;
  if (midiInput_->Open(port, &error)) return;
  if (chosen) {
    InformBox(error, TPromptKind::Error);
  } else {
    main_->StatusBar->showMessage(error, kMidiInputMessageMs);
  }
}

void TDatas::StoreSettings(TOrlentaSettings& settings) const {
  settings.NoteTypes = Music::TNoteConverter::Shared().NoteType();
}

void TDatas::NoteTypeChanged(int notation) {
  if (QAction* item = main_->MenuItem(CommandId::NoteTypeItem(notation))) item->setChecked(true);
  main_->StatusBar->SetPanelText(TStatusPanels::Notation,
                                 QString::fromLatin1(Music::NotationMenuNames[notation].data(),
                                                     Music::NotationMenuNames[notation].size()));
}

void TDatas::ApplicationStateChanged(Qt::ApplicationState state) {
  if (state == Qt::ApplicationActive) ApplicationActivate();
  else if (state == Qt::ApplicationInactive || state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended)
    ApplicationDeactivate();
}

void TDatas::UseDeviceClick() {
  // The check mark follows the device, not the click.
  TMidiCommands::UseDeviceClick(main_->Commands(), *useDevice_);
}

void TDatas::ApplicationDeactivate() {
  if (deactivated_) return;
  deactivated_ = true;
  // Released so that the player started next can have the device.
  useDevice_->ApplicationDeactivate();
  const QFileInfo file(main_->Edit->FileName());
  recordedFileTime_ = !main_->Edit->FileName().isEmpty() && file.isFile() ? file.lastModified() : QDateTime();
}

void TDatas::ApplicationActivate() {
  if (!deactivated_) return;
  deactivated_ = false;
  useDevice_->ApplicationActivate();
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
  if (useDevice_->Checked()) UseDeviceClick();
}
