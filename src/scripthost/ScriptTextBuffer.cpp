#include "scripthost/ScriptTextBuffer.h"

#include "common/Codec.h"

#include <algorithm>

namespace {

// The floor of a new gap keeps a small text from growing on every edit.
constexpr qsizetype kMinGap = 256;

}  // namespace

TScriptTextBuffer::TScriptTextBuffer(const QString& text, const QString& fileName) : fileName_(fileName) {
  Hold(text);
}

void TScriptTextBuffer::Hold(const QString& text) {
  // The normalised copy is the buffer's own, so the gap can be added at its
  // end by growing it in place (for a large block, without copying), and
  // the first edit does not have to copy the whole text.
  buffer_ = Cp932::NormalizeLineEnds(text);
  gapStart_ = buffer_.size();
  // An eighth more: a loaded text may only be read, or edited a little.
  buffer_.resize(gapStart_ + std::max(kMinGap, gapStart_ / 8));
  gapEnd_ = buffer_.size();
}

QString TScriptTextBuffer::Text() const {
  if (gapEnd_ == buffer_.size()) return Front().toString();
  QString text;
  text.reserve(Size());
  text.append(Front());
  text.append(Back());
  return text;
}

void TScriptTextBuffer::SetText(const QString& text) {
  Hold(text);
  anchor_ = caret_ = 0;
}

int TScriptTextBuffer::Clamp(int position) const { return std::clamp(position, 0, Length()); }

QString TScriptTextBuffer::SelectedText() const {
  // Only the selected characters are copied, from whichever sides of the
  // gap they lie on.
  const qsizetype start = SelStart();
  const qsizetype end = start + SelLength();
  const QStringView front = Front();
  const QStringView back = Back();
  if (end <= front.size()) return front.sliced(start, end - start).toString();
  if (start >= front.size()) return back.sliced(start - front.size(), end - start).toString();
  QString text;
  text.reserve(end - start);
  text.append(front.sliced(start));
  text.append(back.first(end - front.size()));
  return text;
}

int TScriptTextBuffer::SelStart() const { return std::min(anchor_, caret_); }

int TScriptTextBuffer::SelLength() const { return std::abs(caret_ - anchor_); }

void TScriptTextBuffer::SetSelection(int start, int finish) {
  anchor_ = Clamp(start);
  caret_ = Clamp(finish);
}

void TScriptTextBuffer::EraseAndMoveGap(qsizetype from, qsizetype to) {
  if (gapStart_ <= from) {
    // The text between the gap and |from| moves down in front of the gap;
    // the erased text then lies just behind it.
    const qsizetype count = from - gapStart_;
    if (count > 0) {
      QChar* data = buffer_.data();
      std::copy(data + gapEnd_, data + gapEnd_ + count, data + gapStart_);
    }
    gapEnd_ += count + (to - from);
  } else if (gapStart_ >= to) {
    // The text between |to| and the gap moves up behind the gap; the
    // erased text then lies just in front of it.
    const qsizetype count = gapStart_ - to;
    if (count > 0) {
      QChar* data = buffer_.data();
      std::copy_backward(data + to, data + gapStart_, data + gapEnd_);
    }
    gapEnd_ -= count;
  } else {
    // The gap lies inside the erased text: nothing needs to move.
    gapEnd_ += to - gapStart_;
  }
  gapStart_ = from;
}

void TScriptTextBuffer::ReserveGap(qsizetype size) {
  const qsizetype gap = gapEnd_ - gapStart_;
  if (gap >= size) return;
  const qsizetype text = Size();
  // Growing copies the whole text; a gap half the text's size pays for
  // that copy over the edits that fill it, as a doubling array does.
  const qsizetype newGap = size + std::max(kMinGap, text / 2);
  QString grown(text + newGap, Qt::Uninitialized);
  QChar* data = grown.data();
  const QStringView front = Front();
  const QStringView back = Back();
  std::copy(front.begin(), front.end(), data);
  std::copy(back.begin(), back.end(), data + gapStart_ + newGap);
  gapEnd_ = gapStart_ + newGap;
  buffer_ = std::move(grown);
}

void TScriptTextBuffer::ReplaceSelection(const QString& text, bool /*undoable*/) {
  const QString inserted = Cp932::NormalizeLineEnds(text);
  const qsizetype start = SelStart();
  EraseAndMoveGap(start, start + SelLength());
  ReserveGap(inserted.size());
  if (!inserted.isEmpty()) {
    std::copy(inserted.cbegin(), inserted.cend(), buffer_.data() + gapStart_);
    gapStart_ += inserted.size();
  }
  anchor_ = caret_ = static_cast<int>(gapStart_);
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
