#pragma once
// The status bar follows the document: its file, the modified mark, insert
// or overwrite, the caret's line and column; and the caret's shape follows
// overwrite mode.

#include <QObject>

class QLabel;
class TNuvoEdit;
class TStatusPanels;

class TDocumentStatus : public QObject {
  Q_OBJECT
 public:
  // |lastTime| is the tool bar's last-run label, cleared with a new file.
  TDocumentStatus(TNuvoEdit* edit, TStatusPanels* panels, QLabel* lastTime, QObject* parent);

  // Shows the caret's place now (the first show calls it).
  void ShowCaret();

 private:
  void ChangeFile();
  void ChangeModify();
  void ChangeOverWrite();

  TNuvoEdit* edit_;
  TStatusPanels* panels_;
  QLabel* lastTime_;
};
