#include "commands/CommandRegistry.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

QAction* TCommandRegistry::AddAction(const QString& id, const QString& caption, const QKeySequence& shortcut,
                                     bool enabled) {
  auto* action = new QAction(caption, window_);
  action->setObjectName(id);
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  action->setEnabled(enabled);
  window_->addAction(action);
  actions_.insert(id, action);
  return action;
}

QMenu* TCommandRegistry::AddMenu(const QString& id, const QString& caption, QWidget* parent) {
  auto* menu = new QMenu(caption, parent);
  menu->setObjectName(id);
  menus_.insert(id, menu);
  actions_.insert(id, menu->menuAction());
  return menu;
}

void TCommandRegistry::Register(QAction* action) { actions_.insert(action->objectName(), action); }
