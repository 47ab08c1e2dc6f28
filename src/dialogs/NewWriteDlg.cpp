#include "dialogs/NewWriteDlg.h"

#include "common/Prompt.h"
#include "dialogs/HistoryCombo.h"
#include "platform/EditBoxes.h"
#include "platform/HelpViewer.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QVBoxLayout>

namespace {

const QString kFilter = QStringLiteral("Orlenta基礎データ(*.zbd)|*.zbd|");

}  // namespace

QStringList TNewWriteDialog::Genres() {
  return {QStringLiteral("ポピュラー"), QStringLiteral("クラシック"), QStringLiteral("映画音楽"),
          QStringLiteral("テレビ音楽"), QStringLiteral("アニメ･ソング"), QStringLiteral("合唱曲"),
          QStringLiteral("吹奏楽"),     QStringLiteral("ディズニー"), QStringLiteral("民謡"),
          QStringLiteral("ゲーム音楽"), QStringLiteral("そのほか")};
}

TNewWriteDialog::TNewWriteDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("NewWriteDialog"));
  setWindowTitle(QStringLiteral("新規作成"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

  auto named = [](QWidget* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
  };
  // Every box is named by its label: Qt would otherwise announce a box by
  // the text it holds.
  auto label = [this](const QString& text, QWidget* buddy) {
    auto* l = new QLabel(text, this);
    NameByLabel(*l, *buddy);
    return l;
  };

  Title = new QLineEdit(this);
  named(Title, "Title");
  KeepWholeText(*Title);

  SongData = new QGroupBox(QStringLiteral("曲データ"), this);
  named(SongData, "SongData");
  OutPutHeader = new QCheckBox(QStringLiteral("ヘッダを出力する(&O)"), SongData);
  named(OutPutHeader, "OutPutHeader");
  OutPutHeader->setChecked(true);

  auto history = [this, &named](const char* name, int tag) {
    auto* combo = new THistoryCombo(SongData);
    named(combo, name);
    UseHistoryList(*combo, tag);
    return combo;
  };
  Composer = history("Composer", 3);
  Lylics = history("Lylics", 4);
  Arranger = history("Arranger", 5);
  Arranger->SetHistoryCount(kArrangerHistoryCount);

  Genre = new QComboBox(SongData);
  named(Genre, "Genre");
  Genre->setEditable(true);
  Genre->setInsertPolicy(QComboBox::NoInsert);
  Genre->addItems(Genres());
  Genre->setCurrentIndex(-1);
  Genre->setEditText(QString());
  KeepWholeText(*Genre);
  MailAddress = new QLineEdit(SongData);
  named(MailAddress, "MailAddress");
  KeepWholeText(*MailAddress);
  URL = new QLineEdit(SongData);
  named(URL, "URL");
  KeepWholeText(*URL);

  UseMakeDate = new QCheckBox(QStringLiteral("作成日(&D)"), SongData);
  named(UseMakeDate, "UseMakeDate");
  MakeDate = new QDateEdit(SongData);
  named(MakeDate, "MakeDate");
  const QLocale japanese(QLocale::Japanese, QLocale::Japan);
  MakeDate->setLocale(japanese);
  MakeDate->setDisplayFormat(japanese.dateFormat(QLocale::ShortFormat));
  MakeDate->setCalendarPopup(true);
  MakeDate->setDate(QDate::currentDate());
  // Labelled by the switch before it, which is no QLabel.
  MakeDate->setAccessibleName(QStringLiteral("作成日"));
  EditerTag = new QCheckBox(QStringLiteral("エディタ情報(&E)"), SongData);
  named(EditerTag, "EditerTag");

  auto* fields = new QGridLayout;
  int row = 0;
  auto addRow = [&](const QString& caption, QWidget* field) {
    fields->addWidget(label(caption, field), row, 0);
    fields->addWidget(field, row, 1, 1, 2);
    ++row;
  };
  addRow(QStringLiteral("作曲者(&C)"), Composer);
  addRow(QStringLiteral("作詞者(&L)"), Lylics);
  addRow(QStringLiteral("編曲者(&A)"), Arranger);
  addRow(QStringLiteral("ジャンル(&G)"), Genre);
  addRow(QStringLiteral("メール(&M)"), MailAddress);
  addRow(QStringLiteral("ﾎｰﾑﾍﾟｰｼﾞ(&H)"), URL);
  fields->addWidget(UseMakeDate, row, 0);
  fields->addWidget(MakeDate, row, 1);
  fields->addWidget(EditerTag, row, 2);
  fields->setColumnStretch(1, 1);
  auto* group = new QVBoxLayout(SongData);
  group->addLayout(fields);
  // The header switch is drawn in the group's caption, after its text.
  OutPutHeader->setAutoFillBackground(true);
  SongData->installEventFilter(this);

  auto button = [this, &named](const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, this);
    named(b, name);
    b->setAutoDefault(false);
    return b;
  };
  SaveToFile = button("SaveToFile", QStringLiteral("ファイルに保存する(&S)"));
  LoadFromFile = button("LoadFromFile", QStringLiteral("ファイルから読み込み(&R)"));
  OKBtn = button("OKBtn", QStringLiteral("OK"));
  OKBtn->setDefault(true);
  CancelBtn = button("CancelBtn", QStringLiteral("キャンセル"));
  HelpBtn = button("HelpBtn", QStringLiteral("ヘルプ(&H)"));
  connect(SaveToFile, &QPushButton::clicked, this, &TNewWriteDialog::SaveToFileClick);
  connect(LoadFromFile, &QPushButton::clicked, this, &TNewWriteDialog::LoadFromFileClick);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, &TNewWriteDialog::HelpBtnClick);

  auto* titleRow = new QHBoxLayout;
  titleRow->addWidget(label(QStringLiteral("曲名(&T)"), Title));
  titleRow->addWidget(Title, 1);
  auto* files = new QHBoxLayout;
  files->addWidget(SaveToFile);
  files->addWidget(LoadFromFile);
  files->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  buttons->addWidget(HelpBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(titleRow);
  layout->addWidget(SongData);
  layout->addLayout(files);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  SongData->setMinimumWidth(420);
  Title->setFocus();
}

