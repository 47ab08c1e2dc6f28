#include "Main.h"

#include "AppDir.h"
#include "Codec.h"
#include "MIDIDevCtrl.h"
#include "MIDIDevPiano.h"
#include "DeviceSwitch.h"
#include "Coloring.h"
#include "DataModule.h"
#include "DirInfo.h"
#include "FileIO.h"
#include "HelpViewer.h"
#include "Fonts.h"
#include "JumpLine.h"
#include "MenuImage.h"
#include "NoteConverter.h"
#include "NumberedMenu.h"
#include "NuvoEdit.h"
#include "Prompt.h"
#include "SplashScreen.h"
#include "StatusPanels.h"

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

const int kHistoryLimit = 10;

// Tooltip part of a hint "tooltip|short title"; "\r" breaks lines.
QString HintTip(const char* hint) {
  QString text = QString::fromUtf8(hint);
  text = text.section(u'|', 0, 0);
  text.replace(u'\r', u'\n');
  return text;
}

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

TOrlentaMainForm::TOrlentaMainForm(const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent), arguments_(arguments) {
  setObjectName(QStringLiteral("OrlentaMainForm"));
  // 1. The splash window stays up until the first show has finished.
  if (!qEnvironmentVariableIsSet("ORLENTA_TESTING")) splash_ = new TOrlentaOpening(this);
  setWindowTitle(QStringLiteral("Orlenta"));
  setFont(JapaneseFont(UiFontName(), 12));
  resize(686, 447);
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  // 2. Files dropped from the desktop open as the document.
  setAcceptDrops(true);
  // 4. AppDir and the executable's bare name.
  appDir_ = ::AppDir();
  exeName_ = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
  // 5. The three lists rebuild their menus on every change.
  connect(&FileHistory, &TNotifyList::Changed, this, &TOrlentaMainForm::RebuildFileHistoryMenu);

  Edit = new TNuvoEdit(this);
  Edit->setObjectName(QStringLiteral("Edit"));
  StatusBar = new TStatusPanels(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  setStatusBar(StatusBar);
  CreateMenus();
  CreateToolBar();
  CreatePopupMenu();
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
  jumpLine_ = new TJumpLine(Edit, this);
  ConnectEditor();
  // Off until the settings say otherwise at the first show.
  coloring_ = new TColoring(Edit);
  coloring_->SetEnabled(false);
}

TOrlentaMainForm::~TOrlentaMainForm() {
  // The data module goes first, while the palettes and menus it touches exist.
  delete datas_;
}

QAction* TOrlentaMainForm::AddAction(QMenu* menu, const QString& name, const QString& caption,
                                     const QKeySequence& shortcut, bool enabled) {
  auto* action = new QAction(caption, this);
  action->setObjectName(name);
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  action->setEnabled(enabled);
  if (menu) menu->addAction(action);
  // Shortcuts work wherever the focus is inside the window, not only while
  // the menu is open.
  QWidget::addAction(action);
  actions_.insert(name, action);
  return action;
}

QMenu* TOrlentaMainForm::AddMenu(QMenu* parent, const QString& name, const QString& caption) {
  QMenu* menu = parent ? parent->addMenu(caption) : menuBar()->addMenu(caption);
  menu->setObjectName(name);
  menus_.insert(name, menu);
  actions_.insert(name, menu->menuAction());
  return menu;
}

void TOrlentaMainForm::CreateMenus() {
  CreateFileMenu();
  CreateEditMenu();
  CreateZelmoMenu();
  CreateToolMenu();
  CreateHelpMenu();
}

void TOrlentaMainForm::CreateFileMenu() {
  QMenu* file = AddMenu(nullptr, QStringLiteral("FileMenus"), QStringLiteral("ファイル(&F)"));
  connect(AddAction(file, QStringLiteral("New1"), QStringLiteral("新規作成(&N)"), QKeySequence(QStringLiteral("Ctrl+N"))),
          &QAction::triggered, this, &TOrlentaMainForm::NewClick);
  connect(AddAction(file, QStringLiteral("Open"), QStringLiteral("開く(&O)..."), QKeySequence(QStringLiteral("Ctrl+O"))),
          &QAction::triggered, this, &TOrlentaMainForm::OpenClick);
  connect(AddAction(file, QStringLiteral("Save"), QStringLiteral("上書き保存(&S)"), QKeySequence(QStringLiteral("Ctrl+S"))),
          &QAction::triggered, this, [this] { SaveClick(); });
  connect(AddAction(file, QStringLiteral("SaveAs"), QStringLiteral("名前をつけて保存(&A)...")),
          &QAction::triggered, this, [this] { SaveAsClick(); });
  QMenu* history = AddMenu(file, QStringLiteral("FileHistory"), QStringLiteral("最近使用したファイル(&H)"));
  connect(AddAction(history, QStringLiteral("AllRemove"), QStringLiteral("全削除(&R)")), &QAction::triggered, this,
          &TOrlentaMainForm::AllRemoveClick);
  // Printing has no behaviour: the items exist but stay hidden.
  AddAction(file, QStringLiteral("Print"), QStringLiteral("印刷(&P)..."), QKeySequence(QStringLiteral("Ctrl+P")))->setVisible(false);
  AddAction(file, QStringLiteral("PrintSetup"), QStringLiteral("ページ設定(&R)..."))->setVisible(false);
  file->addSeparator();
  connect(AddAction(file, QStringLiteral("EndExit"), QStringLiteral("終了(&X)")), &QAction::triggered, this,
          &QWidget::close);
}

void TOrlentaMainForm::CreateEditMenu() {
  QMenu* edit = AddMenu(nullptr, QStringLiteral("EditMenus"), QStringLiteral("編集(&E)"));
  connect(AddAction(edit, QStringLiteral("Undo"), QStringLiteral("元に戻す(&U)"), QKeySequence(QStringLiteral("Ctrl+Z"))),
          &QAction::triggered, Edit, &QPlainTextEdit::undo);
  AddAction(edit, QStringLiteral("Redo"), QStringLiteral("<コマンド> やり直し(&R)"), QKeySequence(QStringLiteral("Ctrl+Y")))
      ->setVisible(false);
  edit->addSeparator();
  connect(AddAction(edit, QStringLiteral("Cut"), QStringLiteral("切り取り(&T)"), QKeySequence(QStringLiteral("Ctrl+X"))),
          &QAction::triggered, Edit, &QPlainTextEdit::cut);
  connect(AddAction(edit, QStringLiteral("CopyClipboard"), QStringLiteral("コピー(&C)"), QKeySequence(QStringLiteral("Ctrl+C"))),
          &QAction::triggered, Edit, &QPlainTextEdit::copy);
  connect(AddAction(edit, QStringLiteral("Paste"), QStringLiteral("貼り付け(&P)"), QKeySequence(QStringLiteral("Ctrl+V"))),
          &QAction::triggered, Edit, &QPlainTextEdit::paste);
  connect(AddAction(edit, QStringLiteral("SelectAll"), QStringLiteral("すべて選択(&A)"), QKeySequence(QStringLiteral("Ctrl+A"))),
          &QAction::triggered, Edit, &QPlainTextEdit::selectAll);
  edit->addSeparator();
  // Search and replace arrive with their dialogs.
  AddAction(edit, QStringLiteral("Find"), QStringLiteral("検索(&F)..."), QKeySequence(QStringLiteral("Ctrl+F")), false);
  AddAction(edit, QStringLiteral("FindNext"), QStringLiteral("次を検索(&N)"), QKeySequence(QStringLiteral("F3")), false);
  AddAction(edit, QStringLiteral("Replace"), QStringLiteral("置き換え(&E)..."), QKeySequence(QStringLiteral("Ctrl+H")), false);
  edit->addSeparator();
  connect(AddAction(edit, QStringLiteral("Jump"), QStringLiteral("指定行に移動(&G)"), QKeySequence(QStringLiteral("Ctrl+G"))),
          &QAction::triggered, this, &TOrlentaMainForm::JumpClick);
}

void TOrlentaMainForm::CreateZelmoMenu() {
  QMenu* zelmo = AddMenu(nullptr, QStringLiteral("ZelmoMenus"), QStringLiteral("Zelmo(&M)"));
  QMenu* noteType = AddMenu(zelmo, QStringLiteral("NoteType"), QStringLiteral("挿入音名タイプ(&T)"));
  auto* group = new QActionGroup(this);
  const char* notations[] = {"イタリア式(&0)", "ドイツ式(&1)", "英米式(&2)"};
  for (int tag = 0; tag < 3; ++tag) {
    QAction* item = AddAction(noteType, QStringLiteral("x%1").arg(tag), QString::fromUtf8(notations[tag]));
    item->setCheckable(true);
    item->setChecked(tag == 0);
    item->setData(tag);
    group->addAction(item);
    connect(item, &QAction::triggered, this, [tag] { Music::TNoteConverter::Shared().SetNoteType(tag); });
  }
  QMenu* play = AddMenu(zelmo, QStringLiteral("ZelmoPlayMenu"), QStringLiteral("Zelmoで演奏(&P)"));
  AddAction(play, QStringLiteral("ExecZelmo"), QStringLiteral("普通に演奏する(&E)"), QKeySequence(QStringLiteral("F5")), false);
  AddAction(play, QStringLiteral("ReloadZelmo"), QStringLiteral("リロード(&R)"), QKeySequence(QStringLiteral("Alt+F5")), false);
  AddAction(play, QStringLiteral("ZelmoSelExec"), QStringLiteral("選択範囲再生(&S)"), QKeySequence(QStringLiteral("Shift+F5")), false);
  play->menuAction()->setEnabled(false);
  QMenu* players = AddMenu(zelmo, QStringLiteral("FavoritePlayerMenu"), QStringLiteral("外部プレイヤー(&Y)"));
  AddAction(players, QStringLiteral("FavoritePlayerExec"), QStringLiteral("標準(&D)"), QKeySequence(QStringLiteral("Ctrl+F5")), false);
  players->menuAction()->setEnabled(false);
  zelmo->addSeparator();
  // Enabled with the piano palette, which owns keyboard insertion mode.
  AddAction(zelmo, QStringLiteral("KeyboardMode"), QStringLiteral("鍵盤モード(&K)"), QKeySequence(QStringLiteral("Ctrl+Space")), false)
      ->setCheckable(true);
}

void TOrlentaMainForm::CreateToolMenu() {
  QMenu* tool = AddMenu(nullptr, QStringLiteral("ToolMenu"), QStringLiteral("ツール(&T)"));
  AddAction(tool, QStringLiteral("InstList"), QStringLiteral("楽器リスト(&I)..."), QKeySequence(QStringLiteral("F6")), false);
  AddAction(tool, QStringLiteral("DramList"), QStringLiteral("ドラムリスト(&D)..."), QKeySequence(QStringLiteral("F4")), false);
  tool->addSeparator();
  // Enabled by the data module, which owns the MIDI port.
  QAction* useDevice = AddAction(tool, QStringLiteral("UseDevice"), QStringLiteral("デバイスを使用(&U)"),
                                 QKeySequence(QStringLiteral("Ctrl+D")), false);
  useDevice->setCheckable(true);
  useDevice->setData(-1);  // the tag holds Devicenum
  tool->addSeparator();
  QMenu* folders = AddMenu(tool, QStringLiteral("DirOpenMenu"), QStringLiteral("フォルダを開く(&O)"));
  const char* folderCaptions[] = {"&Windowsフォルダ", "&Systemフォルダ", "マイドキュンメントフォルダ(&M)",
                                  "&exeフォルダ", "ファイルのあるフォルダ(&F)"};
  for (int tag = 0; tag < 5; ++tag) {
    QAction* item = AddAction(folders, QStringLiteral("DirOpen%1").arg(tag), QString::fromUtf8(folderCaptions[tag]));
    item->setData(tag);
    connect(item, &QAction::triggered, this, [this, tag] { OpenFolder(tag); });
  }
  connect(folders, &QMenu::aboutToShow, this, &TOrlentaMainForm::UpdateFolderMenu);
  tool->addSeparator();
  AddAction(tool, QStringLiteral("EditENV"), QStringLiteral("作曲環境の設定(&E)"), QKeySequence(QStringLiteral("Alt+P")), false);
  connect(AddAction(tool, QStringLiteral("SaveUpdate"), QStringLiteral("今すぐ設定を保存(&S)")), &QAction::triggered,
          this, [this] { SaveUpdate(); });
  tool->addSeparator();
  QAction* coloring = AddAction(tool, QStringLiteral("ColoringOnOff"), QStringLiteral("色分け(&C)"),
                                QKeySequence(QStringLiteral("Ctrl+R")));
  coloring->setCheckable(true);
  connect(coloring, &QAction::toggled, this, [this](bool on) {
    if (coloring_) coloring_->SetEnabled(on);
  });
  QMenu* scripts = AddMenu(nullptr, QStringLiteral("ScriptMenus"), QStringLiteral("スクリプト(&S)"));
  // Enabled by the data module, which runs the scripts.
  AddAction(scripts, QStringLiteral("UseScriptEditor"), QStringLiteral("スクリプトの使用(&S)..."),
            QKeySequence(QStringLiteral("F9")), false);
}

void TOrlentaMainForm::CreateHelpMenu() {
  QMenu* help = AddMenu(nullptr, QStringLiteral("HelpMenu"), QStringLiteral("ヘルプ(&H)"));
  connect(AddAction(help, QStringLiteral("Help"), QStringLiteral("Orlentaのヘルプ(&H)"), QKeySequence(QStringLiteral("F1"))),
          &QAction::triggered, this, [this] { THelpViewer::ShowContents(this, THelpViewer::Book::Orlenta); });
  connect(AddAction(help, QStringLiteral("ScriptReference"), QStringLiteral("スクリプトリファレンス(&S)"),
                    QKeySequence(QStringLiteral("Shift+F1"))),
          &QAction::triggered, this, [this] { THelpViewer::ShowContents(this, THelpViewer::Book::ScriptReference); });
  // The Zelmo manual and the about box come with the Zelmo programs and the about box.
  AddAction(help, QStringLiteral("ZelmoHelp"), QStringLiteral("Zelmoのヘルプ(&M)"), QKeySequence(QStringLiteral("Ctrl+F1")), false);
  help->addSeparator();
  AddAction(help, QStringLiteral("AboutBox"), QStringLiteral("バージョン情報(&A)..."), {}, false);
}

void TOrlentaMainForm::CreateToolBar() {
  toolBar_ = addToolBar(QStringLiteral("ToolBar"));
  toolBar_->setObjectName(QStringLiteral("ToolBar"));
  toolBar_->setMovable(false);
  toolBar_->setFloatable(false);
  toolBar_->setIconSize(QSize(16, 16));
  toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  struct Button {
    const char* name;
    int picture;
    const char* action;  // the menu item it runs
    const char* dropDown;  // the submenu its arrow shows, or nullptr
  };
  const Button buttons[] = {
      {"NewButton", 0, "New1", nullptr},
      {"OpenButton", 1, "Open", "FileHistory"},
      {"SaveButton", 2, "Save", nullptr},
      {nullptr, 0, nullptr, nullptr},
      {"UndoButton", 5, "Undo", nullptr},
      {"CutButton", 7, "Cut", nullptr},
      {"CopyButton", 8, "CopyClipboard", nullptr},
      {"PasteButton", 9, "Paste", nullptr},
      {nullptr, 0, nullptr, nullptr},
      {"ZelmoButton", 16, "ExecZelmo", "ZelmoPlayMenu"},
      {"PlayerExecButton", 17, "FavoritePlayerExec", "FavoritePlayerMenu"},
      {nullptr, 0, nullptr, nullptr},
      {"InstListButton", 18, "InstList", nullptr},
      {"DramListButton", 19, "DramList", nullptr},
      {nullptr, 0, nullptr, nullptr},
      {"ScriptButton", 22, "UseScriptEditor", "ScriptMenus"},
      {nullptr, 0, nullptr, nullptr},
      {"HelpButton", 23, "Help", nullptr},
  };
  for (const Button& b : buttons) {
    if (!b.name) {
      toolBar_->addSeparator();
      continue;
    }
    QAction* target = MenuItem(QString::fromLatin1(b.action));
    target->setIcon(MenuImage::Icon(b.picture));
    auto* button = new QToolButton(toolBar_);
    button->setObjectName(QString::fromLatin1(b.name));
    button->setAutoRaise(true);
    button->setDefaultAction(target);
    button->setToolTip(target->text().remove(u'&').section(u'(', 0, 0));
    if (b.dropDown) {
      button->setMenu(Menu(QString::fromLatin1(b.dropDown)));
      button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    toolBar_->addWidget(button);
  }
  auto* spacer = new QWidget(toolBar_);
  spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  toolBar_->addWidget(spacer);
  LastTimeLabel = new QLabel(toolBar_);
  LastTimeLabel->setObjectName(QStringLiteral("LastTimeLabel"));
  LastTimeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  toolBar_->addWidget(LastTimeLabel);
}

void TOrlentaMainForm::CreatePopupMenu() {
  popupMenu_ = new QMenu(this);
  popupMenu_->setObjectName(QStringLiteral("PopupMenu"));
  QMenu* edit = popupMenu_->addMenu(QStringLiteral("編集(&E)"));
  for (const char* name : {"Undo", "Redo", "-", "Cut", "CopyClipboard", "Paste", "SelectAll", "-", "Find",
                           "FindNext", "Replace", "-", "Jump"}) {
    if (name[0] == '-') edit->addSeparator();
    else edit->addAction(MenuItem(QString::fromLatin1(name)));
  }
  popupMenu_->addSeparator();
  // Twins of main-menu items: same command, shortcut shown but owned by the
  // main menu (one key must not have two owners).
  auto twin = [this](const char* name, const char* caption, const char* key) {
    QAction* original = MenuItem(QString::fromLatin1(name));
    auto* action = new QAction(QString::fromUtf8(caption), popupMenu_);
    action->setObjectName(QStringLiteral("Popup") + QString::fromLatin1(name));
    action->setShortcut(QKeySequence(QString::fromLatin1(key)));
    action->setShortcutContext(Qt::WidgetShortcut);
    action->setEnabled(original->isEnabled());
    connect(original, &QAction::changed, action, [action, original] { action->setEnabled(original->isEnabled()); });
    connect(action, &QAction::triggered, original, &QAction::trigger);
    popupMenu_->addAction(action);
    actions_.insert(action->objectName(), action);
  };
  twin("ExecZelmo", "Zelmoで演奏(&P)", "F5");
  twin("FavoritePlayerExec", "外部プレイヤー(&Y)", "Ctrl+F5");
  popupMenu_->addSeparator();
  twin("InstList", "楽器リスト(&I)...", "F6");
  twin("DramList", "ドラムリスト(&D)...", "F4");
  Edit->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Edit, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { popupMenu_->popup(Edit->viewport()->mapToGlobal(at)); });
}

void TOrlentaMainForm::CreatePalettes() {
  EditorPallete = new QTabWidget(this);
  EditorPallete->setObjectName(QStringLiteral("EditorPallete"));
  EditorPallete->setMinimumSize(300, 117);
  EditorPallete->setTabPosition(QTabWidget::North);
  EditorPallete->setDocumentMode(false);
  struct Sheet {
    const char* name;
    const char* caption;
    const char* hint;
  };
  const Sheet sheets[] = {
      {"KeyPallete", "MIDIデバイス1",
       "MIDIデバイスを操ります。\rMIDIデバイスが開かれていない場合は、\r内蔵のwavファイルで試聴します。|MIDIデバイス操作"},
      {"PropertyPallete", "MIDIデバイス2(楽器設定)",
       "MIDIデバイスで使用する楽器や、ボリュームを変更します。\rMIDIデバイスが開かれていない場合は、\r変更しても効果がありません。|MIDIデバイスの楽器変更"},
      {"InsertPallete", "汎用記号そう入", "汎用的な記号をそう入します。|汎用的な記号をそう入"},
      {"EffectsPallete", "エフェクトそう入", "エフェクトをそう入します。\r…ボタンでそう入できます。|エフェクトをそう入"},
      {"EffecExPallete", "特殊構文", "特殊な記号をそう入します。\r…ボタンでそう入できます。|特殊な記号そう入"},
  };
  for (int i = 0; i < 5; ++i) {
    auto* sheet = new QWidget(EditorPallete);
    sheet->setObjectName(QString::fromLatin1(sheets[i].name));
    // Each sheet hosts its palette frame; a frame fills its sheet.
    Frames[i] = sheet;
    const int index = EditorPallete->addTab(sheet, QString::fromUtf8(sheets[i].caption));
    EditorPallete->setTabToolTip(index, HintTip(sheets[i].hint));
  }
}

void TOrlentaMainForm::ConnectEditor() {
  connect(Edit, &TNuvoEdit::OnChangeFile, this, &TOrlentaMainForm::EditChangeFile);
  connect(Edit, &TNuvoEdit::OnChangeModify, this, &TOrlentaMainForm::EditChangeModify);
  connect(Edit, &TNuvoEdit::OnChangeOverWrite, this, &TOrlentaMainForm::EditChangeOverWrite);
  connect(Edit, &QPlainTextEdit::cursorPositionChanged, this, &TOrlentaMainForm::EditSelectionChange);
  connect(Edit, &QPlainTextEdit::selectionChanged, this, &TOrlentaMainForm::EditSelectionChange);
  // Files dropped on the editor open as the document, like drops on the window.
  Edit->viewport()->installEventFilter(this);
  Edit->installEventFilter(this);
}

void TOrlentaMainForm::CreateMidiPalettes() {
  if (!datas_ || midiVote_) return;
  midiVote_ = new TMIDIVote(Edit, &datas_->MIDI(), Frames[0]);
  midiVote_->setObjectName(QStringLiteral("MIDIVote"));
  auto* layout = new QVBoxLayout(Frames[0]);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(midiVote_);
  // The sound control palette starts in its designed state whenever it is
  // made, so it is made when first needed: its page is shown, the device
  // opens, or keyboard mode steps an instrument.
  connect(EditorPallete, &QTabWidget::currentChanged, this, [this](int index) {
    if (index == 1) SoundCtrl();
  });

  TDatas* datas = datas_;
  midiVote_->UseToneBank = [datas] { return datas->UseToneBank; };
  midiVote_->StepInstrument = [this](int step) {
    if (TSoundCtrl* sound = SoundCtrl()) sound->StepInstrument(step);
  };
  midiVote_->StepToneBankInstrument = [this](int step) {
    if (TSoundCtrl* sound = SoundCtrl()) sound->StepToneBankInstrument(step);
  };
  midiVote_->DeviceInUse = [datas] { return datas->UseDevice().Checked(); };
  midiVote_->UseDeviceClick = [datas] { datas->UseDeviceClick(); };
  midiVote_->OnStatusPanel = [this](const QString& text) { StatusBar->SetPanelText(TStatusPanels::Mode, text); };
  QAction* keyboardMode = MenuItem(QStringLiteral("KeyboardMode"));
  keyboardMode->setEnabled(true);
  // The check mark follows the mode, not the click.
  midiVote_->OnKeyboardModeChanged = [keyboardMode](bool on) { keyboardMode->setChecked(on); };
  connect(keyboardMode, &QAction::triggered, this, [this, keyboardMode] {
    keyboardMode->setChecked(!keyboardMode->isChecked());
    midiVote_->KeyboardModeClick();
  });
  datas_->UseDevice().OnApplyToDevice = [this] {
    if (TSoundCtrl* sound = SoundCtrl()) sound->ApplyToDevice();
  };
  Edit->OnKeyPress = [this](QKeyEvent* event) { return midiVote_ && midiVote_->EditKeyPress(event); };
  connect(Edit, &TNuvoEdit::OnKeyDown, this, &TOrlentaMainForm::EditKeyDown);
  connect(Edit, &TNuvoEdit::OnKeyUp, this, &TOrlentaMainForm::EditKeyUp);
}

TSoundCtrl* TOrlentaMainForm::SoundCtrl() {
  if (!soundCtrl_ && midiVote_ && datas_) {
    soundCtrl_ = new TSoundCtrl(&datas_->MIDI(), Frames[1]);
    soundCtrl_->setObjectName(QStringLiteral("SoundCtrl"));
    auto* layout = new QVBoxLayout(Frames[1]);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(soundCtrl_);
    TDatas* datas = datas_;
    soundCtrl_->OnUseToneBankChange = [datas](bool on) { datas->UseToneBank = on; };
  }
  return soundCtrl_;
}

void TOrlentaMainForm::DestroyMidiPalettes() {
  if (datas_) datas_->UseDevice().OnApplyToDevice = nullptr;
  delete midiVote_;
  midiVote_ = nullptr;
  delete soundCtrl_;
  soundCtrl_ = nullptr;
  MenuItem(QStringLiteral("KeyboardMode"))->setEnabled(false);
}

void TOrlentaMainForm::EditKeyDown(QKeyEvent* event) {
  // Keyboard mode hears every key (it ignores them while off).
  if (midiVote_) midiVote_->KeyDown(event);
}

void TOrlentaMainForm::EditKeyUp(QKeyEvent* event) {
  if (midiVote_) midiVote_->KeyUp(event);
}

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
  EditSelectionChange();
  if (!arguments_.isEmpty()) {
    const QFileInfo first(arguments_.first());
    if (first.isFile()) OpenDocument(first.absoluteFilePath());
  }
  CloseSplash();
  Edit->setFocus();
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
  QString unreadable;
  if (!settings_.Load(SettingsPath(), &unreadable)) InformBox(unreadable, TPromptKind::Error);
  else if (settings_.YourName.isEmpty()) AskYourName();
  FileHistory.Assign(settings_.FileHistory);
  ZelmoCostom.Assign(settings_.ZelmoCostom);
  Players.Assign(settings_.Players);
  if (datas_) datas_->ApplySettings(settings_);
  if (midiVote_) midiVote_->SetKeymap(settings_.Keymap);
  MenuItem(QStringLiteral("UseDevice"))->setData(settings_.Devicenum);
  coloring_->SetColors(settings_.CategoryColors, settings_.MemberColors);
  MenuItem(QStringLiteral("ColoringOnOff"))->setChecked(settings_.Coloring);
  coloring_->SetEnabled(settings_.Coloring);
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
  settings_.Devicenum = MenuItem(QStringLiteral("UseDevice"))->data().toInt();
  settings_.Coloring = MenuItem(QStringLiteral("ColoringOnOff"))->isChecked();
  if (datas_) datas_->StoreSettings(settings_);
  QString error, notice;
  if (settings_.Save(SettingsPath(), &error, &notice)) {
    if (!notice.isEmpty()) InformBox(notice, TPromptKind::Warning);
    return true;
  }
  InformBox(error, TPromptKind::Error);
  return false;
}

