#pragma once
// The one seam through which the program asks the user anything: message
// boxes, file dialogs and input boxes.  The application installs the Qt
// implementation; tests install TScriptedPrompt, which records every question
// and answers from a queue, so no test ever waits for a person.

#include "common/PromptKind.h"
#include "common/Result.h"

#include <QString>
#include <QStringList>

#include <memory>

// Buttons of a message box; values can be or-ed into a set.
enum TPromptButton : int {
  pbNone = 0,
  pbOk = 1 << 0,
  pbCancel = 1 << 1,
  pbYes = 1 << 2,
  pbNo = 1 << 3,
  pbAbort = 1 << 4,
  pbRetry = 1 << 5,
  pbIgnore = 1 << 6,
  pbYesToAll = 1 << 7,
  pbNoToAll = 1 << 8,
};

struct TMessageRequest {
  TPromptKind kind = TPromptKind::Information;
  QString caption;                // empty: the application title
  QString text;
  int buttons = pbOk;             // or-ed TPromptButton values
  TPromptButton defaultButton = pbNone;  // pbNone: the first button
};

struct TFileRequest {
  QString title;                  // empty: the platform's default title
  QString initialDir;
  QString fileName;               // pre-filled name (save dialogs)
  // Filters as the program writes them: "説明|*.zmo;*.128|説明2|*.mid".
  QString filter;
  int filterIndex = 1;            // 1-based, as the program counts filters
  QString defaultExt;             // without the dot
  bool preview = false;           // host the Zelmo preview panel
};

struct TFileAnswer {
  bool accepted = false;
  QString path;
  int filterIndex = 1;            // the filter chosen, 1-based
};

struct TInputRequest {
  QString caption;
  QString prompt;
  QString value;                  // pre-filled text
  int maxLength = 0;              // 0: no limit
};

struct TInputAnswer {
  bool accepted = false;
  QString value;
};

class TPrompt {
 public:
  virtual ~TPrompt() = default;
  // Sounds the beep of the request's kind, shows the box, returns the button.
  virtual TPromptButton Message(const TMessageRequest& request) = 0;
  virtual TFileAnswer OpenFile(const TFileRequest& request) = 0;
  virtual TFileAnswer SaveFile(const TFileRequest& request) = 0;
  virtual TInputAnswer Input(const TInputRequest& request) = 0;
  // The system beep of a kind, without a box.
  virtual void Beep(TPromptKind kind) = 0;
};

// The installed prompt.  Until something is installed a prompt that answers
// every question with its default (and never blocks) is used.
TPrompt& Prompt();
// Installs |prompt| and returns the previous one; ownership stays with the caller.
TPrompt* SetPrompt(TPrompt* prompt);

// Message boxes of the whole program.
void InformBox(const QString& text, TPromptKind kind);
bool AskYesNo(const QString& text, TPromptKind kind, bool yesIsDefault);
// Shows what headless code handed back: its message, when it has one, in a
// box of its kind.  Nothing when there is nothing to say.
void ShowResult(const TResult& result);
