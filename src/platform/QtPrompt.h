#pragma once
// The prompt seam's real implementation: QMessageBox, QFileDialog and
// QInputDialog, each preceded by the beep of its kind.

#include "common/Prompt.h"

#include <functional>

class QWidget;

// Loads Qt's own Japanese translations (qtbase_ja) and makes Japanese the
// default locale, so the standard dialogs, their buttons and the sizes,
// dates and file types they list read in Japanese whatever the system
// language.  False when the translations are not installed; the dialogs
// then keep Qt's English.
bool InstallQtTranslations();

class TQtPrompt : public TPrompt {
 public:
  // |parent| returns the window that owns the dialogs (may change over time).
  explicit TQtPrompt(std::function<QWidget*()> parent);

  TPromptButton Message(const TMessageRequest& request) override;
  TFileAnswer OpenFile(const TFileRequest& request) override;
  TFileAnswer SaveFile(const TFileRequest& request) override;
  TInputAnswer Input(const TInputRequest& request) override;
  void Beep(TPromptKind kind) override;

  // "説明|*.a;*.b|説明2|*.c" → Qt's "説明 (*.a *.b);;説明2 (*.c)".  The
  // dialogs show only the description (it names its patterns itself).
  static QStringList QtFilters(const QString& filter);

  // Lets a file dialog be customised (the preview panel hooks in here).
  std::function<void(class QFileDialog&)> customizeFileDialog;

 private:
  TFileAnswer RunFileDialog(const TFileRequest& request, bool save);
  std::function<QWidget*()> parent_;
};
