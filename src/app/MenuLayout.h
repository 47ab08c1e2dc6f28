#pragma once
// Where the commands appear: the menu bar's menus and the order of their
// items, the tool bar and the editor's context menu.  The command units
// create the items; this file only places them.

#include <QStringList>

class QLabel;
class QMainWindow;
class QMenu;
class QToolBar;
class QWidget;
class TCommandRegistry;

namespace MenuLayout {

// Creates every menu, still empty, so the units can connect to them.
void CreateMenus(TCommandRegistry& commands, QMainWindow& window);
// Puts the menus and the units' items in their places, in order.  Returns
// the names of items the layout lists but no unit created (none, normally).
QStringList PlaceItems(TCommandRegistry& commands, QMainWindow& window);
// The tool bar's buttons; returns the label at its right end that shows the
// time of the last run.
QLabel* BuildToolBar(TCommandRegistry& commands, QMainWindow& window);
// The editor's context menu, popped up by a right click on |editor|.
QMenu* BuildPopupMenu(TCommandRegistry& commands, QMainWindow& window, QWidget* editor);

}  // namespace MenuLayout