// ===========================================================================
// Document lifecycle

bool TOrlentaMainForm::ConfirmDiscard() {
  if (!Edit->Modified()) return true;
  TMessageRequest question;
  question.kind = TPromptKind::Confirmation;
  question.text = QStringLiteral("ファイルは変更されています。保存しますか？");
  question.buttons = pbYes | pbNo | pbCancel;
  question.defaultButton = pbYes;
  switch (Prompt().Message(question)) {
    case pbYes:
      SaveClick();
      break;
    case pbNo:
      Edit->SetModified(false);
      break;
    default:
      return false;
  }
  return !Edit->Modified();
}

void TOrlentaMainForm::NewClick() {
  // The new-file dialog with its generated header replaces this later; until
  // then a new document starts empty.
  if (!ConfirmDiscard()) return;
  Edit->NewText(QString());
}

QString TOrlentaMainForm::OpenFilter() {
  return QStringLiteral("Zelmoファイル(*.zmo,*.128)|*.zmo;*.128|MIDIファイル(*.mid)|*.mid|すべてのファイル|*");
}

QString TOrlentaMainForm::SaveFilter() {
  // MIDI export needs the Zelmo player; it is offered once that is wired.
  return QStringLiteral("Zelmoファイル(*.zmo,*.128)|*.zmo;*.128|すべてのファイル|*");
}

