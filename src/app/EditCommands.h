#pragma once
// The edit commands: undo, the clipboard, select all, go to line, the
// inserted notation and colouring on or off.  Search and replace join them
// with their dialogs.

#include <QObject>

class TCommandRegistry;
class TJumpLine;
class TOrlentaMainForm;

class TEditCommands : public QObject {
  Q_OBJECT
 public:
  TEditCommands(TOrlentaMainForm& form, TCommandRegistry& commands);

  // Creates the edit commands' items with their handlers.
  void Install();

  // Go to line: the line box opens under the mouse pointer when it is over
  // the window, else under the caret.
  void JumpClick();

 private:
  TOrlentaMainForm& form_;
  TCommandRegistry& commands_;
  TJumpLine* jumpLine_ = nullptr;
};
