#pragma once
// TColoring: syntax colouring of a TNuvoEdit.
//
// The editor paints every character once, in its final colour: just before
// a repaint, each visible line whose text (or the colouring itself) changed
// since it was last coloured gets its colours as formats of its text layout
// (QTextLayout::setFormats), computed by the colouring scanner from the
// line's code page 932 bytes.  Nothing is drawn on top of the editor's own
// painting, only visible lines are ever scanned, and a line is scanned again
// only when it changed — typing never re-colours the document.
//
// Long lines.  Qt lays a line out as a whole, and each boundary between two
// formats costs time in that layout, so a long line of Zelmo text (several
// boundaries every ten characters) would lay out many times slower than
// plain text.  A line whose colours take more than kMaxRuns runs therefore
// gets them only around the part shown (and around where it was last
// edited); a paint that shows a part without colours colours it first.  And
// since every edit lays its line out again anyway, a long line is coloured
// right when its text changes, before that layout, rather than at the next
// paint, which would lay the line out a second time.

#include "editor/ColorScanner.h"
#include "editor/ColorTables.h"

#include <QObject>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextLayout>

#include <array>
#include <vector>

class TNuvoEdit;

class TColoring : public QObject {
  Q_OBJECT

 public:
  // Starts with the default colours, switched on.
  explicit TColoring(TNuvoEdit* edit);
  ~TColoring() override;

  bool Enabled() const { return enabled_; }
  // Switching repaints the editor at once (plain text when off).
  void SetEnabled(bool enabled);

  const TCategoryColors& CategoryColors() const { return categoryColors_; }
  const TMemberColors& MemberColors() const { return memberColors_; }
  // New colours repaint the editor at once.
  void SetColors(const TCategoryColors& categoryColors, const TMemberColors& memberColors);

  // Gives blocks firstBlock … lastBlock (clamped to the document) their
  // colours now, if they are out of date.  Called before every repaint for
  // the visible blocks; public for tests and measurements.
  void ColorBlocks(int firstBlock, int lastBlock);

  // The colour-index runs of one line of text, as the colouring would give
  // them (characters, not bytes): exposed for tests.
  QList<QTextLayout::FormatRange> FormatsFor(const QString& lineText);

  // A line with more coloured runs than this gets colours only around the
  // part of it that is shown.
  static constexpr int kMaxRuns = 1000;
  // How far, in characters, colours reach on either side of the part shown
  // or edited.
  static constexpr int kReach = 2048;

  // Characters begin … end - 1 of a line.
  struct TCharRange {
    int begin = 0;
    int end = 0;
  };

 private:
  void BeforePaint(int firstBlock, int lastBlock);
  void ColorBlock(QTextBlock block);
  void ContentsChange(int from, int removed, int added);
  void ColorChanged(QTextBlock block, int from, int removed, int added);
  // Colours |block| now, around |around| if it has too many runs.
  void Recolor(QTextBlock block, std::vector<TCharRange> around, bool relayout);
  // The formats of a whole line; when they take more than kMaxRuns runs,
  // only those inside |around| (sorted, disjoint), and |windowed| is set.
  QList<QTextLayout::FormatRange> LineFormats(QStringView lineText, const std::vector<TCharRange>& around,
                                              bool* windowed);
  void AppendRuns(QStringView lineText, const std::vector<int>& offsets, int base, TCharRange range,
                  QList<QTextLayout::FormatRange>& ranges) const;
  // The characters of |block| inside the viewport; estimated from the
  // scroll position while the line is not laid out.
  TCharRange ShownRange(const QTextBlock& block, bool layOut) const;
  std::vector<TCharRange> Around(std::vector<TCharRange> parts, int lineLength) const;
  int ScreenCharacters() const;
  void Invalidate();
  void BuildFormats();

  TNuvoEdit* edit_;
  bool enabled_ = true;
  TCategoryColors categoryColors_;
  TMemberColors memberColors_;
  // Bumped by every change of colours or of the on/off state: a block
  // coloured under an older generation is coloured again when next shown.
  quint32 generation_ = 1;
  TColorScanner scanner_;
  std::array<QTextCharFormat, 1 + kCategoryCount + kMemberColorCount> formats_;
  std::vector<TColorScanner::ColorIndex> colors_;  // scratch, per line
};
