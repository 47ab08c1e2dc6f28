#pragma once
// TEditLayout: the editor's document layout, Qt's plain-text layout with two
// changes.
//
// One: when the text of a line changes, Qt measures the line, lays it out
// again and measures it once more, to see whether its height changed.  A
// line that has no layout at that moment (new text, or new colours given
// just before, which drop the layout) is laid out by the first measurement
// too, so it is laid out twice — on a line of megabytes, seconds each.
// Here the first measurement of such a line answers an empty rectangle
// instead: the line is laid out once, and the comparison only finds the
// height changed, which costs a repaint of the whole view.
//
// Two: Qt lays a line out in one call that cannot be split, some seconds for
// a line of twenty million characters, and on the window's thread the window
// stands still all that time.  While lines are put aside (a document being
// loaded), a changed line of kAsideLine characters or more is not laid out
// but kept for LayOutAside, which lays it out on the layout thread exactly as
// Qt would.  Until TakeAsideRows the line measures one row and the window
// must leave it alone: no painting, no caret, no edits (TNuvoEdit sees to it).

#include <QPlainTextDocumentLayout>
#include <QTextBlock>

#include <atomic>
#include <functional>
#include <memory>

class TEditLayout : public QPlainTextDocumentLayout {
  Q_OBJECT
 public:
  explicit TEditLayout(QTextDocument* document);

  QRectF blockBoundingRect(const QTextBlock& block) const override;

  // Lines at least this long are put aside while putting aside is on.
  static constexpr int kAsideLine = 1 << 20;
  void SetPuttingAside(bool on) { puttingAside_ = on; }
  // Puts aside again every line of kAsideLine characters or more (after the
  // width changed, say).
  void PutLongLinesAside();

  // The progress of one LayOutAside, shared with the layout thread.
  struct TAsideJob {
    std::atomic<bool> finished{false};
    std::atomic<int> rows{0};  // laid out so far
  };
  // Lays the lines put aside out on the layout thread in rows of |width|
  // pixels, the editor's text width.
  std::shared_ptr<const TAsideJob> LayOutAside(qreal width);
  // Once the job finished: the lines count their rows, and the view learns
  // the document's new size.
  void TakeAsideRows();

  // For tests: runs on the layout thread before each job.
  static void SetAsideJobHook(std::function<void()> hook);

 protected:
  void documentChanged(int from, int removed, int added) override;

 private:
  QTextBlock changing_;  // the line whose change is being laid out
  bool puttingAside_ = false;
  QList<QTextBlock> aside_;
  int blockCount_ = 1;  // the document's lines after the last change
};
