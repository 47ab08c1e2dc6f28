#include "palettes/MacroListModel.h"

void TMacroListModel::SetEntries(QStringView text, const QList<TMacroScan::TRange>& ranges) {
  beginResetModel();
  buffer_.clear();
  offsets_.clear();
  qsizetype total = 0;
  for (const TMacroScan::TRange& range : ranges) total += range.end - range.begin;
  buffer_.reserve(total);
  offsets_.reserve(ranges.size() + 1);
  offsets_.append(0);
  for (const TMacroScan::TRange& range : ranges) {
    buffer_ += text.sliced(range.begin, range.end - range.begin);
    offsets_.append(buffer_.size());
  }
  endResetModel();
}

void TMacroListModel::Clear() {
  beginResetModel();
  buffer_.clear();
  offsets_.clear();
  endResetModel();
}

QString TMacroListModel::Entry(int row) const {
  if (row < 0 || row >= Count()) return QString();
  return buffer_.sliced(offsets_[row], offsets_[row + 1] - offsets_[row]);
}

int TMacroListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Count(); }

QVariant TMacroListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= Count()) return QVariant();
  if (role == EntryRole) return Entry(index.row());
  if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return QVariant();
  const qsizetype begin = offsets_[index.row()];
  const qsizetype length = offsets_[index.row() + 1] - begin;
  QString shown = buffer_.sliced(begin, std::min<qsizetype>(length, kShownLength));
  shown.replace(u'\n', u' ');
  if (length > kShownLength) shown += u'…';
  return shown;
}
