#include "scripthost/widgets/ScriptCommands.h"

#include "scripthost/widgets/ScriptEditor.h"
#include "scripthost/widgets/ScriptMenu.h"
#include "commands/CommandIds.h"
#include "commands/CommandRegistry.h"

#include <QAction>

void TScriptCommands::Install(TCommandRegistry& commands) {
  // Enabled by the data module, which runs the scripts.
  commands.AddAction(CommandId::UseScriptEditor, QStringLiteral("スクリプトの使用(&S)..."),
                     QKeySequence(QStringLiteral("F9")), false);
}

void TScriptCommands::AttachHost(TCommandRegistry& commands, TScriptHost& host, QWidget* owner, QObject* context,
                                 const std::function<void(int topic)>& help) {
  new TScriptMenu(commands.Menu(CommandId::ScriptMenus), host, TScriptMenu::DefaultFolder(), context);
  QAction* editor = commands.Action(CommandId::UseScriptEditor);
  editor->setEnabled(true);
  QObject::connect(editor, &QAction::triggered, context,
                   [&host, owner, help] { UseScriptEditorClick(owner, host, TScriptMenu::DefaultFolder(), help); });
}
