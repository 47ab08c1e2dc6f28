#include "platform/FileDialogColumns.h"

#include "platform/FileDialogTexts.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

namespace {

enum { kName, kSize, kType, kTime, kColumns };

}  // namespace

void TFileDialogColumns::Fit(QFileDialog& dialog) {
  auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (!list) return;
  auto* fit = new TFileDialogColumns(dialog, *list);
  fit->SizeColumns(false);
  dialog.installEventFilter(fit);
  // The texts of the folder's entries come in later, read by another thread.
  if (auto* files = dialog.findChild<QFileSystemModel*>()) {
    connect(files, &QFileSystemModel::directoryLoaded, fit, [fit] {
      fit->SizeColumns(true);
      fit->WidenDialog();
    });
  }
}

TFileDialogColumns::TFileDialogColumns(QFileDialog& dialog, QTreeView& list)
    : QObject(&dialog), dialog_(dialog), list_(list) {}

int TFileDialogColumns::NeededListWidth(const QTreeView& list) {
  const QHeaderView* header = list.header();
  int width = 0;
  for (int c = 0; c < header->count(); ++c)
    if (!header->isSectionHidden(c)) width += header->sectionSize(c);
  return width + list.verticalScrollBar()->sizeHint().width() + 2 * list.frameWidth();
}

// Each column at least as wide as its header and a long sample of its
// texts; with |toContents|, also as wide as the texts shown now.  Columns
// only grow, so a width the user chose stays.
void TFileDialogColumns::SizeColumns(bool toContents) {
  QHeaderView* header = list_.header();
  const QFontMetrics metrics(list_.font());
  const int padding = 2 * list_.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list_) + 12;
  const QString samples[kColumns] = {
      QString(),
      TFileDialogTexts::SizeText(1023LL * 1024 * 1024 * 1000),
      QStringLiteral("ファイル フォルダー"),
      TFileDialogTexts::TimeText(QDateTime(QDate(2088, 12, 28), QTime(23, 58))),
  };
  for (int c = kSize; c < std::min<int>(kColumns, header->count()); ++c) {
    int width = std::max(header->sectionSizeHint(c), metrics.horizontalAdvance(samples[c]) + padding);
    if (toContents) width = std::max(width, static_cast<QAbstractItemView&>(list_).sizeHintForColumn(c));
    if (width > header->sectionSize(c)) header->resizeSection(c, width);
  }
}

void TFileDialogColumns::WidenDialog() {
  if (!dialog_.isVisible()) return;
  const int missing = NeededListWidth(list_) - list_.width();
  if (missing <= 0) return;
  int width = dialog_.width() + missing;
  if (const QScreen* screen = dialog_.screen()) {
    const QRect room = screen->availableGeometry();
    const int frame = dialog_.frameGeometry().width() - dialog_.width();
    width = std::min(width, room.width() - frame);
    dialog_.resize(width, dialog_.height());
    // Kept on the screen after growing to the right.
    const int overflow = dialog_.frameGeometry().right() - room.right();
    if (overflow > 0) dialog_.move(std::max(room.left(), dialog_.x() - overflow), dialog_.y());
  } else {
    dialog_.resize(width, dialog_.height());
  }
}

bool TFileDialogColumns::eventFilter(QObject* watched, QEvent* event) {
  // At the first show the layout has given the list its width.
  if (watched == &dialog_ && event->type() == QEvent::Show) WidenDialog();
  return QObject::eventFilter(watched, event);
}
