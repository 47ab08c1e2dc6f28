#include "app/Main.h"

#include "common/AppDir.h"
#include "common/Codec.h"
#include "midi/DeviceSwitch.h"
#include "editor/widgets/Coloring.h"
#include "editor/widgets/EditorLook.h"
#include "midi/MIDIInput.h"
#include "midi/MIDIInputSource.h"
#include "midi/SystemBackend.h"
#include "app/DataModule.h"
#include "app/Recovery.h"
#include "platform/EndSignals.h"
#include "platform/ComboAccessible.h"
#include "platform/DirInfo.h"
#include "common/FileIO.h"
#include "platform/HelpViewer.h"
#include "platform/Fonts.h"
#include "app/DocumentStatus.h"
#include "app/MenuLayout.h"
#include "palettes/PalettePages.h"
#include "palettes/PianoPage.h"
#include "midi/widgets/MIDIDevPiano.h"
#include "palettes/SoundPage.h"
#include "commands/CommandIds.h"
#include "dialogs/DialogCommands.h"
#include "midi/widgets/MidiCommands.h"
#include "scripthost/widgets/ScriptCommands.h"
#include "zelmo/ZelmoCommands.h"
#include "music/NoteConverter.h"
#include "editor/widgets/NuvoEdit.h"
#include "common/Prompt.h"
#include "dialogs/SplashScreen.h"
#include "editor/widgets/StatusPanels.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <pwd.h>
#include <unistd.h>

namespace {

// The user's log-on name: USER, else LOGNAME, else the password database's
// entry of the process's user (desktop sessions and cron may set neither).
QString LogOnName() {
  for (const char* variable : {"USER", "LOGNAME"}) {
    const QString name = qEnvironmentVariable(variable);
    if (!name.isEmpty()) return name;
  }
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_name) return QString::fromLocal8Bit(entry->pw_name);
  return {};
}

}  // namespace

// ===========================================================================
// Creation

TOrlentaMainForm::TOrlentaMainForm(const QStringList& arguments, QWidget* parent, TDocument* document)
    : QMainWindow(parent), commands_(this), arguments_(arguments) {
  setObjectName(QStringLiteral("OrlentaMainForm"));
  // Combo boxes are announced by their names, not by the texts they hold;
  // in place before any box is asked for its interface.
  InstallComboAccessible();
  // 1. The splash window stays up until the first show has finished.
  if (!qEnvironmentVariableIsSet("ORLENTA_TESTING")) splash_ = new TOrlentaOpening(this);
  setWindowTitle(QStringLiteral("Orlenta"));
  setFont(JapaneseFont(UiFontName(), 12));
  resize(686, 447);
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  // 2. Files dropped from the desktop open as the document.
  setAcceptDrops(true);
  // 4. AppDir.
  appDir_ = ::AppDir();

  Edit = new TNuvoEdit(this, document);
  Edit->setObjectName(QStringLiteral("Edit"));
  StatusBar = new TStatusPanels(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  setStatusBar(StatusBar);
  InstallCommands();
  // 6. The palette pages under the editor.
  CreatePalettes();
  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->setObjectName(QStringLiteral("EditorSplitter"));
  splitter->addWidget(Edit);
  splitter->addWidget(EditorPallete);
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 0);
  splitter->setCollapsible(0, false);
  splitter->setCollapsible(1, false);
  splitter->setSizes({300, 140});
  setCentralWidget(splitter);
  status_ = new TDocumentStatus(Edit, StatusBar, LastTimeLabel, this);
  files_->AcceptDropsOn(Edit);
  // Off until the settings say otherwise at the first show.
  coloring_ = new TColoring(Edit);
  coloring_->SetEnabled(false);
  AttachSettingsDialog();
}

