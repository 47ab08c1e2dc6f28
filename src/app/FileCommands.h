#pragma once
// The file commands: new, open, save, save as, the recent-file history, the
// folder shortcuts, "save the settings now" and exit; and the document's
// lifecycle they share with drops and the command line.

#include "editor/Document.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QDragEnterEvent;
class QDropEvent;
class QWidget;
class TCommandRegistry;
class TOrlentaMainForm;

class TFileCommands : public QObject {
  Q_OBJECT
 public:
  TFileCommands(TOrlentaMainForm& form, TCommandRegistry& commands);

  // Creates the file commands' items with their handlers (the menus must
  // exist already).
  void Install();

  // Asks whether a modified document may go (saving it on Yes); true when
  // it may.  The document itself stays as it is, changes and all, until
  // something replaces it.
  bool ConfirmDiscard();
  void OpenDocument(const QString& path);
  void NewClick();
  void OpenClick();
  bool SaveClick();
  bool SaveAsClick();
  void HistoryClick(int index);
  void AllRemoveClick();
  void OpenFolder(int tag);
  // Files dropped from the desktop: the first one becomes the document.
  void DropFiles(const QStringList& paths);
  // The folder of the document's file, empty for an unsaved document.
  QString DocumentFolder() const;

  // Files dropped on |editor| open as the document, like drops on the window.
  void AcceptDropsOn(QWidget* editor);
  // A drag over the window: taken when it carries files.
  static void DragEnter(QDragEnterEvent* event);
  // A drop: its local files go to DropFiles; false when it carried none.
  bool Drop(QDropEvent* event);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TDocResult SaveAsking(const std::function<TDocResult(TUnencodable)>& save);
  // A standard MIDI file becomes a new untitled document through Transko.
  void ImportMidi(const QString& path);
  // The document as a MIDI file at |path| through the Zelmo player.
  bool ExportMidi(const QString& path);
  void RebuildFileHistoryMenu();
  void UpdateFolderMenu();
  static QString OpenFilter();
  static QString SaveFilter();

  TOrlentaMainForm& form_;
  TCommandRegistry& commands_;
  // The user answered No to saving the changes before the command under
  // way: a load the user stops gives the document its changes back.
};
