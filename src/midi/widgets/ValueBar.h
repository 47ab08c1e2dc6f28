#pragma once
// A horizontal scroll bar that sets a value: the arrow keys move it the way
// the value reads, Left and Down lower it, Right and Up raise it.  (Qt's
// scroll bars move Up and Left towards the start of a scrolled view, which
// on a horizontal bar turns Left into a raise.)

#include <QScrollBar>

class TValueBar : public QScrollBar {
  Q_OBJECT
 public:
  explicit TValueBar(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};
