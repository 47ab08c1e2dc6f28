#include "midi/widgets/ViewerBars.h"

#include "midi/widgets/ValueBar.h"

#include <QLabel>

namespace ViewerBars {

QScrollBar* MakeBar(QWidget* parent, const char* name, int minimum, int maximum, int value) {
  auto* bar = new TValueBar(parent);
  bar->setObjectName(QString::fromLatin1(name));
  bar->setOrientation(Qt::Horizontal);
  bar->setRange(minimum, maximum);
  bar->setSingleStep(1);
  bar->setPageStep(10);
  bar->setValue(value);
  bar->setFocusPolicy(Qt::StrongFocus);
  bar->setMinimumWidth(110);
  return bar;
}

QLabel* MakeValueLabel(QWidget* parent, const char* name, int value) {
  auto* label = new QLabel(QString::number(value), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Room for "-64" so the bar does not move as the value changes.
  label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("-000")));
  return label;
}

QString PanText(int position) {
  return position > 0 ? QStringLiteral("+%1").arg(position) : QString::number(position);
}

uint16_t BothBytes(int value) {
  const auto byte = static_cast<uint16_t>(value & 0xFF);
  return static_cast<uint16_t>((byte << 8) | byte);
}

}  // namespace ViewerBars
