#include "editor/widgets/EditLayout.h"

#include "editor/widgets/LayoutThread.h"

#include <QFontMetricsF>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>
#include <functional>

namespace {

std::function<void()>& AsideJobHook() {
  static std::function<void()> hook;
  return hook;
}

// Lays |layout| out in rows |width| wide, as Qt's plain-text layout does.
void LayOutRows(QTextLayout* layout, qreal width, qreal margin, std::atomic<int>* rows) {
  qreal height = 0;
  layout->beginLayout();
  for (;;) {
    QTextLine row = layout->createLine();
    if (!row.isValid()) break;
    row.setLeadingIncluded(true);
    row.setLineWidth(width);
    row.setPosition(QPointF(margin, height));
    height += row.height();
    if (row.leading() < 0) height += std::ceil(row.leading());
    rows->fetch_add(1, std::memory_order_relaxed);
  }
  layout->endLayout();
}

}  // namespace

TEditLayout::TEditLayout(QTextDocument* document)
    : QPlainTextDocumentLayout(document), blockCount_(document->blockCount()) {}

void TEditLayout::SetAsideJobHook(std::function<void()> hook) { AsideJobHook() = std::move(hook); }

QRectF TEditLayout::blockBoundingRect(const QTextBlock& block) const {
  if (!aside_.isEmpty() && aside_.contains(block)) {
    // One row until its real rows are taken; its layout is not ours to touch.
    const QTextDocument* doc = document();
    return QRectF(0, 0, 1, QFontMetricsF(doc->defaultFont()).lineSpacing() + doc->documentMargin());
  }
  if (changing_.isValid() && block == changing_ && block.layout()->lineCount() == 0) return {};
  return QPlainTextDocumentLayout::blockBoundingRect(block);
}

void TEditLayout::documentChanged(int from, int removed, int added) {
  QTextDocument* doc = document();
  const QTextBlock first = doc->findBlock(from);
  if (puttingAside_) {
    const QTextBlock last = doc->findBlock(std::max(0, from + removed + added - 1));
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
      if (block.length() - 1 >= kAsideLine && !aside_.contains(block)) aside_.append(block);
      if (block == last) break;
    }
    // Qt lays a changed line out at once when the change stays inside it;
    // a line put aside only loses its old rows and is shown anew.
    if (first == last && doc->blockCount() == blockCount_ && aside_.contains(first)) {
      QTextBlock(first).clearLayout();
      emit documentSizeChanged(documentSize());
      emit update(QRectF(0., -doc->documentMargin(), 1000000000., 1000000000.));
      return;
    }
  }
  changing_ = first;
  QPlainTextDocumentLayout::documentChanged(from, removed, added);
  changing_ = QTextBlock();
  blockCount_ = doc->blockCount();
}

void TEditLayout::PutLongLinesAside() {
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
    if (block.length() - 1 >= kAsideLine && !aside_.contains(block)) aside_.append(block);
}

std::shared_ptr<const TEditLayout::TAsideJob> TEditLayout::LayOutAside(qreal width) {
  auto job = std::make_shared<TAsideJob>();
  QTextDocument* doc = document();
  const qreal margin = doc->documentMargin();
  // As Qt's plain-text layout reckons the room of a row.
  qreal room = width > 0 ? width : qreal(INT_MAX);
  room -= 2 * margin;
  QList<QTextLayout*> layouts;
  for (const QTextBlock& block : std::as_const(aside_)) {
    QTextLayout* layout = block.layout();  // made here, on the window's thread
    layout->setTextOption(doc->defaultTextOption());
    layouts.append(layout);
  }
  std::function<void()> hook = AsideJobHook();
  RunOnLayoutThread([job, layouts, room, margin, hook] {
    if (hook) hook();
    for (QTextLayout* layout : layouts) LayOutRows(layout, room, margin, &job->rows);
    job->finished.store(true, std::memory_order_release);
  });
  return job;
}

void TEditLayout::TakeAsideRows() {
  const QList<QTextBlock> laidOut = std::exchange(aside_, {});
  for (QTextBlock block : laidOut)
    if (block.isValid()) block.setLineCount(block.isVisible() ? block.layout()->lineCount() : 0);
  QTextDocument* doc = document();
  emit documentSizeChanged(documentSize());
  emit update(QRectF(0., -doc->documentMargin(), 1000000000., 1000000000.));
}
