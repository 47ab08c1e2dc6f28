#include "platform/FileDialogTexts.h"

#include <QDateTime>
#include <QFileSystemModel>
#include <QLocale>

namespace {

enum { kName, kSize, kType, kTime };

QLocale Japanese() { return QLocale(QLocale::Japanese, QLocale::Japan); }

}  // namespace

QString TFileDialogTexts::HeaderText(int column) {
  switch (column) {
    case kName: return QStringLiteral("名前");
    case kSize: return QStringLiteral("サイズ");
    case kType: return QStringLiteral("種類");
    case kTime: return QStringLiteral("更新日時");
    default: return {};
  }
}

QString TFileDialogTexts::SizeText(qint64 bytes) {
  // As Explorer counts: 1 KB is 1024 bytes.
  return Japanese().formattedDataSize(bytes, 2, QLocale::DataSizeTraditionalFormat);
}

QString TFileDialogTexts::TimeText(const QDateTime& time) {
  return Japanese().toString(time, QLocale::ShortFormat);
}

QFileSystemModel* TFileDialogTexts::Files() const { return qobject_cast<QFileSystemModel*>(sourceModel()); }

QVariant TFileDialogTexts::data(const QModelIndex& index, int role) const {
  QFileSystemModel* files = Files();
  if (!files || !index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
    return QIdentityProxyModel::data(index, role);
  const QModelIndex source = mapToSource(index);
  switch (index.column()) {
    case kSize:
      // Folders show no size, as in Qt's own list.
      if (files->isDir(source)) return QIdentityProxyModel::data(index, role);
      return SizeText(files->size(source));
    case kTime:
      return TimeText(files->lastModified(source));
    default:
      return QIdentityProxyModel::data(index, role);
  }
}

QVariant TFileDialogTexts::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= kName && section <= kTime)
    return HeaderText(section);
  return QIdentityProxyModel::headerData(section, orientation, role);
}
