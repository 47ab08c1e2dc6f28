#pragma once
// The preview panel of the open and save dialogs: the selected Zelmo file's
// song title (from its "*HEAD" command) and its whole text, with an icon
// whose menu plays the file with Zelmo or the standard external player.

#include "zelmo/SongTitleText.h"

#include <QString>
#include <QWidget>

class QCheckBox;
class QFileDialog;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;
class TZelmoCommands;

class TOpenDlgSupport : public QWidget {
  Q_OBJECT
 public:
  // The panel inside |dialog|, along its bottom edge; |commands| plays.
  TOpenDlgSupport(QFileDialog& dialog, TZelmoCommands* commands);

  // Shown when a file has no "*HEAD" command.
  static QString NoTitle() { return SongTitleText::NoTitle(); }
  // The song title of a Zelmo text, or NoTitle().
  static QString SongTitleOf(const QString& text);
  // Only these extensions, in this letter case, are previewed.
  static bool Previewed(const QString& path);
  // The preview shows a song's beginning: this many bytes of it at most
  // (a little more, to end between characters), so that a large file or
  // one long line does not hold the dialog while it is laid out.
  static constexpr qsizetype kPreviewBytes = 64 * 1024;
  // The text the preview shows for |path|; false when it cannot be read.
  static bool PreviewText(const QString& path, QString* text);

  // The dialog's events.
  void FolderChange();
  void SelectionChange(const QString& path);
  // The file the popup's commands act on.
  QString SelectedPath() const { return selected_; }

  QCheckBox* UseOpenPreview = nullptr;
  QToolButton* PreviewIcon = nullptr;
  QLabel* SongTitle = nullptr;
  QPlainTextEdit* DescriptView = nullptr;
  QMenu* PreviewPopup = nullptr;

 private:
  void PopupOpening();

  TZelmoCommands* commands_;
  QString selected_;
};
