#include "NuvoEditDocument.h"

#include "NuvoEdit.h"

#include <QFileInfo>

TNuvoEditDocument::TNuvoEditDocument(TNuvoEdit* edit) : edit_(edit) {}

QString TNuvoEditDocument::SelectedText() const { return edit_ ? edit_->SelectedText() : QString(); }

int TNuvoEditDocument::SelStart() const { return edit_ ? edit_->SelStart() : 0; }

int TNuvoEditDocument::SelLength() const { return edit_ ? edit_->SelLength() : 0; }

void TNuvoEditDocument::SetSelection(int start, int finish) {
  if (edit_) edit_->SetSelection(start, finish);
}

void TNuvoEditDocument::ReplaceSelection(const QString& text, bool undoable) {
  if (edit_) edit_->ReplaceSelection(text, undoable);
}

void TNuvoEditDocument::WrapSelection(const QString& before, const QString& after) {
  if (edit_) edit_->WrapSelection(before, after);
}

void TNuvoEditDocument::LockUpdate(bool unlocked) {
  if (edit_) edit_->LockUpdate(unlocked);
}

bool TNuvoEditDocument::UpdateLocked() const { return edit_ && edit_->UpdateLocked(); }

QString TNuvoEditDocument::FileName() const {
  if (!edit_ || edit_->FileName().isEmpty()) return {};
  return QFileInfo(edit_->FileName()).absoluteFilePath();
}

void TNuvoEditDocument::BeginScriptRun() {
  if (!edit_ || grouping_) return;
  // Every edit made while this block is open, through any cursor of the
  // document, becomes part of one undo step.
  group_ = QTextCursor(edit_->document());
  group_.beginEditBlock();
  grouping_ = true;
}

void TNuvoEditDocument::EndScriptRun() {
  if (!grouping_) return;
  grouping_ = false;
  if (edit_) group_.endEditBlock();
  group_ = QTextCursor();
}
