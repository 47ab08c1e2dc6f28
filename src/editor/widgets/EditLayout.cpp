#include "editor/widgets/EditLayout.h"

#include <QTextDocument>
#include <QTextLayout>

TEditLayout::TEditLayout(QTextDocument* document) : QPlainTextDocumentLayout(document) {}

QRectF TEditLayout::blockBoundingRect(const QTextBlock& block) const {
  if (changing_.isValid() && block == changing_ && block.layout()->lineCount() == 0) return {};
  return QPlainTextDocumentLayout::blockBoundingRect(block);
}

void TEditLayout::documentChanged(int from, int removed, int added) {
  changing_ = document()->findBlock(from);
  QPlainTextDocumentLayout::documentChanged(from, removed, added);
  changing_ = QTextBlock();
}
