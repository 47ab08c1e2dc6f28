#pragma once
// The columns of a file dialog's detail list, wide enough for what they
// show.  Qt sizes them once for English samples ("mp3Folder", "10/29/81
// 02:02PM"), which cuts the Japanese type and date texts; and its first
// size leaves the date column outside the list.  This sizes the size, type
// and date columns for their header and their texts (again once the folder
// has been read), and widens the dialog, within the screen, until every
// column shows.

#include <QObject>

class QFileDialog;
class QTreeView;

class TFileDialogColumns : public QObject {
  Q_OBJECT
 public:
  // Works on |dialog| from now on; owned by it.
  static void Fit(QFileDialog& dialog);

  // The width the list needs to show every column as sized.
  static int NeededListWidth(const QTreeView& list);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TFileDialogColumns(QFileDialog& dialog, QTreeView& list);
  void SizeColumns(bool toContents);
  void WidenDialog();

  QFileDialog& dialog_;
  QTreeView& list_;
};
