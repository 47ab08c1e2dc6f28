#pragma once
// The entries of the special-syntax palette's macro list: the definitions a
// scan found, kept in one buffer, so that a document with a hundred
// thousand of them fills the list at once.  The list shows each on one line
// and at most kShownLength characters; EntryRole gives the whole text.

#include "palettes/MacroScan.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

class TMacroListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  static constexpr int EntryRole = Qt::UserRole;
  static constexpr int kShownLength = 200;

  using QAbstractListModel::QAbstractListModel;

  // The definitions |ranges| of |text| become the entries.
  void SetEntries(QStringView text, const QList<TMacroScan::TRange>& ranges);
  void Clear();

  QString Entry(int row) const;
  int Count() const { return int(offsets_.size()) - 1 < 0 ? 0 : int(offsets_.size()) - 1; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  QString buffer_;
  // Entry i is buffer_[offsets_[i] … offsets_[i + 1]).
  QList<qsizetype> offsets_;
};
