#pragma once
// The editor control as the document scripts act on.  A script run's
// changes are grouped into one undo step, so one Undo takes back what the
// script did; each change still reaches the view at once, so a script that
// shows a message mid-run shows it over the changed text.  A script that
// suspends updates (Update := 0) before many changes has the view catch up
// once, when it resumes them or the run ends.

#include "scripthost/ScriptDocument.h"

#include <QPointer>

#include "editor/widgets/NuvoEdit.h"

class TNuvoEdit;

class TNuvoEditDocument : public TScriptDocument {
 public:
  explicit TNuvoEditDocument(TNuvoEdit* edit);

  TNuvoEdit* Edit() const { return edit_; }

  int Length() const override;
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
  // Runs |change| as part of the run's undo step: the first change of a run
  // opens a new step, later ones join it.
  template <class Change>
  void Grouped(Change change);

  QPointer<TNuvoEdit> edit_;
  bool grouping_ = false;
  int baseUndoSteps_ = 0;
};
