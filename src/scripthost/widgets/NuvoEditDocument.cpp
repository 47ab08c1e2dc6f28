#include "scripthost/widgets/NuvoEditDocument.h"

#include "editor/widgets/NuvoEdit.h"

#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>

TNuvoEditDocument::TNuvoEditDocument(TNuvoEdit* edit) : edit_(edit) {}

int TNuvoEditDocument::Length() const {
  // The document counts the paragraph separator after the last line too.
  return edit_ ? edit_->document()->characterCount() - 1 : 0;
}

QString TNuvoEditDocument::SelectedText() const { return edit_ ? edit_->SelectedText() : QString(); }

int TNuvoEditDocument::SelStart() const { return edit_ ? edit_->SelStart() : 0; }

int TNuvoEditDocument::SelLength() const { return edit_ ? edit_->SelLength() : 0; }

void TNuvoEditDocument::SetSelection(int start, int finish) {
  if (edit_) edit_->SetSelection(start, finish);
}

template <class Change>
void TNuvoEditDocument::Grouped(Change change) {
  if (!edit_) return;
  // While updates are suspended the editor holds one edit block open over
  // the changes, which already makes them one step (or part of the run's);
  // inside it the undo steps are not counted yet, so the test below would
  // ask the wrong question.
  if (!grouping_ || edit_->UpdateLocked()) {
    change();
    return;
  }
  // Only a change that follows one of this run's own steps joins it; the
  // user's last edit before the run stays a step of its own.
  QTextCursor group(edit_->document());
  if (edit_->document()->availableUndoSteps() > baseUndoSteps_) group.joinPreviousEditBlock();
  else group.beginEditBlock();
  change();
  group.endEditBlock();
}

void TNuvoEditDocument::ReplaceSelection(const QString& text, bool undoable) {
  Grouped([&] { edit_->ReplaceSelection(text, undoable); });
}

void TNuvoEditDocument::WrapSelection(const QString& before, const QString& after) {
  Grouped([&] { edit_->WrapSelection(before, after); });
}

void TNuvoEditDocument::LockUpdate(bool unlocked) {
  if (!edit_) return;
  // Suspended after the run has changed something: what follows joins the
  // run's step, as unsuspended changes do.
  const bool runHasStep = grouping_ && edit_->document()->availableUndoSteps() > baseUndoSteps_;
  edit_->LockUpdate(unlocked, runHasStep);
}

bool TNuvoEditDocument::UpdateLocked() const { return edit_ && edit_->UpdateLocked(); }

QString TNuvoEditDocument::FileName() const {
  if (!edit_ || edit_->FileName().isEmpty()) return {};
  return QFileInfo(edit_->FileName()).absoluteFilePath();
}

void TNuvoEditDocument::BeginScriptRun() {
  if (!edit_) return;
  grouping_ = true;
  baseUndoSteps_ = edit_->document()->availableUndoSteps();
}

void TNuvoEditDocument::EndScriptRun() { grouping_ = false; }
