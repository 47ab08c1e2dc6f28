#include "midi/widgets/ValueBar.h"

#include <QKeyEvent>

TValueBar::TValueBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {}

void TValueBar::keyPressEvent(QKeyEvent* event) {
  // Page keys, Home, End and the wheel keep the scroll bar's own meaning.
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
      triggerAction(SliderSingleStepSub);
      event->accept();
      return;
    case Qt::Key_Right:
    case Qt::Key_Up:
      triggerAction(SliderSingleStepAdd);
      event->accept();
      return;
    default:
      QScrollBar::keyPressEvent(event);
  }
}