QString TOrlentaMainForm::DocumentFolder() const {
  if (Edit->FileName().isEmpty()) return {};
  return QFileInfo(Edit->FileName()).absolutePath();
}

void TOrlentaMainForm::OpenClick() {
  if (!ConfirmDiscard()) return;
  TFileRequest request;
  request.initialDir = DocumentFolder();
  request.filter = OpenFilter();
  request.defaultExt = QStringLiteral("zmo");
  request.preview = true;
  const TFileAnswer answer = Prompt().OpenFile(request);
  if (answer.accepted) OpenDocument(answer.path);
}

void TOrlentaMainForm::OpenDocument(const QString& path) {
  // The "MThd" test reads the file before anything changes.
  QByteArray bytes;
  QString error;
  if (!ReadFileBytes(path, &bytes, &error)) {
    InformBox(error, TPromptKind::Error);
    return;
  }
  if (bytes.startsWith("MThd")) {
    // Standard MIDI files are imported through Transko, which is not wired yet.
    InformBox(QStringLiteral("Transkoが見つかりません。\r\nTranskoがなければ、このファイルを開くことはできません"),
              TPromptKind::Warning);
    return;
  }
  if (!Edit->LoadFromFile(path)) {
    InformBox(Edit->LastError(), TPromptKind::Error);
    return;
  }
  FileHistory.AddHistory(path, false, kHistoryLimit);
}

