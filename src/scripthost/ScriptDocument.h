#pragma once
// The document as scripts see it: a selection over a plain text and the few
// text-changing primitives the bindings need.  The editor control and the
// headless text buffer both implement it, so the same bindings run inside
// the editor and in batch runs without a display.
//
// Positions count characters of the text (a double-byte character counts
// one, a line break counts one).  Texts use "\n" between lines.

#include <QString>

class TScriptDocument {
 public:
  virtual ~TScriptDocument() = default;

  // The number of characters of the whole text.
  virtual int Length() const = 0;
  virtual QString SelectedText() const = 0;
  virtual int SelStart() const = 0;
  virtual int SelLength() const = 0;
  // Selects from |start| (anchor) to |finish| (caret); both are clamped to
  // the text, and |finish| may lie before |start|.
  virtual void SetSelection(int start, int finish) = 0;
  // Replaces the selection (or inserts at the caret); the caret ends after
  // the new text with nothing selected.
  virtual void ReplaceSelection(const QString& text, bool undoable) = 0;
  // Puts |before| in front of the selection and |after| behind it; the
  // selection stays on the same text.
  virtual void WrapSelection(const QString& before, const QString& after) = 0;
  // false suspends the view following the document (its layout, painting
  // and whatever follows each change), true resumes it and lets it catch up
  // once.  Reads see every change at once either way.
  virtual void LockUpdate(bool unlocked) = 0;
  virtual bool UpdateLocked() const = 0;
  // Full path of the document's file; empty for an untitled document.
  virtual QString FileName() const = 0;

  // A script run begins and ends; an editor groups the run's changes into
  // one undo step here.
  virtual void BeginScriptRun() {}
  virtual void EndScriptRun() {}
};
