#include "palettes/Fonts.h"

#include <QCheckBox>
#include <QFontComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFontDialog::TFontDialog(QWidget* owner) : QDialog(owner, Qt::Tool) {
  setObjectName(QStringLiteral("FontDialog"));
  setWindowTitle(QStringLiteral("フォントの参照"));
  setModal(true);

  FontNames = new QFontComboBox(this);
  FontNames->setObjectName(QStringLiteral("FontNames"));
  FontNames->setFontFilters(QFontComboBox::AllFonts);
  FontNames->setAccessibleName(QStringLiteral("フォント名"));
  FontNames->setMinimumContentsLength(24);
  // The document names a font for the player on the listener's machine,
  // so a name not installed here may still be typed; "Arial" is the start
  // whether or not it is installed.
  const QString start = QStringLiteral("Arial");
  const int arial = FontNames->findText(start, Qt::MatchFixedString);
  if (arial >= 0)
    FontNames->setCurrentIndex(arial);
  else
    FontNames->setEditText(start);

  auto* styles = new QGroupBox(QStringLiteral("スタイル"), this);
  Bolds = new QCheckBox(QStringLiteral("太字(&B)"), styles);
  Bolds->setObjectName(QStringLiteral("Bolds"));
  QFont bold = Bolds->font();
  bold.setBold(true);
  Bolds->setFont(bold);
  Italics = new QCheckBox(QStringLiteral("斜体(&I)"), styles);
  Italics->setObjectName(QStringLiteral("Italics"));
  QFont italic = Italics->font();
  italic.setItalic(true);
  Italics->setFont(italic);
  auto* styleLayout = new QHBoxLayout(styles);
  styleLayout->addWidget(Bolds);
  styleLayout->addWidget(Italics);

  OK = new QPushButton(QStringLiteral("OK"), this);
  OK->setObjectName(QStringLiteral("OK"));
  OK->setDefault(true);
  Cancel = new QPushButton(QStringLiteral("キャンセル"), this);
  Cancel->setObjectName(QStringLiteral("Cancel"));
  connect(OK, &QPushButton::clicked, this, &QDialog::accept);
  connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* nameLabel = new QLabel(QStringLiteral("フォント名(&F)"), this);
  nameLabel->setBuddy(FontNames);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(OK);
  buttons->addWidget(Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(nameLabel);
  layout->addWidget(FontNames);
  layout->addWidget(styles);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString TFontDialog::FontName() const { return FontNames->currentText().trimmed(); }

int TFontDialog::StyleDigit() const {
  if (Bolds->isChecked() && Italics->isChecked()) return 3;
  if (Italics->isChecked()) return 2;
  if (Bolds->isChecked()) return 1;
  return 0;
}

QString TFontDialog::CommandContent() const { return FontName() + u',' + QString::number(StyleDigit()); }
