#pragma once
// A plain text with a selection, for running scripts without the editor
// (vadrun --doc and the tests).  Behaves as the editor control does for
// every primitive the script bindings use.

#include "scripthost/ScriptDocument.h"

class TScriptTextBuffer : public TScriptDocument {
 public:
  TScriptTextBuffer() = default;
  // |text| may use CR LF, CR or LF; it is held with "\n".  The caret starts
  // at position 0 with nothing selected.
  explicit TScriptTextBuffer(const QString& text, const QString& fileName = {});

  QString Text() const { return text_; }
  void SetText(const QString& text);
  void SetFileName(const QString& fileName) { fileName_ = fileName; }
  // The caret (the moving end of the selection).
  int Caret() const { return caret_; }

  int Length() const override { return static_cast<int>(text_.size()); }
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

  QString text_;
  QString fileName_;
  int anchor_ = 0;
  int caret_ = 0;
  bool locked_ = false;
};
