#pragma once
// The editor control as the document scripts act on.  A script run's
// changes are grouped into one undo step, so one Undo takes back what the
// script did.

#include "ScriptDocument.h"

#include <QPointer>
#include <QTextCursor>

#include "NuvoEdit.h"

class TNuvoEdit;

class TNuvoEditDocument : public TScriptDocument {
 public:
  explicit TNuvoEditDocument(TNuvoEdit* edit);

  TNuvoEdit* Edit() const { return edit_; }

  QString SelectedText() const override;
  int SelStart() const override;
  int SelLength() const override;
  void SetSelection(int start, int finish) override;
  void ReplaceSelection(const QString& text, bool undoable) override;
  void WrapSelection(const QString& before, const QString& after) override;
  void LockUpdate(bool unlocked) override;
  bool UpdateLocked() const override;
  // The absolute path, so scripts can open files beside the document.
  QString FileName() const override;

  void BeginScriptRun() override;
  void EndScriptRun() override;

 private:
  QPointer<TNuvoEdit> edit_;
  QTextCursor group_;
  bool grouping_ = false;
};
