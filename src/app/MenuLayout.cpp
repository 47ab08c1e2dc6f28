#include "app/MenuLayout.h"

#include "app/MenuImage.h"
#include "commands/CommandIds.h"
#include "commands/CommandRegistry.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <vector>

namespace {

using namespace CommandId;

// One row of the menu bar: a menu (with a caption) or an item (without), at
// its depth; an empty id is a separator.
struct TMenuEntry {
  int depth;
  QString id;
  const char* caption = nullptr;
};

std::vector<TMenuEntry> MenuBarEntries() {
  const QString separator;
  std::vector<TMenuEntry> rows = {
      {0, FileMenus, "ファイル(&F)"},
      {1, New1}, {1, Open}, {1, Save}, {1, SaveAs},
      {1, FileHistory, "最近使用したファイル(&H)"},
      {2, AllRemove},
      {1, Print}, {1, PrintSetup}, {1, separator}, {1, EndExit},

      {0, EditMenus, "編集(&E)"},
      {1, Undo}, {1, Redo}, {1, separator},
      {1, Cut}, {1, CopyClipboard}, {1, Paste}, {1, SelectAll}, {1, separator},
      {1, Find}, {1, FindNext}, {1, Replace}, {1, separator},
      {1, Jump},

      {0, ZelmoMenus, "Zelmo(&M)"},
      {1, NoteType, "挿入音名タイプ(&T)"},
  };
  for (int tag = 0; tag < NoteTypeCount; ++tag) rows.push_back({2, NoteTypeItem(tag)});
  rows.insert(rows.end(), {
      {1, ZelmoPlayMenu, "Zelmoで演奏(&P)"},
      {2, ExecZelmo}, {2, ReloadZelmo}, {2, ZelmoSelExec},
      {1, FavoritePlayerMenu, "外部プレイヤー(&Y)"},
      {2, FavoritePlayerExec},
      {1, separator}, {1, KeyboardMode},

      {0, ToolMenu, "ツール(&T)"},
      {1, InstList}, {1, DramList}, {1, separator},
      {1, UseDevice}, {1, separator},
      {1, DirOpenMenu, "フォルダを開く(&O)"},
  });
  for (int tag = 0; tag < DirOpenCount; ++tag) rows.push_back({2, DirOpenItem(tag)});
  rows.insert(rows.end(), {
      {1, separator},
      {1, EditENV}, {1, CommandId::SaveUpdate}, {1, separator},
      {1, ColoringOnOff},
      {1, LineNumbersOnOff}, {1, BracketsOnOff},

      {0, ScriptMenus, "スクリプト(&S)"},
      {1, UseScriptEditor},

      {0, HelpMenu, "ヘルプ(&H)"},
      {1, Help}, {1, ScriptReference}, {1, ZelmoHelp}, {1, separator}, {1, AboutBox},
  });
  return rows;
}

// Walks the rows, calling |visit| with each row and the menu it belongs to
// (null for the menus of the menu bar itself).
template <typename Visit>
void Walk(TCommandRegistry& commands, Visit visit) {
  std::vector<QMenu*> open;  // the menu of each depth
  for (const TMenuEntry& row : MenuBarEntries()) {
    open.resize(row.depth);
    QMenu* parent = row.depth > 0 ? open.back() : nullptr;
    visit(row, parent);
    if (row.caption) open.push_back(commands.Menu(row.id));
  }
}

}  // namespace

