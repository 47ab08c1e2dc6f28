#pragma once
// The font dialog of the FONT command: an installed font, each name shown
// in its own face, and the styles bold and italic.  Its result is the
// command's content, "Arial,1": the name and a style digit (0 none, 1 bold,
// 2 italic, 3 both).  A small tool window centred on its owner, made for
// one use; it starts on "Arial".

#include <QDialog>

class QCheckBox;
class QFontComboBox;
class QPushButton;

class TFontDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TFontDialog(QWidget* owner = nullptr);

  QString FontName() const;
  // 0 none, 1 bold, 2 italic, 3 bold and italic.
  int StyleDigit() const;
  // "name,digit".
  QString CommandContent() const;

  QFontComboBox* FontNames = nullptr;
  QCheckBox* Bolds = nullptr;
  QCheckBox* Italics = nullptr;
  QPushButton* OK = nullptr;
  QPushButton* Cancel = nullptr;
};
