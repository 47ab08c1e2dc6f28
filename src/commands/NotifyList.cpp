#include "commands/NotifyList.h"

#include "common/History.h"

void TNotifyList::Assign(const QStringList& items) {
  items_ = items;
  emit Changed();
}

void TNotifyList::RemoveAt(qsizetype i) {
  if (i < 0 || i >= items_.size()) return;
  items_.removeAt(i);
  emit Changed();
}

void TNotifyList::AddHistory(const QString& item, bool moveToFront, int limit) {
  QStringList items = items_;
  AddToHistory(items, item, moveToFront, limit);
  if (items != items_) Assign(items);
}