namespace MenuLayout {

void CreateMenus(TCommandRegistry& commands, QMainWindow& window) {
  Walk(commands, [&](const TMenuEntry& row, QMenu* parent) {
    if (!row.caption) return;
    commands.AddMenu(row.id, QString::fromUtf8(row.caption),
                     parent ? static_cast<QWidget*>(parent) : window.menuBar());
  });
}

QStringList PlaceItems(TCommandRegistry& commands, QMainWindow& window) {
  QStringList missing;
  Walk(commands, [&](const TMenuEntry& row, QMenu* parent) {
    if (!parent) {
      window.menuBar()->addMenu(commands.Menu(row.id));
    } else if (row.id.isEmpty()) {
      parent->addSeparator();
    } else if (row.caption) {
      parent->addMenu(commands.Menu(row.id));
    } else {
      if (QAction* item = commands.Action(row.id)) parent->addAction(item);
      else missing << row.id;
    }
  });
  return missing;
}

QLabel* BuildToolBar(TCommandRegistry& commands, QMainWindow& window) {
  QToolBar* toolBar = window.addToolBar(QStringLiteral("ToolBar"));
  toolBar->setObjectName(QStringLiteral("ToolBar"));
  toolBar->setMovable(false);
  toolBar->setFloatable(false);
  toolBar->setIconSize(QSize(16, 16));
  toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  struct Button {
    const char* name;
    int picture;
    QLatin1String action;    // the menu item it runs
    QLatin1String dropDown;  // the submenu its arrow shows, or none
  };
  const QLatin1String none;
  const Button buttons[] = {
      {"NewButton", 0, New1, none},
      {"OpenButton", 1, Open, FileHistory},
      {"SaveButton", 2, Save, none},
      {nullptr, 0, none, none},
      {"UndoButton", 5, Undo, none},
      {"CutButton", 7, Cut, none},
      {"CopyButton", 8, CopyClipboard, none},
      {"PasteButton", 9, Paste, none},
      {nullptr, 0, none, none},
      {"ZelmoButton", 16, ExecZelmo, ZelmoPlayMenu},
      {"PlayerExecButton", 17, FavoritePlayerExec, FavoritePlayerMenu},
      {nullptr, 0, none, none},
      {"InstListButton", 18, InstList, none},
      {"DramListButton", 19, DramList, none},
      {nullptr, 0, none, none},
      {"ScriptButton", 22, UseScriptEditor, ScriptMenus},
      {nullptr, 0, none, none},
      {"HelpButton", 23, Help, none},
  };
  for (const Button& b : buttons) {
    if (!b.name) {
      toolBar->addSeparator();
      continue;
    }
    QAction* target = commands.Action(b.action);
    target->setIcon(MenuImage::Icon(b.picture));
    auto* button = new QToolButton(toolBar);
    button->setObjectName(QString::fromLatin1(b.name));
    button->setAutoRaise(true);
    button->setDefaultAction(target);
    button->setToolTip(target->text().remove(u'&').section(u'(', 0, 0));
    if (!b.dropDown.isEmpty()) {
      button->setMenu(commands.Menu(b.dropDown));
      button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    toolBar->addWidget(button);
  }
  auto* spacer = new QWidget(toolBar);
  spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  toolBar->addWidget(spacer);
  auto* lastTime = new QLabel(toolBar);
  lastTime->setObjectName(QStringLiteral("LastTimeLabel"));
  lastTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  toolBar->addWidget(lastTime);
  return lastTime;
}

QMenu* BuildPopupMenu(TCommandRegistry& commands, QMainWindow& window, QWidget* editor) {
  auto* popupMenu = new QMenu(&window);
  popupMenu->setObjectName(PopupMenu);
  QMenu* edit = popupMenu->addMenu(QStringLiteral("編集(&E)"));
  const QLatin1String separator;
  for (QLatin1String id : {Undo, Redo, separator, Cut, CopyClipboard, Paste, SelectAll, separator, Find, FindNext,
                           Replace, separator, Jump}) {
    if (id.isEmpty()) edit->addSeparator();
    else edit->addAction(commands.Action(id));
  }
  popupMenu->addSeparator();
  // Twins of main-menu items: same command, shortcut shown but owned by the
  // main menu (one key must not have two owners).
  auto twin = [&](QLatin1String id, const char* caption, const char* key) {
    QAction* original = commands.Action(id);
    auto* action = new QAction(QString::fromUtf8(caption), popupMenu);
    action->setObjectName(PopupTwin(id));
    action->setShortcut(QKeySequence(QString::fromLatin1(key)));
    action->setShortcutContext(Qt::WidgetShortcut);
    action->setEnabled(original->isEnabled());
    QObject::connect(original, &QAction::changed, action,
                     [action, original] { action->setEnabled(original->isEnabled()); });
    QObject::connect(action, &QAction::triggered, original, &QAction::trigger);
    popupMenu->addAction(action);
    commands.Register(action);
  };
  twin(ExecZelmo, "Zelmoで演奏(&P)", "F5");
  twin(FavoritePlayerExec, "外部プレイヤー(&Y)", "Ctrl+F5");
  popupMenu->addSeparator();
  twin(InstList, "楽器リスト(&I)...", "F6");
  twin(DramList, "ドラムリスト(&D)...", "F4");
  editor->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* area = qobject_cast<QAbstractScrollArea*>(editor);
  QObject::connect(editor, &QWidget::customContextMenuRequested, popupMenu, [popupMenu, editor, area](const QPoint& at) {
    popupMenu->popup((area ? area->viewport() : editor)->mapToGlobal(at));
  });
  return popupMenu;
}

}  // namespace MenuLayout
