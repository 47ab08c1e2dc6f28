#include "dialogs/SearchDlg.h"

#include "dialogs/HistoryCombo.h"
#include "platform/EditBoxes.h"
#include "platform/HelpViewer.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TSearchDialog::TSearchDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SearchDialog"));
  setWindowTitle(QStringLiteral("検索"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);

  Label4 = new QLabel(QStringLiteral("検索文字列(&S)"), this);
  Label4->setObjectName(QStringLiteral("Label4"));
  SearchText = new THistoryCombo(this);
  SearchText->setObjectName(QStringLiteral("SearchText"));
  SearchText->setMinimumWidth(260);
  NameByLabel(*Label4, *SearchText);
  UseHistoryList(*SearchText, 0);

  auto check = [this](const char* name, const QString& caption, bool on) {
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(on);
    return box;
  };
  WordWhole = check("WordWhole", QStringLiteral("文字単位の検索(&W)"), false);
  MatchCase = check("MatchCase", QStringLiteral("大小文字区別(&I)"), false);
  ToTop = check("ToTop", QStringLiteral("文頭から検索(&T)"), false);
  ExpandEnt = check("ExpandEnt", QStringLiteral("\\n=改行、\\t=タブ文字(&E)"), true);

  auto button = [this](const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
  };
  GoFind = button("GoFind", QStringLiteral("検索"));
  GoFind->setDefault(true);
  Cancel = button("Cancel", QStringLiteral("キャンセル"));
  Help = button("Help", QStringLiteral("ヘルプ(&H)"));
  connect(GoFind, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(Cancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
  connect(Help, &QPushButton::clicked, this, &TSearchDialog::HelpClick);

  texts_ = new QGridLayout;
  texts_->addWidget(Label4, 0, 0);
  texts_->addWidget(SearchText, 0, 1);
  options_ = new QVBoxLayout;
  for (QCheckBox* box : {WordWhole, MatchCase, ToTop, ExpandEnt}) options_->addWidget(box);
  auto* left = new QVBoxLayout;
  left->addLayout(texts_);
  left->addLayout(options_);
  left->addStretch();
  buttons_ = new QVBoxLayout;
  buttons_->addWidget(GoFind);
  buttons_->addWidget(Cancel);
  buttons_->addWidget(Help);
  buttons_->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(buttons_);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  SearchText->setFocus();
}

void TSearchDialog::HelpClick() {
  // The help window belongs to the dialog, so it can be used while the
  // dialog is open.
  THelpViewer::ShowTopic(this, kHelpTopic);
}

void TSearchDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (centred_) return;
  centred_ = true;
  const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
  if (screen) move(screen->availableGeometry().center() - rect().center());
}
