#include "palettes/EffectExTab.h"

#include "common/History.h"
#include "common/HistoryLists.h"
#include "common/Prompt.h"
#include "editor/widgets/NuvoEdit.h"
#include "editor/widgets/Progress.h"
#include "palettes/Fonts.h"
#include "palettes/MacroListModel.h"
#include "palettes/MacroScan.h"
#include "palettes/TextEffect.h"
#include "platform/EditBoxes.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QItemSelectionModel>
#include <QListView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTextDocument>

namespace {

const char* const kCommands[] = {"HEAD", "TEXT", "STOP", "MARK", "FONT", "WAVE", "FING", "DRUM", "ROOM", "COLR"};

// A hint "tool tip|title" as Qt shows the tip: "\r\n" and "\r" break lines.
QString Tip(const QString& hint) {
  QString text = hint.section(u'|', 0, 0);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  return text;
}

const QString kInsertHint = QStringLiteral("指定項目をエディタにそう入します|そう入");

}  // namespace

TEffectExPallete::TEffectExPallete(TNuvoEdit* edit, THistoryLists* histories, QWidget* parent)
    : QFrame(parent), edit_(edit), histories_(histories ? histories : &HistoryLists()) {
  setObjectName(QStringLiteral("EffectExPallete"));
  BuildControls();
  RewriteTVisi();
}

QPushButton* TEffectExPallete::MakeSetButton(const char* name, const QString& what) {
  auto* button = new QPushButton(QStringLiteral("…"), this);
  button->setObjectName(QString::fromLatin1(name));
  button->setToolTip(Tip(kInsertHint));
  button->setAccessibleName(what + QStringLiteral("をそう入"));
  button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("…")) + 16);
  button->setFocusPolicy(Qt::TabFocus);
  return button;
}

