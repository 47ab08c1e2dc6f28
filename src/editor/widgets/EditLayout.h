#pragma once
// TEditLayout: the editor's document layout, Qt's plain-text layout with one
// change.  When the text of a line changes, Qt measures the line, lays it out
// again and measures it once more, to see whether its height changed.  A
// line that has no layout at that moment (new text, or new colours given
// just before, which drop the layout) is laid out by the first measurement
// too, so it is laid out twice — on a line of megabytes, seconds each.
// Here the first measurement of such a line answers an empty rectangle
// instead: the line is laid out once, and the comparison only finds the
// height changed, which costs a repaint of the whole view.

#include <QPlainTextDocumentLayout>
#include <QTextBlock>

class TEditLayout : public QPlainTextDocumentLayout {
  Q_OBJECT
 public:
  explicit TEditLayout(QTextDocument* document);

  QRectF blockBoundingRect(const QTextBlock& block) const override;

 protected:
  void documentChanged(int from, int removed, int added) override;

 private:
  QTextBlock changing_;  // the line whose change is being laid out
};
