#include "scripthost/widgets/ScriptMenu.h"

#include "common/AppDir.h"
#include "scripthost/widgets/ScriptHost.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

TScriptMenu::TScriptMenu(QMenu* scriptMenus, TScriptHost& host, const QString& scriptFolder, QObject* parent)
    : QObject(parent), menu_(scriptMenus), host_(host), folder_(scriptFolder) {
  connect(scriptMenus, &QMenu::aboutToShow, this, &TScriptMenu::ScriptMenusClick);
}

QString TScriptMenu::DefaultFolder() { return AppDir() + QStringLiteral("Script"); }

QString TScriptMenu::Caption(int position, const QString& name) {
  QString text = name;
  text.replace(u'&', QStringLiteral("&&"));
  return QStringLiteral("&%1). %2").arg(position).arg(text);
}

void TScriptMenu::ScriptMenusClick() {
  if (!menu_) return;
  const QList<QAction*> actions = menu_->actions();
  for (qsizetype i = 1; i < actions.size(); ++i) {
    menu_->removeAction(actions[i]);
    // Only what this menu made is deleted; the items may still be in use
    // by the click that is being handled.
    if (actions[i]->parent() == this) actions[i]->deleteLater();
  }
  items_.clear();
  files_.clear();

  // The folder's order, as the listing gives it; "*.p2s" in any letter case.
  QDir dir(folder_);
  dir.setNameFilters({QStringLiteral("*.p2s")});
  dir.setFilter(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
  dir.setSorting(QDir::Unsorted);
  files_ = dir.entryList();
  if (files_.isEmpty()) return;

  QAction* separator = new QAction(this);
  separator->setSeparator(true);
  menu_->addAction(separator);
  for (qsizetype i = 0; i < files_.size(); ++i) {
    QAction* item = new QAction(Caption(int(i) + 1, QFileInfo(files_[i]).completeBaseName()), this);
    item->setObjectName(QStringLiteral("Script") + QStringLiteral("%1").arg(i, 2, 16, QLatin1Char('0')).toUpper());
    item->setData(int(i));
    const int index = int(i);
    connect(item, &QAction::triggered, this, [this, index] { execScript00Click(index); });
    menu_->addAction(item);
    items_ << item;
  }
}

void TScriptMenu::execScript00Click(int index) {
  if (index < 0 || index >= files_.size()) return;
  host_.RunScript(QDir(folder_).filePath(files_[index]), true);
}
