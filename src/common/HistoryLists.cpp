#include "common/HistoryLists.h"

QStringList* THistoryLists::At(int index) {
  return IsValidIndex(index) ? &lists_[size_t(index)] : nullptr;
}

const QStringList* THistoryLists::At(int index) const {
  return IsValidIndex(index) ? &lists_[size_t(index)] : nullptr;
}

QStringList& THistoryLists::operator[](int index) {
  if (IsValidIndex(index)) return lists_[size_t(index)];
  scratch_.clear();
  return scratch_;
}

const QStringList& THistoryLists::operator[](int index) const {
  static const QStringList empty;
  return IsValidIndex(index) ? lists_[size_t(index)] : empty;
}

void THistoryLists::Clear() {
  for (QStringList& list : lists_) list.clear();
  scratch_.clear();
}

THistoryLists& HistoryLists() {
  static THistoryLists lists;
  return lists;
}
