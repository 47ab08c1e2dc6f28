#include "dialogs/ReplaceDlg.h"

#include "dialogs/HistoryCombo.h"
#include "platform/EditBoxes.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <iterator>

TReplaceDialog::TReplaceDialog(QWidget* parent) : TSearchDialog(parent) {
  setObjectName(QStringLiteral("ReplaceDialog"));
  setWindowTitle(QStringLiteral("置き換え"));

  Label1 = new QLabel(QStringLiteral("置き換える文字列(&R)"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  ReplaceText = new THistoryCombo(this);
  ReplaceText->setObjectName(QStringLiteral("ReplaceText"));
  ReplaceText->setMinimumWidth(260);
  NameByLabel(*Label1, *ReplaceText);
  UseHistoryList(*ReplaceText, 1);
  SwapText = new QPushButton(QStringLiteral("↑↓"), this);
  SwapText->setObjectName(QStringLiteral("SwapText"));
  SwapText->setAutoDefault(false);
  SwapText->setAccessibleName(QStringLiteral("検索文字列と置き換える文字列を入れ替える"));
  SwapText->setToolTip(QStringLiteral("検索文字列と置き換える文字列を入れ替えます"));
  SwapText->setFixedWidth(SwapText->fontMetrics().horizontalAdvance(SwapText->text()) + 16);
  connect(SwapText, &QPushButton::clicked, this, &TReplaceDialog::SwapTextClick);
  texts_->addWidget(SwapText, 0, 2, 2, 1);
  texts_->addWidget(Label1, 1, 0);
  texts_->addWidget(ReplaceText, 1, 1);

  LoopReplace = new QCheckBox(QStringLiteral("連続置き換え(&L)"), this);
  LoopReplace->setObjectName(QStringLiteral("LoopReplace"));
  options_->addWidget(LoopReplace);

  GoFind->setText(QStringLiteral("次を検索(&N)"));
  GoFind->setDefault(false);
  GoReplace = new QPushButton(QStringLiteral("おきかえ(&R)"), this);
  GoReplace->setObjectName(QStringLiteral("GoReplace"));
  GoReplace->setAutoDefault(false);
  GoReplace->setDefault(true);
  connect(GoReplace, &QPushButton::clicked, this, [this] { done(mrYes); });
  buttons_->insertWidget(0, GoReplace);

  // Tab goes through the dialog as it reads: both texts first, then the
  // options, then the buttons from the top.
  QWidget* const order[] = {SearchText, ReplaceText, SwapText,  WordWhole, MatchCase, ToTop,
                            ExpandEnt,  LoopReplace, GoReplace, GoFind,    Cancel,    Help};
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

void TReplaceDialog::SwapTextClick() {
  const QString above = SearchText->currentText();
  SearchText->setEditText(ReplaceText->currentText());
  ReplaceText->setEditText(above);
}
