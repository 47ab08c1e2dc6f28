#include "editor/widgets/Coloring.h"

#include "common/Codec.h"
#include "editor/widgets/EditorLook.h"
#include "editor/widgets/NuvoEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace {

using TCharRange = TColoring::TCharRange;

// What a block was last coloured for.  The block's revision changes with
// every edit of its text (undo restores an older one, which is still a
// different number from the one coloured last), the generation with every
// change of the colouring.
class TColoredBlock : public QTextBlockUserData {
 public:
  int revision = -1;
  int length = -1;
  quint32 generation = 0;
  // A line with too many runs has colours only inside |windows|.
  bool windowed = false;
  std::vector<TCharRange> windows;
  // The part of the line last shown.
  TCharRange shown;
};

// System colours (a colour the settings dialog offers) follow the desktop.
QColor ToQColor(int color) { return ColorToQColor(color); }

bool Covers(const std::vector<TCharRange>& windows, TCharRange part) {
  for (const TCharRange& w : windows)
    if (w.begin <= part.begin && part.end <= w.end) return true;
  return false;
}

// |position| of a line after an edit that replaced |removed| characters at
// |at| (both relative to the line's start) by |added| characters.
int Shifted(int position, int at, int removed, int added) {
  if (position <= at) return position;
  return position >= at + removed ? position + added - removed : at + added;
}

bool SplitsPair(QStringView text, int i) {
  return i > 0 && i < text.size() && text[i].isLowSurrogate() && text[i - 1].isHighSurrogate();
}

}  // namespace

TColoring::TColoring(TNuvoEdit* edit)
    : QObject(edit),
      edit_(edit),
      categoryColors_(DefaultCategoryColors()),
      memberColors_(DefaultMemberColors()) {
  BuildFormats();
  connect(edit_, &TNuvoEdit::OnBeforePaint, this, &TColoring::BeforePaint);
  connect(edit_->document(), &QTextDocument::contentsChange, this, &TColoring::ContentsChange);
  Invalidate();
}

TColoring::~TColoring() = default;

void TColoring::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Invalidate();
}

void TColoring::SetColors(const TCategoryColors& categoryColors, const TMemberColors& memberColors) {
  categoryColors_ = categoryColors;
  memberColors_ = memberColors;
  BuildFormats();
  Invalidate();
}

void TColoring::BuildFormats() {
  for (int i = 0; i < kCategoryCount; ++i)
    formats_[TColorScanner::Category(i)].setForeground(ToQColor(categoryColors_[static_cast<std::size_t>(i)]));
  for (int n = 1; n <= kMemberColorCount; ++n)
    formats_[TColorScanner::Member(n)].setForeground(ToQColor(memberColors_[static_cast<std::size_t>(n)]));
}

// Every shown line is out of date; the repaint brings the visible ones up to
// date, the others follow when they are scrolled into view.
void TColoring::Invalidate() {
  ++generation_;
  edit_->viewport()->update();
}

void TColoring::BeforePaint(int firstBlock, int lastBlock) {
  // The editor's estimate of the last visible line assumes every line is as
  // high as "gM"; a line with taller (fallback-font) characters would leave
  // the bottom lines out, so the block at the viewport's bottom edge counts too.
  const QTextBlock bottom = edit_->cursorForPosition(QPoint(0, edit_->viewport()->height() - 1)).block();
  ColorBlocks(firstBlock, std::max(lastBlock, bottom.blockNumber()));
}

void TColoring::ColorBlocks(int firstBlock, int lastBlock) {
  QTextDocument* doc = edit_->document();
  for (QTextBlock block = doc->findBlockByNumber(std::max(0, firstBlock));
       block.isValid() && block.blockNumber() <= lastBlock; block = block.next())
    ColorBlock(block);
}

void TColoring::ColorBlock(QTextBlock block) {
  auto* data = static_cast<TColoredBlock*>(block.userData());
  const bool current = data && data->generation == generation_ && data->revision == block.revision() &&
                       data->length == block.length();
  if (current && !data->windowed) return;
  if (current) {
    // Only part of the line has colours: is it the part shown?
    data->shown = ShownRange(block, true);
    if (!Covers(data->windows, data->shown)) Recolor(block, {data->shown}, true);
    return;
  }
  std::vector<TCharRange> around;
  if (block.length() - 1 > kMaxRuns) around.push_back(ShownRange(block, false));
  Recolor(block, around, true);
  data = static_cast<TColoredBlock*>(block.userData());
  if (data->windowed) {
    // Coloured around an estimate of the part shown; the layout now says.
    data->shown = ShownRange(block, true);
    if (!Covers(data->windows, data->shown)) Recolor(block, {data->shown}, true);
  }
}