bool TOrlentaMainForm::SaveClick() {
  switch (Edit->Save()) {
    case TSaveResult::Saved:
      return true;
    case TSaveResult::NoFile:
      return SaveAsClick();
    case TSaveResult::Failed:
      InformBox(Edit->LastError(), TPromptKind::Error);
      return false;
    case TSaveResult::Cancelled:
      return false;
  }
  return false;
}

bool TOrlentaMainForm::SaveAsClick() {
  TFileRequest request;
  request.title = QStringLiteral("ファイルを保存");
  request.initialDir = DocumentFolder();
  request.fileName = Edit->FileName().isEmpty() ? QString() : QFileInfo(Edit->FileName()).fileName();
  request.filter = SaveFilter();
  request.defaultExt = QStringLiteral("zmo");
  request.preview = true;
  const TFileAnswer answer = Prompt().SaveFile(request);
  if (!answer.accepted || answer.path.isEmpty()) return false;
  switch (Edit->SaveToFile(answer.path, true)) {
    case TSaveResult::Saved:
      FileHistory.AddHistory(answer.path, true, kHistoryLimit);
      return true;
    case TSaveResult::Failed:
      InformBox(Edit->LastError(), TPromptKind::Error);
      return false;
    default:
      return false;
  }
}

// ===========================================================================
// File history

