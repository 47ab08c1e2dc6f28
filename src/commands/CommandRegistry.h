#pragma once
// The window's actions and menus by name.  Command units create their
// actions here with their handlers; the menu layout places them; anyone may
// look one up by its id (CommandIds.h).

#include <QHash>
#include <QKeySequence>
#include <QString>

class QAction;
class QMenu;
class QWidget;

class TCommandRegistry {
 public:
  // |window| owns the actions and hears their shortcuts.
  explicit TCommandRegistry(QWidget* window) : window_(window) {}
  TCommandRegistry(const TCommandRegistry&) = delete;
  TCommandRegistry& operator=(const TCommandRegistry&) = delete;

  // A new action named |id|, not yet in any menu.  Its shortcut works
  // wherever the focus is inside the window, not only while a menu is open.
  QAction* AddAction(const QString& id, const QString& caption, const QKeySequence& shortcut = {},
                     bool enabled = true);
  // A new, still empty menu named |id|, a child of |parent|; its menu
  // action is registered under the same name.
  QMenu* AddMenu(const QString& id, const QString& caption, QWidget* parent);
  // Makes an action made elsewhere findable under its object name.
  void Register(QAction* action);

  // Null for an unknown name.
  QAction* Action(const QString& id) const { return actions_.value(id); }
  QMenu* Menu(const QString& id) const { return menus_.value(id); }
  QWidget* Window() const { return window_; }

 private:
  QWidget* window_;
  QHash<QString, QAction*> actions_;
  QHash<QString, QMenu*> menus_;
};
