#include "common/History.h"

namespace {

void Trim(QStringList& list, const QString& keep, int limit) {
  if (limit <= 0) return;
  // Walk from the front, skipping the entry that was just added or moved:
  // the newest entry must survive whatever the list looks like.
  qsizetype at = 0;
  while (list.size() > limit && at < list.size()) {
    if (list[at].compare(keep, Qt::CaseInsensitive) == 0) {
      ++at;
      continue;
    }
    list.removeAt(at);
  }
}

}  // namespace

bool AddToHistory(QStringList& list, const QString& item, bool moveToFront, int limit) {
  if (item.isEmpty()) return false;
  qsizetype found = -1;
  for (qsizetype i = 0; i < list.size(); ++i) {
    if (list[i].compare(item, Qt::CaseInsensitive) == 0) {
      found = i;
      break;
    }
  }
  if (found < 0) {
    list.append(item);
  } else if (moveToFront && found > 0) {
    // The entry keeps its own spelling; only its place changes.
    list.move(found, 0);
  } else {
    return false;
  }
  Trim(list, item, limit);
  return true;
}
