#include "editor/widgets/BracketHighlight.h"

#include "editor/widgets/NuvoEdit.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace {

// The editor's lines for the finder, read one after another: neighbouring
// lines are reached by stepping, others by number.
class TBlockLines : public TBracketFinder::TLines {
 public:
  explicit TBlockLines(QTextDocument* doc) : doc_(doc) {}

  int Count() const override { return doc_->blockCount(); }
  int Length(int line) override { return Block(line).length() - 1; }
  std::u16string_view Text(int line, int begin, int end) override {
    const QTextBlock& block = Block(line);
    if (begin == 0 && end >= block.length() - 1) {
      text_ = block.text();
    } else {
      // Only the part asked for: a long line is not copied whole.
      QTextCursor part(block);
      part.setPosition(block.position() + begin);
      part.setPosition(block.position() + end, QTextCursor::KeepAnchor);
      text_ = part.selectedText();
    }
    return {reinterpret_cast<const char16_t*>(text_.utf16()), static_cast<std::size_t>(text_.size())};
  }

 private:
  const QTextBlock& Block(int index) {
    if (block_.isValid() && index == number_ + 1) block_ = block_.next();
    else if (block_.isValid() && index == number_ - 1) block_ = block_.previous();
    else if (!block_.isValid() || index != number_) block_ = doc_->findBlockByNumber(index);
    number_ = index;
    return block_;
  }

  QTextDocument* doc_;
  QTextBlock block_;
  int number_ = -1;
  QString text_;
};

}  // namespace

TBracketHighlight::TBracketHighlight(TNuvoEdit* edit) : QObject(edit), edit_(edit) {
  setObjectName(QStringLiteral("BracketHighlight"));
  soon_.setSingleShot(true);
  soon_.setInterval(0);
  connect(&soon_, &QTimer::timeout, this, &TBracketHighlight::Refresh);
  const auto later = [this] {
    if (enabled_) soon_.start();
  };
  connect(edit_, &QPlainTextEdit::cursorPositionChanged, this, later);
  connect(edit_->document(), &QTextDocument::contentsChanged, this, later);
}

void TBracketHighlight::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  revision_ = position_ = -1;
  Refresh();
}

void TBracketHighlight::Refresh() {
  // A file's long lines being laid out: the partner's place cannot be asked
  // for now; the caret is placed (and this called) once they are.
  if (edit_->LayingOut()) return;
  if (!enabled_) {
    Show({});
    return;
  }
  // The text and the caret both signal one keystroke: look once.
  const int revision = edit_->document()->revision();
  const int position = edit_->textCursor().position();
  if (revision == revision_ && position == position_) return;
  revision_ = revision;
  position_ = position;
  Show(FindMarks());
}

QList<TBracketHighlight::TMark> TBracketHighlight::FindMarks() const {
  QTextDocument* doc = edit_->document();
  const QTextCursor caret = edit_->textCursor();
  TBlockLines lines(doc);
  const TBracketFinder::TResult found = TBracketFinder::Find(lines, caret.blockNumber(), caret.positionInBlock());
  switch (found.state) {
    case TBracketFinder::TState::kNone:
      return {};
    case TBracketFinder::TState::kUnmatched:
      return {{doc->findBlockByNumber(found.line).position() + found.column, false}};
    case TBracketFinder::TState::kMatched:
      break;
  }
  return {{doc->findBlockByNumber(found.line).position() + found.column, true},
          {doc->findBlockByNumber(found.partnerLine).position() + found.partnerColumn, true}};
}

void TBracketHighlight::Show(const QList<TMark>& marks) {
  // Marks at the same positions after an edit may stand on other
  // characters (the old ones moved with the text): set them again.
  const int revision = edit_->document()->revision();
  if (marks == marks_ && (marks.isEmpty() || revision == shownRevision_)) return;
  marks_ = marks;
  shownRevision_ = revision;
  QList<QTextEdit::ExtraSelection> selections = edit_->extraSelections();
  selections.removeIf([](const QTextEdit::ExtraSelection& s) { return s.format.hasProperty(kMarkProperty); });
  for (const TMark& mark : marks) {
    QTextEdit::ExtraSelection selection;
    selection.cursor = QTextCursor(edit_->document());
    selection.cursor.setPosition(mark.position);
    selection.cursor.setPosition(mark.position + 1, QTextCursor::KeepAnchor);
    selection.format.setBackground(mark.matched ? MatchedColor() : UnmatchedColor());
    selection.format.setProperty(kMarkProperty, true);
    selections.append(selection);
  }
  edit_->setExtraSelections(selections);
}
