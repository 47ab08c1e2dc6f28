// The commands of the whole window: every item a command unit creates has
// its place in a menu and is found by its id, every item the menu layout
// lists exists, and no two items claim the same key.

#include "MainWindowFixture.h"
#include "commands/CommandIds.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

namespace {

QStringList warnings;

void CollectWarnings(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtWarningMsg) warnings << text;
}

class CommandsTest : public MainWindowFixture {};

TEST_F(CommandsTest, EveryCommandHasItsPlaceAndEveryPlaceItsCommand) {
  warnings.clear();
  const QtMessageHandler previous = qInstallMessageHandler(CollectWarnings);
  Start();
  qInstallMessageHandler(previous);
  for (const QString& warning : warnings) EXPECT_FALSE(warning.contains(QStringLiteral("menu layout"))) << warning.toStdString();

  // Every item of the menu bar is the registered item of its name.
  int items = 0;
  std::function<void(QMenu*)> walk = [&](QMenu* menu) {
    for (QAction* action : menu->actions()) {
      if (action->isSeparator()) continue;
      ++items;
      if (QMenu* sub = action->menu()) {
        EXPECT_EQ(form->Menu(sub->objectName()), sub) << action->text().toStdString();
        EXPECT_EQ(form->MenuItem(sub->objectName()), action) << action->text().toStdString();
        walk(sub);
        continue;
      }
      EXPECT_FALSE(action->objectName().isEmpty()) << action->text().toStdString();
      EXPECT_EQ(form->MenuItem(action->objectName()), action) << action->objectName().toStdString();
    }
  };
  for (QAction* top : form->menuBar()->actions()) {
    EXPECT_EQ(form->Menu(top->menu()->objectName()), top->menu());
    walk(top->menu());
  }
  EXPECT_GT(items, 0);

  // Every command a unit created sits in some menu.
  for (QAction* action : form->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (action->objectName().isEmpty() || form->MenuItem(action->objectName()) != action) continue;
    bool inMenu = false;
    for (QObject* owner : action->associatedObjects())
      if (qobject_cast<QMenu*>(owner)) inMenu = true;
    EXPECT_TRUE(inMenu) << action->objectName().toStdString() << " is in no menu";
  }

  // Numbered items are found by the names their helpers build.
  for (int tag = 0; tag < CommandId::NoteTypeCount; ++tag) EXPECT_NE(form->MenuItem(CommandId::NoteTypeItem(tag)), nullptr);
  for (int tag = 0; tag < CommandId::DirOpenCount; ++tag) EXPECT_NE(form->MenuItem(CommandId::DirOpenItem(tag)), nullptr);
}

TEST_F(CommandsTest, NoTwoWindowCommandsClaimTheSameKey) {
  Start();
  QSet<QString> keys;
  for (QAction* action : form->actions()) {
    if (action->shortcut().isEmpty() || action->shortcutContext() == Qt::WidgetShortcut) continue;
    const QString key = action->shortcut().toString();
    EXPECT_FALSE(keys.contains(key)) << key.toStdString() << " has two owners, one is " << action->objectName().toStdString();
    keys.insert(key);
  }
  EXPECT_TRUE(keys.contains(QStringLiteral("Ctrl+S")));
}

}  // namespace
