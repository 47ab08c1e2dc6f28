#pragma once
// The edit commands: undo, the clipboard, select all, go to line, the
// inserted notation and colouring on or off.  Search and replace join them
// with their dialogs.

#include <QObject>
#include <QString>

#include <optional>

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

  // Search and replace: the two dialogs, F3, and the routine behind them.
  void FindClick();
  void FindNextClick();
  void ReplaceClick();
  // |replacement| empty: search only.  With |escapes| "\n", "\t" and "\l"
  // in both texts stand for a line break, a tab and the character 0.
  void DoFindReplace(const QString& findText, const std::optional<QString>& replacement, bool escapes,
                     bool loop, bool toTop, bool matchCase, bool wholeWord);

  // The last search started from a dialog (escapes applied), for F3.
  QString LastFindText;
  bool LastWholeWord = false;
  bool LastMatchCase = false;

 private:
  TOrlentaMainForm& form_;
  TCommandRegistry& commands_;
  TJumpLine* jumpLine_ = nullptr;
};