void TEffectExPallete::BuildControls() {
  TunesList = new QComboBox(this);
  TunesList->setObjectName(QStringLiteral("TunesList"));
  TunesList->addItems({QStringLiteral("出音調整"), QStringLiteral("止音調整")});
  TunesList->setAccessibleName(QStringLiteral("出音・止音調整"));
  TunesList->setToolTip(Tip(QStringLiteral(
      "音の開始、停止の時間を調整します。\r右のバーで数値を調整したあと、\r…ボタンでそう入できます。\r"
      "出音調整…出音調整(pxxx)をそう入します。音の始まる時間をずらすように設定します。\r"
      "止音調整…止音調整(pxxx)をそう入します。音の止まる時間をずらすように設定します。|出音・止音調整のそう入")));
  Tunes = new QSlider(Qt::Horizontal, this);
  Tunes->setObjectName(QStringLiteral("Tunes"));
  Tunes->setRange(-100, 100);
  Tunes->setSingleStep(1);
  Tunes->setPageStep(10);
  Tunes->setValue(0);
  Tunes->setMinimumWidth(100);
  Tunes->setAccessibleName(QStringLiteral("調整値"));
  TVisi = new QLabel(this);
  TVisi->setObjectName(QStringLiteral("TVisi"));
  TVisi->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  TVisi->setMinimumWidth(TVisi->fontMetrics().horizontalAdvance(QStringLiteral("q-100")) + 4);
  SetTunes = MakeSetButton("SetTunes", QStringLiteral("出音・止音調整"));

  CmdList = new QComboBox(this);
  CmdList->setObjectName(QStringLiteral("CmdList"));
  for (const char* word : kCommands) CmdList->addItem(QString::fromLatin1(word));
  CmdList->setAccessibleName(QStringLiteral("コマンド"));
  CmdList->setToolTip(Tip(QStringLiteral(
      "コマンドをそう入します。\rコマンドの内容を右に設定し、\r…ボタンでそう入します。\r"
      "HEAD…タイトルを指定します。文中に一個のみ記述できます。\rTEXT…歌詞などを表示できます。\r"
      "STOP…曲を一時停止、またはそこで停止させることができます。\rMARK…指定位置を文字でマーキングします。\r"
      "FONT…上の４つのコマンドを、画面に表示するときのフォントを指定します。\rWAVE…任意のWAVEファイルを再生します。\r"
      "FING…フィンガー宣言を一括指定します。\r"
      "DRUM…ドラマー転向指定または、ロール残響を指定します。文中に一個のみ記述できます。\r"
      "ROOM…演奏する場所を指定できます。文中に一個のみ記述できます。|コマンドのそう入")));
  Cmd = new QComboBox(this);
  Cmd->setObjectName(QStringLiteral("Cmd"));
  Cmd->setEditable(true);
  Cmd->setInsertPolicy(QComboBox::NoInsert);
  Cmd->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  Cmd->setMinimumContentsLength(16);
  Cmd->setAccessibleName(QStringLiteral("コマンド内容"));
  KeepWholeText(*Cmd);
  Cmd->setToolTip(Tip(QStringLiteral(
      "ここにコマンドの内容を記述してください。\rAlt+↓、または右の矢印ボタンを押すと、ドロップダウンリストが開きます。\r"
      "メニューに表示される項目は以下の通り。または任意の文章を記述できます。\rHEAD…なにもリストされません。\r"
      "TEXT…今までにTEXTおよびMARKコマンドで指定したもののりれきが20個表示されます。\rSTOP…何もリストされません。\r"
      "MARK…今までにTEXTおよびMARKコマンドで指定したもののりれきが20個表示されます。\r"
      "FONT…WindowsOSにプレインストールされているフォントが列記されています。\r"
      "WAVE…今の文章のあるフォルダにあるWAVEファイルが列記されます。\rFING…なにもリストされません。\r"
      "DRUM…A～Oまでのメンバを示すアルファベットが列記されます。\rROOM…R0(,,,,,)Q0(,,,,,)などが列記されます。|コマンド内容")));
  CmdOpen = new QPushButton(QStringLiteral("参照"), this);
  CmdOpen->setObjectName(QStringLiteral("CmdOpen"));
  CmdOpen->setEnabled(false);
  CmdOpen->setToolTip(Tip(QStringLiteral(
      "コマンドに設定できる詳細な項目があった場合、\r参照ボタンで詳細項目ダイアログを開けます。\r"
      "　コマンドがFONTのときは、フォント参照ダイアログが開きます。\r"
      "　コマンドがWAVEのときは、ファイルを開くダイアログで、相対パスをそう入できます。\r"
      "　コマンドがTEXTかMARKのときは、テキストに施すエフェクトの指定ができます。|コマンドの詳細設定")));
  SetCmd = MakeSetButton("SetCmd", QStringLiteral("コマンド"));

  Macros = new QListView(this);
  Macros->setObjectName(QStringLiteral("Macros"));
  MacroEntries = new TMacroListModel(this);
  Macros->setModel(MacroEntries);
  Macros->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Macros->setUniformItemSizes(true);
  Macros->setSelectionMode(QAbstractItemView::SingleSelection);
  Macros->setAccessibleName(QStringLiteral("マクロ"));
  Macros->setToolTip(Tip(QStringLiteral("文章内にある定義マクロの一覧です。\r…ボタンで展開マクロをそう入できます。|")));
  Macros->installEventFilter(this);
  auto* macrosLabel = new QLabel(QStringLiteral("マクロ"), this);
  macrosLabel->setBuddy(Macros);
  MacroResearch = new QPushButton(QStringLiteral("再検索"), this);
  MacroResearch->setObjectName(QStringLiteral("MacroResearch"));
  MacroResearch->setToolTip(
      Tip(QStringLiteral("今の文章の定義マクロの一覧をリフレッシュし、\rもう一度検索しなおします。|定義マクロの再検索")));
  SetMacros = MakeSetButton("SetMacros", QStringLiteral("マクロ呼び出し"));

  // Left: timing above, command below.  Right: the macro list with its
  // buttons.
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(4, 3, 4, 3);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(2);
  grid->addWidget(TunesList, 0, 0);
  grid->addWidget(Tunes, 0, 1);
  grid->addWidget(TVisi, 0, 2);
  grid->addWidget(SetTunes, 0, 3);
  grid->addWidget(CmdList, 1, 0);
  grid->addWidget(Cmd, 1, 1);
  grid->addWidget(CmdOpen, 1, 2);
  grid->addWidget(SetCmd, 1, 3);
  grid->setColumnMinimumWidth(4, 8);
  grid->addWidget(macrosLabel, 0, 5);
  grid->addWidget(Macros, 1, 5, 3, 1);
  grid->addWidget(MacroResearch, 1, 6);
  grid->addWidget(SetMacros, 2, 6, Qt::AlignLeft);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(5, 1);
  grid->setRowStretch(3, 1);

  connect(TunesList, &QComboBox::currentIndexChanged, this, [this] { RewriteTVisi(); });
  connect(Tunes, &QSlider::valueChanged, this, [this] { RewriteTVisi(); });
  connect(SetTunes, &QPushButton::clicked, this, [this] { SetTunesClick(); });
  // Only the user's choice counts (as in the original list's select event),
  // also when it picks the command already shown.
  connect(CmdList, &QComboBox::activated, this, [this](int index) { CmdListSelect(index); });
  connect(CmdOpen, &QPushButton::clicked, this, [this] { CmdOpenClick(); });
  connect(SetCmd, &QPushButton::clicked, this, [this] { SetCmdClick(); });
  connect(MacroResearch, &QPushButton::clicked, this, [this] { MacroResearchClick(); });
  connect(SetMacros, &QPushButton::clicked, this, [this] { SetMacrosClick(); });
  connect(Macros->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { MacrosClick(); });
  connect(Macros, &QListView::doubleClicked, this, [this] { MacrosDblClick(); });
}

