#include "zelmo/ZelmoCommands.h"

#include "commands/CommandIds.h"
#include "commands/CommandRegistry.h"

#include <QAction>
#include <QMenu>

void TZelmoCommands::Install(TCommandRegistry& commands) {
  using namespace CommandId;
  commands.AddAction(ExecZelmo, QStringLiteral("普通に演奏する(&E)"), QKeySequence(QStringLiteral("F5")), false);
  commands.AddAction(ReloadZelmo, QStringLiteral("リロード(&R)"), QKeySequence(QStringLiteral("Alt+F5")), false);
  commands.AddAction(ZelmoSelExec, QStringLiteral("選択範囲再生(&S)"), QKeySequence(QStringLiteral("Shift+F5")), false);
  commands.Menu(ZelmoPlayMenu)->menuAction()->setEnabled(false);
  commands.AddAction(FavoritePlayerExec, QStringLiteral("標準(&D)"), QKeySequence(QStringLiteral("Ctrl+F5")), false);
  commands.Menu(FavoritePlayerMenu)->menuAction()->setEnabled(false);
}
