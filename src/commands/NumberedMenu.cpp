#include "commands/NumberedMenu.h"

#include <QAction>
#include <QMenu>

QList<QAction*> BuildNumberedMenu(const QStringList& list, QMenu* parent, const QString& namePrefix,
                                  bool leadingSeparator, bool trailingSeparator,
                                  const std::function<void(int index)>& onClick) {
  QList<QAction*> items;
  if (list.isEmpty()) return items;
  if (leadingSeparator) parent->addSeparator();
  for (int i = 0; i < list.size(); ++i) {
    auto* action = new QAction(list[i], parent);
    action->setObjectName(namePrefix + QStringLiteral("%1").arg(i, 2, 16, QChar(u'0')).toUpper());
    action->setData(i);
    // The action itself is the connection's context: QMenu drops every
    // connection whose receiver is the menu when an action is removed from
    // it, and callers move the items inside the menu after building them.
    QObject::connect(action, &QAction::triggered, action, [onClick, i] { onClick(i); });
    parent->addAction(action);
    items << action;
  }
  if (trailingSeparator) parent->addSeparator();
  return items;
}

QString NumberedCaption(int index, const QString& text) {
  // A literal "&" in the text would turn the next letter into an accelerator.
  QString shown = text;
  shown.replace(u'&', QStringLiteral("&&"));
  return QStringLiteral("&%1). %2").arg(QString::number(index, 16).toUpper(), shown);
}

QString DecimalCaption(int index, const QString& text) {
  QString shown = text;
  shown.replace(u'&', QStringLiteral("&&"));
  return QStringLiteral("&%1). %2").arg(index).arg(shown);
}