QStringList TEffectExPallete::FixedFonts() {
  return {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("ＭＳ 明朝"),
          QStringLiteral("ＭＳ Ｐ明朝"),   QStringLiteral("CourierNew"),     QStringLiteral("Arial"),
          QStringLiteral("Times New Roman"), QStringLiteral("Impact"),      QStringLiteral("Comic Sans MS"),
          QStringLiteral("Symbol"),        QStringLiteral("WingDings"),      QStringLiteral("Marlett")};
}

QStringList TEffectExPallete::WaveFiles(const QString& folder) {
  // Names as Windows matches "*.wav": any letter case.  A folder that
  // cannot be read lists nothing.
  const QDir dir(folder.isEmpty() ? QDir::currentPath() : folder);
  return dir.entryList({QStringLiteral("*.wav")}, QDir::Files | QDir::Hidden,
                       QDir::Name | QDir::IgnoreCase);
}

QString TEffectExPallete::RelativeWindowsPath(const QString& folder, const QString& path) {
  QString relative = QDir(folder).relativeFilePath(path);
  relative.replace(u'/', u'\\');
  return relative;
}

QString TEffectExPallete::DocumentFolder() const {
  const QString file = edit_->FileName();
  return file.isEmpty() ? QDir::currentPath() : QFileInfo(file).absolutePath();
}

void TEffectExPallete::RewriteTVisi() {
  const int value = Tunes->value();
  const QString letter = TunesList->currentIndex() == 1 ? QStringLiteral("q") : QStringLiteral("p");
  TVisi->setText(letter + (value > 0 ? QStringLiteral("+%1").arg(value) : QString::number(value)));
}

void TEffectExPallete::SetTunesClick() {
  edit_->ReplaceSelection(TVisi->text(), true);
  ReturnFocus();
}

void TEffectExPallete::CmdListSelect(int index) {
  CmdOpen->setEnabled(index == cmText || index == cmMark || index == cmFont || index == cmWave);
  // The content of TEXT and MARK joins its history when the user leaves the
  // command; the newest twenty are kept.
  if (prevCommand_ == cmText || prevCommand_ == cmMark) {
    const int list = prevCommand_ == cmText ? kTextHistory : kMarkHistory;
    AddToHistory((*histories_)[list], Cmd->currentText(), true, kHistoryKept);
  }
  wipeKind_ = wkNone;
  Cmd->clear();
  Cmd->clearEditText();
  prevCommand_ = index;

  QStringList entries;
  switch (index) {
    case cmText:
      entries = (*histories_)[kTextHistory];
      break;
    case cmMark:
      entries = (*histories_)[kMarkHistory];
      break;
    case cmFont:
      entries = FixedFonts();
      break;
    case cmWave:
      entries = WaveFiles(edit_->FileName().isEmpty() ? QString() : DocumentFolder());
      break;
    case cmDrum:
      for (char letter = 'A'; letter <= 'O'; ++letter) entries << QString(QLatin1Char(letter));
      break;
    case cmRoom:
      for (int room = 0; room < 8; ++room) entries << QStringLiteral("R%1(,,,,,)Q%1(,,,,,)").arg(room);
      break;
    default:
      break;
  }
  Cmd->addItems(entries);
  // Filling the list must not fill the box: it stays empty.
  Cmd->setCurrentIndex(-1);
  Cmd->clearEditText();
}