bool TNewWriteDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == SongData) {
    switch (event->type()) {
      case QEvent::Resize:
      case QEvent::Show:
      case QEvent::FontChange:
      case QEvent::StyleChange:
        PlaceHeaderSwitch();
        break;
      default:
        break;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Puts the header switch on the group's frame line right after the caption
// "曲データ" (covering the line there), and keeps the first field row below it.
void TNewWriteDialog::PlaceHeaderSwitch() {
  QStyleOptionGroupBox option;
  option.initFrom(SongData);
  option.text = SongData->title();
  option.lineWidth = 1;
  option.textAlignment = SongData->alignment();
  option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  const QRect caption =
      SongData->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, SongData);
  const QSize size = OutPutHeader->sizeHint();
  const int gap = SongData->fontMetrics().horizontalAdvance(u' ');
  OutPutHeader->setGeometry(caption.right() + gap, std::max(0, caption.center().y() - size.height() / 2),
                            size.width() + gap, size.height());
  OutPutHeader->raise();
  QLayout* group = SongData->layout();
  const QMargins margins = group->contentsMargins();
  const int top = std::max(margins.top(), OutPutHeader->geometry().bottom() - SongData->contentsRect().top() + 4);
  if (top != margins.top()) group->setContentsMargins(margins.left(), top, margins.right(), margins.bottom());
}

TSongData TNewWriteDialog::Data() const {
  TSongData d;
  d.Title = Title->text();
  d.Composer = Composer->currentText();
  d.Lylics = Lylics->currentText();
  d.Arranger = Arranger->currentText();
  d.Genre = Genre->currentText();
  d.MailAddress = MailAddress->text();
  d.URL = URL->text();
  d.OutPutHeader = OutPutHeader->isChecked();
  d.UseMakeDate = UseMakeDate->isChecked();
  d.MakeDate = MakeDate->date();
  d.EditerTag = EditerTag->isChecked();
  return d;
}

void TNewWriteDialog::SetBasicData(const TSongData& d) {
  Composer->setEditText(d.Composer);
  Lylics->setEditText(d.Lylics);
  Arranger->setEditText(d.Arranger);
  Genre->setEditText(d.Genre);
  MailAddress->setText(d.MailAddress);
  URL->setText(d.URL);
  UseMakeDate->setChecked(d.UseMakeDate);
  EditerTag->setChecked(d.EditerTag);
}

void TNewWriteDialog::SaveToFileClick() {
  TFileRequest request;
  request.filter = kFilter;
  request.defaultExt = QStringLiteral("zbd");
  const TFileAnswer answer = Prompt().SaveFile(request);
  if (!answer.accepted) return;
  QString error;
  if (!SongHeader::SaveBasicData(answer.path, Data(), &error)) InformBox(error, TPromptKind::Error);
}

void TNewWriteDialog::LoadFromFileClick() {
  TFileRequest request;
  request.filter = kFilter;
  request.defaultExt = QStringLiteral("zbd");
  const TFileAnswer answer = Prompt().OpenFile(request);
  if (!answer.accepted) return;
  TSongData data = Data();
  QString error;
  if (!SongHeader::LoadBasicData(answer.path, &data, &error)) {
    InformBox(error, TPromptKind::Error);
    return;
  }
  SetBasicData(data);
}

void TNewWriteDialog::HelpBtnClick() {
  // The help window belongs to the dialog, so it can be used while the
  // dialog is open.
  THelpViewer::ShowTopic(this, kHelpTopic);
}

void TNewWriteDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (centred_) return;
  centred_ = true;
  // Centred on the main window.
  if (QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr)
    move(owner->frameGeometry().center() - rect().center());
}
