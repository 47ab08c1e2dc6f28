#pragma once
// The generic-symbol palette: the sixteen finger declarations, the
// separator of the settings and seven pairs of marks that enclose the
// selection.  Every button is also Shift+Ctrl+letter in the editor
// (EditKeyDown), whichever page of the palette is showing.

#include <QFrame>
#include <QString>

#include <functional>

class QKeyEvent;
class QPushButton;
class TNuvoEdit;

class TInsTab : public QFrame {
  Q_OBJECT

 public:
  // |separator| gives the separator setting at each click.
  TInsTab(TNuvoEdit* edit, std::function<QString()> separator, QWidget* parent = nullptr);

  // The button name Shift+Ctrl+|key| clicks ("InsertA", "InsertAA" …), or
  // null for a key that has none.
  static const char* ButtonForKey(int key);

  // The editor's key-down: with exactly Shift+Ctrl held, a letter clicks
  // its button.  True when a button was clicked.
  bool EditKeyDown(const QKeyEvent* event);

  QPushButton* Button(const char* name) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FitCaptions();
  void InsertFingClick(QPushButton* button);
  void InsertSepClick();
  void InsertMark(QPushButton* button);
  void ReturnFocus();

  TNuvoEdit* edit_;
  std::function<QString()> separator_;
};
