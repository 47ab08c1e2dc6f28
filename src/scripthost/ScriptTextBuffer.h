#pragma once
// A plain text with a selection, for running scripts without the editor
// (vadrun --doc and the tests).  Behaves as the editor control does for
// every primitive the script bindings use.
//
// Scripts insert thousands of times in one place of a song that may hold
// megabytes, so the text is kept as a gap buffer: one array whose unused
// stretch (the gap) sits where the last edit happened.  An edit at or near
// that place costs the size of the edit, not of the text behind it.

#include "scripthost/ScriptDocument.h"

#include <QString>
#include <QStringView>

class TScriptTextBuffer : public TScriptDocument {
 public:
  TScriptTextBuffer() = default;
  // |text| may use CR LF, CR or LF; it is held with "\n".  The caret starts
  // at position 0 with nothing selected.
  explicit TScriptTextBuffer(const QString& text, const QString& fileName = {});

  // The whole text, joined from the two sides of the gap.
  QString Text() const;
  void SetText(const QString& text);
  void SetFileName(const QString& fileName) { fileName_ = fileName; }
  // The caret (the moving end of the selection).
  int Caret() const { return caret_; }

  int Length() const override { return static_cast<int>(Size()); }
  QString SelectedText() const override;
  int SelStart() const override;
  int SelLength() const override;
  void SetSelection(int start, int finish) override;
  void ReplaceSelection(const QString& text, bool undoable) override;
  void WrapSelection(const QString& before, const QString& after) override;
  void LockUpdate(bool unlocked) override { locked_ = !unlocked; }
  bool UpdateLocked() const override { return locked_; }
  QString FileName() const override { return fileName_; }

 private:
  int Clamp(int position) const;
  // Characters of text held (the array less the gap).
  qsizetype Size() const { return buffer_.size() - (gapEnd_ - gapStart_); }
  // The text before the gap and the text behind it.
  QStringView Front() const { return QStringView(buffer_).first(gapStart_); }
  QStringView Back() const { return QStringView(buffer_).sliced(gapEnd_); }
  // Removes the text positions [from, to) and leaves the gap at |from|;
  // only the text between the old gap and that place moves.
  void EraseAndMoveGap(qsizetype from, qsizetype to);
  // Makes the gap hold at least |size| characters.
  void ReserveGap(qsizetype size);
  // Takes |text|, its line ends made "\n", as the whole text, the gap behind it.
  void Hold(const QString& text);

  // The text is buffer_[0, gapStart_) followed by buffer_[gapEnd_, end);
  // what lies in between is unused.
  QString buffer_;
  qsizetype gapStart_ = 0;
  qsizetype gapEnd_ = 0;
  QString fileName_;
  int anchor_ = 0;
  int caret_ = 0;
  bool locked_ = false;
};
