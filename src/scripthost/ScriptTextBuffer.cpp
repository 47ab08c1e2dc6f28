#include "scripthost/ScriptTextBuffer.h"

#include "common/Codec.h"

#include <algorithm>

TScriptTextBuffer::TScriptTextBuffer(const QString& text, const QString& fileName)
    : text_(Cp932::NormalizeLineEnds(text)), fileName_(fileName) {}

void TScriptTextBuffer::SetText(const QString& text) {
  text_ = Cp932::NormalizeLineEnds(text);
  anchor_ = caret_ = 0;
}

int TScriptTextBuffer::Clamp(int position) const {
  return std::clamp(position, 0, static_cast<int>(text_.size()));
}

QString TScriptTextBuffer::SelectedText() const { return text_.mid(SelStart(), SelLength()); }

int TScriptTextBuffer::SelStart() const { return std::min(anchor_, caret_); }

int TScriptTextBuffer::SelLength() const { return std::abs(caret_ - anchor_); }

void TScriptTextBuffer::SetSelection(int start, int finish) {
  anchor_ = Clamp(start);
  caret_ = Clamp(finish);
}

void TScriptTextBuffer::ReplaceSelection(const QString& text, bool /*undoable*/) {
  const QString inserted = Cp932::NormalizeLineEnds(text);
  const int start = SelStart();
  text_.replace(start, SelLength(), inserted);
  anchor_ = caret_ = start + static_cast<int>(inserted.size());
}

void TScriptTextBuffer::WrapSelection(const QString& before, const QString& after) {
  // Same steps as the editor control: the wrapped text goes in as one
  // replacement, then the original text is selected again.
  const int start = SelStart();
  const int end = start + SelLength();
  const QString beforeText = Cp932::NormalizeLineEnds(before);
  ReplaceSelection(beforeText + SelectedText() + after, true);
  const int shift = static_cast<int>(beforeText.size());
  SetSelection(start + shift, end + shift);
}