void TOrlentaMainForm::AttachSettingsDialog() {
  TENVContext context;
  context.Window = this;
  context.Settings = &settings_;
  context.Edit = Edit;
  context.Coloring = coloring_;
  context.UseDevice = commands_.Action(CommandId::UseDevice);
  context.DeviceEntries = [this] {
    // Without the data module there is no port: the built-in synthesizer only.
    TDatas* datas = Datas();
    return datas ? OutputDeviceEntries(datas->MIDI().Backend()) : QStringList();
  };
  context.InputAvailable = [this] {
    TDatas* datas = Datas();
    return datas && datas->MidiInput().Available();
  };
  context.InputPorts = [this] {
    TDatas* datas = Datas();
    return datas ? datas->MidiInput().Ports() : QStringList();
  };
  context.FindInputPort = [](const QStringList& ports, const QString& saved) {
    return TMIDIInputSource::FindPort(ports, saved);
  };
  context.ApplyInput = [this](const QString& port, bool chosen) {
    if (TDatas* datas = Datas()) datas->ApplyMidiInput(port, chosen);
  };
  context.ZelmoCostom = [this] { return ZelmoCostom.Items(); };
  context.SetZelmoCostom = [this](const QStringList& items) { ZelmoCostom.Assign(items); };
  context.Players = [this] { return Players.Items(); };
  context.SetPlayers = [this](const QStringList& items) { Players.Assign(items); };
  context.Applied = [this] { palettes_->SettingsLoaded(); };
  TENVSettings::UseZelmo(context);
  TDialogCommands::AttachSettings(commands_, context);
}

void TOrlentaMainForm::InstallCommands() {
  // The menus first (empty), so the units can connect to them; then each
  // area's commands; then the layout puts every item in its place.
  MenuLayout::CreateMenus(commands_, *this);
  files_ = new TFileCommands(*this, commands_);
  files_->Install();
  edits_ = new TEditCommands(*this, commands_);
  edits_->Install();
  TZelmoContext zelmo;
  zelmo.Edit = Edit;
  zelmo.Settings = &settings_;
  zelmo.ZelmoCostom = &ZelmoCostom;
  zelmo.Players = &Players;
  zelmo.LastTimeLabel = [this] { return LastTimeLabel; };
  zelmo.Deactivate = [this] {
    if (TDatas* datas = Datas()) datas->ApplicationDeactivate();
  };
  zelmo_ = new TZelmoCommands(commands_, std::move(zelmo), this);
  zelmo_->Install();
  TMidiCommands::Install(commands_);
  TScriptCommands::Install(commands_);
  TDialogCommands::Install(commands_);
  for (const QString& id : MenuLayout::PlaceItems(commands_, *this))
    qWarning("The menu layout lists %s, which no command unit creates", qPrintable(id));
  LastTimeLabel = MenuLayout::BuildToolBar(commands_, *this);
  zelmo_->Attach(MenuLayout::BuildPopupMenu(commands_, *this, Edit));
}

TOrlentaMainForm::~TOrlentaMainForm() {
  // The data module goes first, while the palettes and menus it touches
  // exist: the keyboard stops, the palettes send their last note-offs
  // through the port, then the port closes.
  if (datas_) {
    datas_->StopInput();
    palettes_->DetachPort();
    delete datas_.data();
  }
}

TDatas* TOrlentaMainForm::Datas() const { return datas_.data(); }

