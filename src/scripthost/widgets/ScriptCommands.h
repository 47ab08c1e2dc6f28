#pragma once
// The script commands: the script editor and, below it, one item per
// script file of the Script folder.

#include <functional>

class QObject;
class QWidget;
class TCommandRegistry;
class TScriptHost;

class TScriptCommands {
 public:
  // Creates the script editor's item, disabled until a script host exists.
  static void Install(TCommandRegistry& commands);
  // The host exists: the Script menu lists the folder's scripts and the
  // editor's item opens the script editor over |owner| (|help| shows a help
  // topic).  Both live as long as |context|.
  static void AttachHost(TCommandRegistry& commands, TScriptHost& host, QWidget* owner, QObject* context,
                         const std::function<void(int topic)>& help);
};
