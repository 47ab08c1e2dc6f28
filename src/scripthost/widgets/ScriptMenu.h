#pragma once
// The Script menu: its first item (the script editor) stays; below it, one
// numbered item per script file of the "Script" folder, rebuilt each time
// the menu opens.  Choosing an item runs exactly the file it lists.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QAction;
class QMenu;
class TScriptHost;

class TScriptMenu : public QObject {
  Q_OBJECT
 public:
  // |scriptMenus| is the menu whose first item is kept; |scriptFolder| the
  // folder listed ("<AppDir>/Script" unless a test gives another).
  TScriptMenu(QMenu* scriptMenus, TScriptHost& host, const QString& scriptFolder = DefaultFolder(),
              QObject* parent = nullptr);

  // "<AppDir>Script".
  static QString DefaultFolder();
  QString Folder() const { return folder_; }

  // The menu opened: rebuilds the items after the first.
  void ScriptMenusClick();
  // A numbered item chosen: runs its file.
  void execScript00Click(int index);

  // The files listed by the last rebuild, in menu order.
  QStringList Files() const { return files_; }
  QList<QAction*> Items() const { return items_; }

  // "&<n>). <name>" with ampersands of the name kept literal.
  static QString Caption(int position, const QString& name);

 private:
  QPointer<QMenu> menu_;
  TScriptHost& host_;
  QString folder_;
  QStringList files_;
  QList<QAction*> items_;
};
