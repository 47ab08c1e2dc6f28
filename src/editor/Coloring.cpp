#include "Coloring.h"

#include "Codec.h"
#include "NuvoEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>

namespace {

// What a block was last coloured for.  The block's revision changes with
// every edit of its text (undo restores an older one, which is still a
// different number from the one coloured last), the generation with every
// change of the colouring.
class TColoredBlock : public QTextBlockUserData {
 public:
  int revision = -1;
  int length = -1;
  quint32 generation = 0;
};

QColor ToQColor(int color) { return QColor(ColorRed(color), ColorGreen(color), ColorBlue(color)); }

}  // namespace

TColoring::TColoring(TNuvoEdit* edit)
    : QObject(edit),
      edit_(edit),
      categoryColors_(DefaultCategoryColors()),
      memberColors_(DefaultMemberColors()) {
  BuildFormats();
  connect(edit_, &TNuvoEdit::OnBeforePaint, this, &TColoring::BeforePaint);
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
  if (data && data->generation == generation_ && data->revision == block.revision() &&
      data->length == block.length())
    return;
  const bool hadFormats = data && !block.layout()->formats().isEmpty();
  if (!data) {
    data = new TColoredBlock;
    block.setUserData(data);  // the block owns it
  }
  data->generation = generation_;
  data->revision = block.revision();
  data->length = block.length();

  QList<QTextLayout::FormatRange> ranges;
  if (enabled_) ranges = FormatsFor(block.text());
  if (ranges.isEmpty() && !hadFormats) return;  // plain before and after
  if (ranges == block.layout()->formats()) return;

  block.layout()->setFormats(ranges);
  // The new formats need the line laid out again.  Doing it now, just
  // before the editor paints, means it paints with them; the layout's own
  // repaint request would only paint the same thing a second time.
  QTextDocument* doc = edit_->document();
  const QSignalBlocker blocker(doc->documentLayout());
  doc->markContentsDirty(block.position(), block.length());
}

QList<QTextLayout::FormatRange> TColoring::FormatsFor(const QString& lineText) {
  QList<QTextLayout::FormatRange> ranges;
  const QByteArray bytes = Cp932::Encode(lineText);
  scanner_.ScanLine(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), colors_);
  bool any = false;
  for (auto c : colors_)
    if (c != TColorScanner::kText) {
      any = true;
      break;
    }
  if (!any) return ranges;

  // A character takes the colour of its first byte (a piece never starts or
  // ends inside a character, so both bytes of one always agree).  The second
  // half of a surrogate pair (written as one "?") goes with the first.
  const std::vector<int> offsets = Cp932::ByteOffsets(lineText);
  const int n = static_cast<int>(lineText.size());
  const auto colorAt = [&](int k) {
    if (k > 0 && lineText[k].isLowSurrogate() && lineText[k - 1].isHighSurrogate()) --k;
    return colors_[static_cast<std::size_t>(offsets[static_cast<std::size_t>(k)])];
  };
  int i = 0;
  while (i < n) {
    const auto color = colorAt(i);
    int j = i + 1;
    while (j < n && colorAt(j) == color) ++j;
    if (color != TColorScanner::kText) {
      QTextLayout::FormatRange range;
      range.start = i;
      range.length = j - i;
      range.format = formats_[color];
      ranges.append(range);
    }
    i = j;
  }
  return ranges;
}