void TEffectExPallete::CmdOpenClick() {
  switch (CmdList->currentIndex()) {
    case cmWave: {
      const QString folder = DocumentFolder();
      TFileRequest request;
      request.title = QStringLiteral("ファイルを選択してください");
      request.filter = QStringLiteral("WAVEファイル(*.wav)|*.wav");
      request.defaultExt = QStringLiteral("wav");
      request.initialDir = folder;
      const TFileAnswer answer = Prompt().OpenFile(request);
      if (answer.accepted && !answer.path.isEmpty()) Cmd->setEditText(RelativeWindowsPath(folder, answer.path));
      break;
    }
    case cmFont: {
      TFontDialog dialog(this);
      if (dialog.exec() == QDialog::Accepted) Cmd->setEditText(dialog.CommandContent());
      break;
    }
    case cmText:
    case cmMark: {
      TTextWipeDialog dialog(this);
      if (dialog.exec() == QDialog::Accepted) {
        wipeKind_ = static_cast<TWipeKind>(dialog.WipeKind());
        waitSuffix_ = dialog.WaitText();
      }
      break;
    }
    default:
      break;
  }
}

void TEffectExPallete::SetCmdClick() {
  const int index = std::max(0, CmdList->currentIndex());
  const QString text = CommandText(QString::fromLatin1(kCommands[index]), Cmd->currentText(), waitSuffix_, wipeKind_);
  // A marquee that cannot move its text inserts nothing and says nothing.
  if (text.isEmpty()) return;
  edit_->ReplaceSelection(text, true);
  ReturnFocus();
}

void TEffectExPallete::MacroResearchClick() {
  MacroEntries->Clear();
  // The box comes first: handing over a large document's text takes Qt a
  // moment of its own.
  TProgress& progress = Progress();
  progress.Begin(this, QStringLiteral("列挙中。お待ちください。"), edit_->document()->characterCount());
  const QString text = edit_->toPlainText();
  TMacroScan scan(text);
  // The window paints and Cancel is read after every piece; what was found
  // before a Cancel stays listed.
  while (scan.ScanTo(scan.Position() + kScanPiece))
    if (!progress.Step(scan.Position())) break;
  progress.End();
  MacroEntries->SetEntries(text, scan.Found());
}

int TEffectExPallete::SelectedRow() const {
  const QModelIndexList selected = Macros->selectionModel()->selectedRows();
  return selected.isEmpty() ? -1 : selected.first().row();
}

void TEffectExPallete::SetMacrosClick() {
  const int row = SelectedRow();
  if (row < 0) return;
  edit_->ReplaceSelection(QStringLiteral("${%1}").arg(MacroName(MacroEntries->Entry(row))), true);
  ReturnFocus();
}

void TEffectExPallete::MacrosClick() {
  const int row = SelectedRow();
  if (row < 0) return;
  // The tip shows the definition as the list shows it (whole entries can
  // be long and span lines) and what the list does with it.
  const QString shown = MacroEntries->index(row).data().toString();
  Macros->setToolTip(shown + QStringLiteral("\n…ボタンで挿入、\nダブルクリックで定義部にジャンプ"));
}

void TEffectExPallete::MacrosExit() {
  Macros->setToolTip(
      Tip(QStringLiteral("文章内にある定義マクロの一覧です。\r\n…ボタンで展開マクロをそう入できます。|マクロの挿入")));
}

void TEffectExPallete::MacrosDblClick() {
  const int row = SelectedRow();
  if (row < 0) return;
  edit_->FindText(MacroEntries->Entry(row), false, false, true);
}

bool TEffectExPallete::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Macros && event->type() == QEvent::FocusOut) MacrosExit();
  return QFrame::eventFilter(watched, event);
}

void TEffectExPallete::ReturnFocus() {
  if (edit_->isEnabled() && edit_->isVisible()) edit_->setFocus(Qt::OtherFocusReason);
}
