#include "palettes/TextEffect.h"

#include "platform/EditBoxes.h"
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TTextWipeDialog::TTextWipeDialog(QWidget* owner) : QDialog(owner, Qt::Tool) {
  setObjectName(QStringLiteral("TextWipeDialog"));
  setWindowTitle(QStringLiteral("テキストエフェクト"));
  setModal(true);

  MarqueeTypes = new QGroupBox(QStringLiteral("ワイプ形式"), this);
  MarqueeTypes->setObjectName(QStringLiteral("MarqueeTypes"));
  NoWipe = new QRadioButton(QStringLiteral("効果なし(&N)"), MarqueeTypes);
  MarqueeRight = new QRadioButton(QStringLiteral("右へマーキー(&R)"), MarqueeTypes);
  MarqueeLeft = new QRadioButton(QStringLiteral("左へマーキー(&L)"), MarqueeTypes);
  kinds_ = new QButtonGroup(this);
  kinds_->addButton(NoWipe, 0);
  kinds_->addButton(MarqueeRight, 1);
  kinds_->addButton(MarqueeLeft, 2);
  // No choice is made when the dialog opens: a group of radio buttons with
  // none checked, until the user picks one.
  auto* kinds = new QVBoxLayout(MarqueeTypes);
  kinds->addWidget(NoWipe);
  kinds->addWidget(MarqueeRight);
  kinds->addWidget(MarqueeLeft);

  WaitTimes = new QLineEdit(QStringLiteral("_8"), this);
  WaitTimes->setObjectName(QStringLiteral("WaitTimes"));
  auto* waitLabel = new QLabel(QStringLiteral("待ち時間(&W)"), this);
  KeepWholeText(*WaitTimes);
  NameByLabel(*waitLabel, *WaitTimes);

  OK = new QPushButton(QStringLiteral("OK"), this);
  OK->setObjectName(QStringLiteral("OK"));
  OK->setDefault(true);
  Cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  Cancel->setObjectName(QStringLiteral("Cancel"));
  Cancel->setAccessibleName(QStringLiteral("キャンセル"));
  connect(OK, &QPushButton::clicked, this, &QDialog::accept);
  connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* wait = new QHBoxLayout;
  wait->addWidget(waitLabel);
  wait->addWidget(WaitTimes);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(OK);
  buttons->addWidget(Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(MarqueeTypes);
  layout->addLayout(wait);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

int TTextWipeDialog::WipeKind() const { return std::max(0, kinds_->checkedId()); }

QString TTextWipeDialog::WaitText() const { return WaitTimes->text(); }