void TOrlentaMainForm::RebuildFileHistoryMenu() {
  QMenu* menu = Menu(QStringLiteral("FileHistory"));
  QAction* allRemove = MenuItem(QStringLiteral("AllRemove"));
  for (QAction* action : menu->actions())
    if (action != allRemove) {
      menu->removeAction(action);
      if (action->parent() == menu) action->deleteLater();
    }
  historyItems_.clear();
  const QStringList& items = FileHistory.Items();
  if (items.isEmpty()) return;
  const QList<QAction*> built = BuildNumberedMenu(items, menu, QStringLiteral("History"), false, false,
                                                  [this](int index) { HistoryClick(index); });
  for (QAction* action : built) {
    const int index = action->data().toInt();
    action->setText(NumberedCaption(index, QFileInfo(items[index]).fileName()));
    action->setStatusTip(items[index]);
    menu->removeAction(action);
    menu->insertAction(allRemove, action);
  }
  menu->insertSeparator(allRemove);
  historyItems_ = built;
}

void TOrlentaMainForm::HistoryClick(int index) {
  if (!ConfirmDiscard()) return;
  const QString path = FileHistory.At(index);
  if (QFileInfo(path).isFile()) {
    OpenDocument(path);
    return;
  }
  if (AskYesNo(QStringLiteral("このファイルはすでに存在しません、削除しますか？"), TPromptKind::Confirmation, true))
    FileHistory.RemoveAt(index);
}

