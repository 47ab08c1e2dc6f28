#include "app/DocumentStatus.h"

#include "editor/widgets/NuvoEdit.h"
#include "editor/widgets/StatusPanels.h"

#include <QFontMetrics>
#include <QLabel>

TDocumentStatus::TDocumentStatus(TNuvoEdit* edit, TStatusPanels* panels, QLabel* lastTime, QObject* parent)
    : QObject(parent), edit_(edit), panels_(panels), lastTime_(lastTime) {
  connect(edit_, &TNuvoEdit::OnChangeFile, this, &TDocumentStatus::ChangeFile);
  connect(edit_, &TNuvoEdit::OnChangeModify, this, &TDocumentStatus::ChangeModify);
  connect(edit_, &TNuvoEdit::OnChangeOverWrite, this, &TDocumentStatus::ChangeOverWrite);
  connect(edit_, &QPlainTextEdit::cursorPositionChanged, this, &TDocumentStatus::ShowCaret);
  connect(edit_, &QPlainTextEdit::selectionChanged, this, &TDocumentStatus::ShowCaret);
}

void TDocumentStatus::ChangeFile() {
  panels_->ShowFile(edit_->FileName());
  lastTime_->clear();
}

void TDocumentStatus::ChangeModify() { panels_->ShowModified(edit_->Modified()); }

void TDocumentStatus::ChangeOverWrite() {
  panels_->ShowOverWrite(edit_->OverWrite());
  ShowCaret();
}

void TDocumentStatus::ShowCaret() {
  // A file being shown: its caret is placed (and this called) at the end.
  if (edit_->LayingOut()) return;
  panels_->ShowCaret(edit_->CaretLine(), edit_->CaretColumn());
  // A block caret one "W" wide in overwrite mode, a thin bar otherwise.
  // Setting the width asks Qt for the caret's place, which on a line that is
  // not laid out yet (a large file being shown) analyses the whole line: only
  // when it changes.
  const QFontMetrics metrics(edit_->font());
  const int width = edit_->OverWrite() ? metrics.horizontalAdvance(u'W') : 1;
  if (edit_->cursorWidth() != width) edit_->setCursorWidth(width);
}
