#pragma once
// The file dialogs' list in Japanese, whatever the system's language: Qt's
// file model writes sizes and dates in the system locale ("12 bytes",
// "12/16/26 1:15 AM" under C or English), and its column headers come from
// a translation that may be missing.  This model stands between the file
// model and the dialog's views and gives those texts in Japanese.

#include <QIdentityProxyModel>

class QDateTime;
class QFileSystemModel;

class TFileDialogTexts : public QIdentityProxyModel {
  Q_OBJECT
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  // The column texts: "名前", "サイズ", "種類", "更新日時".
  static QString HeaderText(int column);
  // A size as the list shows it: "12 バイト", "1.21 KB".
  static QString SizeText(qint64 bytes);
  // A time as the list shows it: "2026/12/16 1:15".
  static QString TimeText(const QDateTime& time);

  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  QFileSystemModel* Files() const;
};