// Every edit lays the lines it changed out again right after this signal.
// Colouring them now, before that, spares a second layout at the next paint,
// which on a long line costs as much as the edit itself.  Only lines that
// will be painted at once are coloured here: the one the change ends in and
// those on screen; the others wait until they are shown.
void TColoring::ContentsChange(int from, int removed, int added) {
  if (!enabled_) return;
  QTextDocument* doc = edit_->document();
  const QTextBlock endBlock = doc->findBlock(from + added);
  const int firstShown = edit_->FirstVisibleLine();
  const int lastShown = edit_->LastVisibleLine();
  // A replace-all edit spans hundreds of thousands of lines: only those on
  // screen and the last are visited.
  QTextBlock block = doc->findBlock(from);
  const int lastNumber = endBlock.blockNumber();
  for (int number = block.blockNumber(); block.isValid() && number <= lastNumber;) {
    if (number == lastNumber || (number >= firstShown && number <= lastShown)) {
      ColorChanged(block, from, removed, added);
      block = block.next();
      ++number;
    } else {
      number = number < firstShown ? std::min(firstShown, lastNumber) : lastNumber;
      block = doc->findBlockByNumber(number);
    }
  }
}

// Colours a line the edit changed again: a long one only around what is
// shown and where the edit ends.
void TColoring::ColorChanged(QTextBlock block, int from, int removed, int added) {
  const int changeEnd = from + added;
  const int start = block.position();
  const int length = block.length() - 1;
  std::vector<TCharRange> around;
  if (length > kMaxRuns) {
    // Around the part shown before the edit (a new line is shown from its
    // start) and around where the edit ends.
    const auto* data = static_cast<const TColoredBlock*>(block.userData());
    TCharRange shown{0, ScreenCharacters()};
    if (data && data->shown.end > data->shown.begin) {
      shown = {Shifted(data->shown.begin, from - start, removed, added),
               Shifted(data->shown.end, from - start, removed, added)};
    }
    around.push_back(shown);
    if (changeEnd >= start && changeEnd <= start + length) around.push_back({changeEnd - start, changeEnd - start});
  }
  Recolor(block, around, false);
  if (!around.empty()) static_cast<TColoredBlock*>(block.userData())->shown = around.front();
}

void TColoring::Recolor(QTextBlock block, std::vector<TCharRange> around, bool relayout) {
  auto* data = static_cast<TColoredBlock*>(block.userData());
  if (!data) {
    data = new TColoredBlock;
    block.setUserData(data);  // the block owns it
  }
  data->generation = generation_;
  data->revision = block.revision();
  data->length = block.length();
  const bool hadFormats = !block.layout()->formats().isEmpty();

  QList<QTextLayout::FormatRange> ranges;
  data->windowed = false;
  data->windows.clear();
  if (enabled_) {
    data->windows = Around(std::move(around), block.length() - 1);
    ranges = LineFormats(block.text(), data->windows, &data->windowed);
    if (!data->windowed) data->windows.clear();
  }
  if (ranges.isEmpty() && !hadFormats) return;  // plain before and after
  if (ranges == block.layout()->formats()) return;

  block.layout()->setFormats(ranges);
  if (!relayout) return;  // the edit under way lays the line out
  // The new formats need the line laid out again.  Doing it now, just
  // before the editor paints, means it paints with them; the layout's own
  // repaint request would only paint the same thing a second time.
  QTextDocument* doc = edit_->document();
  const QSignalBlocker blocker(doc->documentLayout());
  doc->markContentsDirty(block.position(), block.length());
}

std::vector<TCharRange> TColoring::Around(std::vector<TCharRange> parts, int lineLength) const {
  std::vector<TCharRange> windows;
  // Kept short: Qt splits the line's runs of text at every format boundary,
  // each split moving all the runs after it, so on a very long line each
  // boundary costs the layout time in proportion to the line (three times
  // the reach made a layout of a 20 MiB line twice as slow).  Wrapped, a
  // screen of rows holds far more of the line: a screen's worth (and a bit,
  // the estimate runs short) either side, so scrolling by pages leaves the
  // colours every other page rather than at every one.
  const int reach = edit_->lineWrapMode() == QPlainTextEdit::NoWrap
                        ? kReach
                        : std::max(kReach, ScreenCharacters() * 5 / 4);
  for (TCharRange& p : parts) {
    p.begin = std::clamp(p.begin - reach, 0, lineLength);
    p.end = std::clamp(std::max(p.begin, p.end) + reach, 0, lineLength);
  }
  std::sort(parts.begin(), parts.end(), [](TCharRange a, TCharRange b) { return a.begin < b.begin; });
  for (const TCharRange& p : parts) {
    // Close neighbours merge, so that widening a window past a surrogate
    // pair never makes two of them overlap.
    if (!windows.empty() && p.begin <= windows.back().end + 2)
      windows.back().end = std::max(windows.back().end, p.end);
    else
      windows.push_back(p);
  }
  return windows;
}

