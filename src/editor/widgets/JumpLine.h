#pragma once
// The go-to-line box: a small panel over the editor with a line number box.
// Enter (or a double click) moves the caret to that line; Escape or a click
// elsewhere closes it.

#include <QFrame>

class QLabel;
class QSpinBox;
class TNuvoEdit;

class TJumpLine : public QFrame {
  Q_OBJECT
 public:
  TJumpLine(TNuvoEdit* editor, QWidget* parent);

  // Shows the box at |topLeft| (in the parent's coordinates) and focuses it.
  void Popup(const QPoint& topLeft);
  QSpinBox* LineJumpValue() const { return value_; }
  QLabel* MaxLine() const { return maxLine_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void JumpLineEnter();
  void Jump();
  void PopExit();

  TNuvoEdit* editor_;
  QSpinBox* value_;
  QLabel* maxLine_;
};