void TOrlentaMainForm::AllRemoveClick() {
  if (AskYesNo(QStringLiteral("一覧を削除します。よろしいですか？"), TPromptKind::Confirmation, false))
    FileHistory.Clear();
}

// ===========================================================================
// Folders

void TOrlentaMainForm::UpdateFolderMenu() {
  const QString folders[] = {TDirInfo::WindowsDir(), TDirInfo::SystemDir(), TDirInfo::DocumentsDir(), appDir_,
                             DocumentFolder()};
  for (int tag = 0; tag < 5; ++tag)
    MenuItem(QStringLiteral("DirOpen%1").arg(tag))->setEnabled(!folders[tag].isEmpty() && QFileInfo(folders[tag]).isDir());
}

void TOrlentaMainForm::OpenFolder(int tag) {
  QString folder;
  switch (tag) {
    case 0: folder = TDirInfo::WindowsDir(); break;
    case 1: folder = TDirInfo::SystemDir(); break;
    case 2: folder = TDirInfo::DocumentsDir(); break;
    case 3: folder = appDir_; break;
    case 4: folder = DocumentFolder(); break;
    default: return;
  }
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
  QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

// ===========================================================================
// Status bar and caret

void TOrlentaMainForm::EditChangeFile() {
  StatusBar->ShowFile(Edit->FileName());
  LastTimeLabel->clear();
}

void TOrlentaMainForm::EditChangeModify() { StatusBar->ShowModified(Edit->Modified()); }

void TOrlentaMainForm::EditChangeOverWrite() {
  StatusBar->ShowOverWrite(Edit->OverWrite());
  EditSelectionChange();
}

void TOrlentaMainForm::EditSelectionChange() {
  StatusBar->ShowCaret(Edit->CaretLine(), Edit->CaretColumn());
  // A block caret one "W" wide in overwrite mode, a thin bar otherwise.
  const QFontMetrics metrics(Edit->font());
  Edit->setCursorWidth(Edit->OverWrite() ? metrics.horizontalAdvance(u'W') : 1);
}

void TOrlentaMainForm::JumpClick() {
  const QPoint pointer = mapFromGlobal(QCursor::pos());
  const QPoint inside = rect().contains(pointer) ? pointer : Edit->mapTo(this, Edit->cursorRect().bottomLeft());
  jumpLine_->Popup(inside);
}

// ===========================================================================
// Drag and drop, close

void TOrlentaMainForm::DropFiles(const QStringList& paths) {
  // Only the first file of a drop is opened.
  if (!paths.isEmpty() && ConfirmDiscard()) OpenDocument(paths.first());
}

bool TOrlentaMainForm::HandleDrop(QDropEvent* event) {
  QStringList paths;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) paths << QDir::toNativeSeparators(url.toLocalFile());
  if (paths.isEmpty()) return false;
  event->acceptProposedAction();
  DropFiles(paths);
  return true;
}

void TOrlentaMainForm::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TOrlentaMainForm::dropEvent(QDropEvent* event) { HandleDrop(event); }

bool TOrlentaMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
    auto* drag = static_cast<QDragMoveEvent*>(event);
    if (drag->mimeData()->hasUrls()) {
      drag->acceptProposedAction();
      return true;
    }
  } else if (event->type() == QEvent::Drop) {
    if (HandleDrop(static_cast<QDropEvent*>(event))) return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void TOrlentaMainForm::closeEvent(QCloseEvent* event) {
  if (!ConfirmDiscard()) {
    event->ignore();
    return;
  }
  SaveUpdate();
  if (datas_) datas_->Closing();
  event->accept();
}