// About how many characters the viewport shows at most: a row of half-width
// cells, or every row of them when lines wrap.
int TColoring::ScreenCharacters() const {
  const QFontMetricsF metrics(edit_->font());
  const int columns = static_cast<int>(edit_->viewport()->width() / std::max<qreal>(1, metrics.horizontalAdvance(u'M')));
  const int rows = static_cast<int>(edit_->viewport()->height() / std::max<qreal>(1, metrics.lineSpacing()));
  return std::max(1, columns) * (edit_->lineWrapMode() == QPlainTextEdit::NoWrap ? 1 : std::max(1, rows + 1));
}

TCharRange TColoring::ShownRange(const QTextBlock& block, bool layOut) const {
  const int length = block.length() - 1;
  QTextLayout* layout = block.layout();
  // Wrapped, the rows shown depend on the layout: only it can tell.
  if (layout->lineCount() == 0 && (layOut || edit_->lineWrapMode() != QPlainTextEdit::NoWrap))
    edit_->document()->documentLayout()->blockBoundingRect(block);
  if (layout->lineCount() == 0) {
    // Not laid out: a character is one half-width cell or two (tabs and
    // zero-width characters aside, which the check after the layout catches).
    const qreal left = edit_->horizontalScrollBar()->value();
    const qreal right = left + edit_->viewport()->width();
    const qreal cell = std::max<qreal>(1, QFontMetricsF(edit_->font()).horizontalAdvance(u'M'));
    return {std::clamp(static_cast<int>(left / (2 * cell)), 0, length),
            std::clamp(static_cast<int>(right / cell) + 1, 0, length)};
  }
  const auto [begin, end] = edit_->ShownCharacters(block);
  return {std::clamp(begin, 0, length), std::clamp(end, 0, length)};
}

QList<QTextLayout::FormatRange> TColoring::FormatsFor(const QString& lineText) {
  bool windowed = false;
  return LineFormats(lineText, {}, &windowed);
}

QList<QTextLayout::FormatRange> TColoring::LineFormats(QStringView lineText, const std::vector<TCharRange>& around,
                                                       bool* windowed) {
  *windowed = false;
  QList<QTextLayout::FormatRange> ranges;
  const QByteArray bytes = Cp932::Encode(lineText);
  scanner_.ScanLine(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), colors_);
  int runs = 0;
  TColorScanner::ColorIndex previous = TColorScanner::kText;
  for (auto c : colors_) {
    if (c != previous && c != TColorScanner::kText) ++runs;
    previous = c;
  }
  if (runs == 0) return ranges;

  const int n = static_cast<int>(lineText.size());
  if (runs <= kMaxRuns || around.empty()) {
    AppendRuns(lineText, Cp932::ByteOffsets(lineText), 0, {0, n}, ranges);
    return ranges;
  }
  *windowed = true;
  int encodedUpTo = 0;  // characters
  int base = 0;         // their bytes
  for (TCharRange w : around) {
    // A window never splits a surrogate pair (written as one "?").
    if (SplitsPair(lineText, w.begin)) --w.begin;
    if (SplitsPair(lineText, w.end)) ++w.end;
    w.begin = std::max(w.begin, encodedUpTo);
    if (w.begin >= w.end) continue;
    base += static_cast<int>(Cp932::EncodedSize(lineText.sliced(encodedUpTo, w.begin - encodedUpTo)));
    const QStringView part = lineText.sliced(w.begin, w.end - w.begin);
    AppendRuns(lineText, Cp932::ByteOffsets(part), base, w, ranges);
    base += static_cast<int>(Cp932::EncodedSize(part));
    encodedUpTo = w.end;
  }
  return ranges;
}

// Appends the coloured runs of characters range.begin … range.end - 1;
// offsets[k] + base is the first byte of character range.begin + k.
void TColoring::AppendRuns(QStringView lineText, const std::vector<int>& offsets, int base, TCharRange range,
                           QList<QTextLayout::FormatRange>& ranges) const {
  // A character takes the colour of its first byte (a piece never starts or
  // ends inside a character, so both bytes of one always agree).  The second
  // half of a surrogate pair (written as one "?") goes with the first.
  const auto colorAt = [&](int k) {
    if (k > range.begin && lineText[k].isLowSurrogate() && lineText[k - 1].isHighSurrogate()) --k;
    return colors_[static_cast<std::size_t>(base + offsets[static_cast<std::size_t>(k - range.begin)])];
  };
  int i = range.begin;
  while (i < range.end) {
    const auto color = colorAt(i);
    int j = i + 1;
    while (j < range.end && colorAt(j) == color) ++j;
    if (color != TColorScanner::kText) {
      QTextLayout::FormatRange run;
      run.start = i;
      run.length = j - i;
      run.format = formats_[color];
      ranges.append(run);
    }
    i = j;
  }
}
