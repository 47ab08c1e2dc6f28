#include "dialogs/DialogCommands.h"

#include "dialogs/AboutDlg.h"

#include "commands/CommandIds.h"
#include "commands/CommandRegistry.h"
#include "dialogs/ENVDlg.h"
#include "platform/HelpViewer.h"

#include <QAction>
#include <QWidget>

void TDialogCommands::Install(TCommandRegistry& commands) {
  using namespace CommandId;
  commands.AddAction(InstList, QStringLiteral("楽器リスト(&I)..."), QKeySequence(QStringLiteral("F6")), false);
  commands.AddAction(DramList, QStringLiteral("ドラムリスト(&D)..."), QKeySequence(QStringLiteral("F4")), false);
  commands.AddAction(EditENV, QStringLiteral("作曲環境の設定(&E)"), QKeySequence(QStringLiteral("Alt+P")), false);
  QWidget* window = commands.Window();
  // F1 opens the page of what has the focus: the editor's is the contents,
  // a palette's its own page; dialogs get F1 through the same lookup.
  THelpViewer::InstallF1Key();
  QObject::connect(
      commands.AddAction(Help, QStringLiteral("Orlentaのヘルプ(&H)"), QKeySequence(QStringLiteral("F1"))),
      &QAction::triggered, window, [window] { THelpViewer::ShowContextHelp(window); });
  QObject::connect(commands.AddAction(ScriptReference, QStringLiteral("スクリプトリファレンス(&S)"),
                                      QKeySequence(QStringLiteral("Shift+F1"))),
                   &QAction::triggered, window,
                   [window] { THelpViewer::ShowContents(window, THelpViewer::Book::ScriptReference); });
  // The Zelmo manual comes with the Zelmo programs.
  commands.AddAction(ZelmoHelp, QStringLiteral("Zelmoのヘルプ(&M)"), QKeySequence(QStringLiteral("Ctrl+F1")), false);
  QObject::connect(commands.AddAction(AboutBox, QStringLiteral("バージョン情報(&A)...")), &QAction::triggered, window,
                   [window] {
                     TOrlentaVersionDialog dialog(window);
                     dialog.exec();
                   });
}

void TDialogCommands::AttachSettings(TCommandRegistry& commands, const TENVContext& context) {
  QAction* item = commands.Action(CommandId::EditENV);
  item->setEnabled(true);
  QObject::connect(item, &QAction::triggered, context.Window, [context] { EditENVClick(context); });
}

void TDialogCommands::EditENVClick(const TENVContext& context) {
  const TENVValues before = TENVSettings::Gather(context);
  TOrlentaENVDialog dialog(context, before, context.Window);
  if (dialog.exec() == QDialog::Accepted) TENVSettings::Apply(context, dialog.Values(), before);
}