void TOrlentaMainForm::AttachDatas(TDatas& datas) {
  datas_ = &datas;
  TDeviceSwitch& device = datas.UseDevice();
  // The check mark follows the device, not the click.
  TMidiCommands::AttachDevice(commands_, device, &datas,
                              [this, &device] { TMidiCommands::UseDeviceClick(commands_, device); });
  palettes_->AttachPort(datas.MIDI(), device);
  TMidiCommands::AttachViewers(commands_, datas.MIDI(), *Edit, this, &datas);
  TScriptCommands::AttachHost(commands_, datas.ScriptHost(), this, &datas,
                              [this](int topic) { THelpViewer::ShowTopic(this, topic); });
  connect(&datas, &TDatas::MidiPanelChanged, this,
          [this](const QString& text) { StatusBar->SetPanelText(TStatusPanels::Midi, text); });
  connect(&datas, &TDatas::StatusMessage, this,
          [this](const QString& text, int ms) { StatusBar->showMessage(text, ms); });
  connect(&datas, &TDatas::NotationChanged, this, &TOrlentaMainForm::ShowNotation);
  // What the MIDI keyboard plays goes to the piano palette, while it exists.
  const auto piano = [this]() -> TMIDIVote* {
    TPianoPage* page = palettes_->Find<TPianoPage>();
    return page ? page->Piano() : nullptr;
  };
  connect(&datas, &TDatas::KeyboardNoteOn, this, [piano](int note) {
    if (TMIDIVote* vote = piano()) vote->MidiNoteOn(note);
  });
  connect(&datas, &TDatas::KeyboardNoteOff, this, [piano](int note) {
    if (TMIDIVote* vote = piano()) vote->MidiNoteOff(note);
  });
}

void TOrlentaMainForm::ShowNotation(int notation) {
  if (QAction* item = MenuItem(CommandId::NoteTypeItem(notation))) item->setChecked(true);
  StatusBar->SetPanelText(TStatusPanels::Notation, QString::fromLatin1(Music::NotationMenuNames[notation].data(),
                                                                       Music::NotationMenuNames[notation].size()));
}

void TOrlentaMainForm::CreatePalettes() {
  TPaletteContext context;
  context.Edit = Edit;
  context.StatusPanels = StatusBar;
  context.Settings = &settings_;
  context.Commands = &commands_;
  palettes_ = new TPalettePages(context, this);
  EditorPallete = palettes_->Tabs();
  for (int i = 0; i < palettes_->Count(); ++i) Frames[i] = palettes_->Page(i).Sheet();
}

TSoundCtrl* TOrlentaMainForm::SoundCtrl() { return palettes_->Find<TSoundPage>()->Sound(); }

// ===========================================================================
// First show

void TOrlentaMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!shown_) QTimer::singleShot(0, this, &TOrlentaMainForm::FormShow);
}

void TOrlentaMainForm::FormShow() {
  if (shown_) return;
  shown_ = true;
  LoadSettings();
  Edit->NewText(QString());
  status_->ShowCaret();
  qint64 size = 0;
  // IsPlainFile, not QFileInfo: the name may hold bytes that are not UTF-8.
  if (!arguments_.isEmpty() && IsPlainFile(arguments_.first(), &size)) {
    // A large file loads under a progress box, which the splash window
    // (always on top) would hide, Cancel button and all.
    if (size > TNuvoEdit::kLoadPiece) CloseSplash();
    OpenDocument(QFileInfo(arguments_.first()).absoluteFilePath());
  }
  CloseSplash();
  StartRecovery();
  Edit->setFocus();
}

// Unsaved text is kept against crashes, and what a crash left is offered
// back; the desktop's end signals keep the settings and the text first.
void TOrlentaMainForm::StartRecovery() {
  // The end signals first: from here on an ending desktop finds the text kept.
  auto* ending = new TEndSignals(this);
  connect(ending, &TEndSignals::Ending, this, &TOrlentaMainForm::EndSession);
  recovery_ = new TRecovery(Edit, appDir_ + QStringLiteral("Recovery"), this);
  if (arguments_.size() >= 2 && arguments_.first() == QStringLiteral("--recover"))
    recovery_->Restore(arguments_.at(1));
  else
    recovery_->OfferLeftovers();
}

void TOrlentaMainForm::EndSession() {
  // Nobody is left to answer a question: a box would hold the program until
  // the grace time of the end signal is over.
  SetPrompt(nullptr);
  // The unsaved text first: it matters most, and the settings may have to
  // wait for their lock.
  if (recovery_) recovery_->KeepNow();
  SaveUpdate();
  if (TDatas* datas = Datas()) datas->Closing();
  QCoreApplication::exit(0);
}

