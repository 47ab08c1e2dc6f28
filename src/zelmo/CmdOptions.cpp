#include "zelmo/CmdOptions.h"

#include "platform/EditBoxes.h"
#include "zelmo/ZelmoEntries.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The option is the caption's last two characters ("*x").
QString OptionOf(const QString& caption) { return caption.right(2); }

}  // namespace

const std::array<const char*, TCmdOptionDialog::kOptionCount>& TCmdOptionDialog::Captions() {
  static const std::array<const char*, kOptionCount> captions = {
      "最小化起動する *i",
      "多重起動しない(デフォルト) *x",
      "起動直後に演奏開始(デフォルト) *p",
      "演奏終了と同時にZelmo終了(デフォルト) *e",
      "同時にメンバ色一覧を表示 *m",
      "同時にフィンガー拍数を表示 *f",
      "同時に譜面モニタを表示 *s",
      "譜面モニタの譜めくりモードオン(デフォルト) *a",
  };
  return captions;
}

TCmdOptionDialog::TCmdOptionDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CmdOptionDialog"));
  setWindowTitle(QStringLiteral("コマンドの指定"));
  auto* layout = new QVBoxLayout(this);

  titlePanel_ = new QWidget(this);
  titlePanel_->setObjectName(QStringLiteral("TitlePanel"));
  auto* titleRow = new QHBoxLayout(titlePanel_);
  titleRow->setContentsMargins(0, 0, 0, 0);
  auto* titleLabel = new QLabel(QStringLiteral("タイトル(&T)："), titlePanel_);
  CmdTitle = new QLineEdit(titlePanel_);
  CmdTitle->setObjectName(QStringLiteral("CmdTitle"));
  KeepWholeText(*CmdTitle);
  NameByLabel(*titleLabel, *CmdTitle);
  titleRow->addWidget(titleLabel);
  titleRow->addWidget(CmdTitle, 1);
  layout->addWidget(titlePanel_);

  Checks = new QGroupBox(QStringLiteral("Zelmoコマンドライン"), this);
  Checks->setObjectName(QStringLiteral("Checks"));
  auto* checkColumn = new QVBoxLayout(Checks);
  for (int i = 0; i < kOptionCount; ++i) {
    boxes_[i] = new QCheckBox(QString::fromUtf8(Captions()[i]), Checks);
    boxes_[i]->setObjectName(QStringLiteral("Check%1").arg(i));
    checkColumn->addWidget(boxes_[i]);
    connect(boxes_[i], &QCheckBox::clicked, this, &TCmdOptionDialog::Refresh);
  }
  layout->addWidget(Checks);

  auto* bottom = new QHBoxLayout;
  auto* commandLabel = new QLabel(QStringLiteral("指定されたコマンド： "), this);
  CmdOption = new QLabel(this);
  CmdOption->setObjectName(QStringLiteral("CmdOption"));
  CmdOption->setAccessibleName(QStringLiteral("指定されたコマンド"));
  CmdOption->setTextFormat(Qt::PlainText);
  CmdOption->setTextInteractionFlags(Qt::TextSelectableByMouse);
  bottom->addWidget(commandLabel);
  bottom->addWidget(CmdOption, 1);
  layout->addLayout(bottom);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

void TCmdOptionDialog::LoadOptions(const QString& entry) {
  const ZelmoEntries::TOptionSet set = ZelmoEntries::ParseOptionSet(entry);
  if (entry.contains(u'(')) CmdTitle->setText(set.title);
  for (QCheckBox* box : boxes_)
    if (set.options.contains(OptionOf(box->text()))) box->setChecked(true);
  CmdOption->setText(set.options);
}

void TCmdOptionDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  // Nothing loaded: the player's own defaults.
  if (CmdOption->text().isEmpty())
    for (QCheckBox* box : boxes_) {
      const QString option = OptionOf(box->text());
      if (option == u"*x" || option == u"*p" || option == u"*e" || option == u"*a") box->setChecked(true);
    }
  Refresh();
}

void TCmdOptionDialog::Refresh() {
  QStringList options;
  for (QCheckBox* box : boxes_)
    if (box->isChecked()) options << OptionOf(box->text());
  CmdOption->setText(options.join(u' '));
}

QString TCmdOptionDialog::ResultEntry() const {
  return ZelmoEntries::ComposeOptionSet(CmdTitle->text(), CmdOption->text());
}

void TCmdOptionDialog::SetTitleVisible(bool visible) { titlePanel_->setVisible(visible); }
