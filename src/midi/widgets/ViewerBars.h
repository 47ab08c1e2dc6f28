#pragma once
// The controller bars the instrument and drum viewers share: a scroll bar
// stepping by 1 and 10 with a right-aligned label showing its value.

#include <QString>

#include <cstdint>

class QLabel;
class QScrollBar;
class QWidget;

namespace ViewerBars {

inline constexpr int kReverbDefault = 40;

QScrollBar* MakeBar(QWidget* parent, const char* name, int minimum, int maximum, int value);
QLabel* MakeValueLabel(QWidget* parent, const char* name, int value);
// "+p" for a positive pan, plain p otherwise ("0", "-12").
QString PanText(int position);
// Both bytes of a 16-bit controller pair carry |value| (coarse and fine).
uint16_t BothBytes(int value);

}  // namespace ViewerBars
