#include "commands/CommandIds.h"

namespace CommandId {

QString NoteTypeItem(int tag) { return QStringLiteral("x%1").arg(tag); }

QString DirOpenItem(int tag) { return QStringLiteral("DirOpen%1").arg(tag); }

QString HistoryItem(int index) {
  return HistoryPrefix + QStringLiteral("%1").arg(index, 2, 16, QChar(u'0')).toUpper();
}

QString PopupTwin(QLatin1String id) { return QStringLiteral("Popup") + id; }

}  // namespace CommandId