void TOrlentaMainForm::CloseSplash() {
  if (!splash_) return;
  splash_->close();
  splash_->deleteLater();
  splash_ = nullptr;
}

QString TOrlentaMainForm::SettingsPath() const { return QDir(appDir_).filePath(QStringLiteral("Orlenta.env")); }

void TOrlentaMainForm::LoadSettings() {
  // A file that cannot be read is reported (it is then never written); the
  // session runs on the defaults, without the first-run question.
  if (const TResult loaded = settings_.Load(SettingsPath()); !loaded) {
    CloseSplash();  // it stays on top and would hide the message
    ShowResult(loaded);
  } else if (settings_.YourName.isEmpty()) {
    AskYourName();
  }
  FileHistory.Assign(settings_.FileHistory);
  ZelmoCostom.Assign(settings_.ZelmoCostom);
  Players.Assign(settings_.Players);
  zelmo_->FavoritePlayerMenuClick();
  if (TDatas* datas = Datas()) datas->ApplySettings(settings_);
  palettes_->SettingsLoaded();
  commands_.Action(CommandId::UseDevice)->setData(settings_.Devicenum);
  coloring_->SetColors(settings_.CategoryColors, settings_.MemberColors);
  ApplyEditorLook(*Edit, settings_);
  commands_.Action(CommandId::ColoringOnOff)->setChecked(settings_.Coloring);
  coloring_->SetEnabled(settings_.Coloring);
  commands_.Action(CommandId::LineNumbersOnOff)->setChecked(settings_.LineNumbers);
  commands_.Action(CommandId::BracketsOnOff)->setChecked(settings_.BracketMatch);
}

void TOrlentaMainForm::AskYourName() {
  // The splash window stays on top of everything: under a window manager
  // that honours that, it would hide the question.
  CloseSplash();
  InformBox(QStringLiteral("Orlentaをご使用いただきありがとうございます。\r\n"
                           "最初にあなたの名前(もしくは、Zelmorとしての名前)をおしえてください。\r\n"
                           "この情報は、新規作成ダイアログで用いられます。"),
            TPromptKind::Information);
  TInputRequest request;
  request.caption = QStringLiteral("Orlenta");
  request.prompt = QStringLiteral("名前を入力してください");
  request.value = LogOnName().left(128);
  const TInputAnswer answer = Prompt().Input(request);
  settings_.YourName = answer.accepted ? answer.value : QStringLiteral("SomeBody");
}

bool TOrlentaMainForm::SaveUpdate() {
  settings_.FileHistory = FileHistory.Items();
  settings_.ZelmoCostom = ZelmoCostom.Items();
  settings_.Players = Players.Items();
  settings_.Devicenum = commands_.Action(CommandId::UseDevice)->data().toInt();
  settings_.Coloring = commands_.Action(CommandId::ColoringOnOff)->isChecked();
  settings_.LineNumbers = commands_.Action(CommandId::LineNumbersOnOff)->isChecked();
  settings_.BracketMatch = commands_.Action(CommandId::BracketsOnOff)->isChecked();
  if (TDatas* datas = Datas()) datas->StoreSettings(settings_);
  // A failure, or a warning that some characters could not be kept.
  const TResult saved = settings_.Save(SettingsPath());
  ShowResult(saved);
  return saved.ok;
}

// ===========================================================================
// Drops on the window, close

void TOrlentaMainForm::dragEnterEvent(QDragEnterEvent* event) { TFileCommands::DragEnter(event); }

void TOrlentaMainForm::dropEvent(QDropEvent* event) { files_->Drop(event); }

void TOrlentaMainForm::closeEvent(QCloseEvent* event) {
  if (!ConfirmDiscard()) {
    event->ignore();
    return;
  }
  if (recovery_) recovery_->Discard();
  SaveUpdate();
  if (TDatas* datas = Datas()) datas->Closing();
  event->accept();
}
