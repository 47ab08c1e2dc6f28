#pragma once
// The wipe dialog of the TEXT and MARK commands: a wipe form (none, a
// marquee to the right or to the left; nothing chosen when it opens) and
// the wait time written after each line ("_8").  A small tool window
// centred on its owner, made for one use.

#include <QDialog>

class QButtonGroup;
class QLineEdit;
class QGroupBox;
class QPushButton;
class QRadioButton;

class TTextWipeDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TTextWipeDialog(QWidget* owner = nullptr);

  // 0 no choice or "効果なし", 1 marquee to the right, 2 to the left.
  int WipeKind() const;
  QString WaitText() const;

  QGroupBox* MarqueeTypes = nullptr;
  QRadioButton* NoWipe = nullptr;
  QRadioButton* MarqueeRight = nullptr;
  QRadioButton* MarqueeLeft = nullptr;
  QLineEdit* WaitTimes = nullptr;
  QPushButton* OK = nullptr;
  QPushButton* Cancel = nullptr;

 private:
  QButtonGroup* kinds_ = nullptr;
};
