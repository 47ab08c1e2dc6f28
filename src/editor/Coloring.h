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

#include "ColorScanner.h"
#include "ColorTables.h"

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

 private:
  void BeforePaint(int firstBlock, int lastBlock);
  void ColorBlock(QTextBlock block);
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
