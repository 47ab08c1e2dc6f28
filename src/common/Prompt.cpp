#include "common/Prompt.h"

namespace {

// Answers every question with its default and never blocks: used before the
// application installs its dialogs (and by headless tools).
class TDefaultPrompt : public TPrompt {
 public:
  TPromptButton Message(const TMessageRequest& request) override {
    if (request.defaultButton != pbNone) return request.defaultButton;
    for (int bit = 1; bit <= pbNoToAll; bit <<= 1)
      if (request.buttons & bit) return static_cast<TPromptButton>(bit);
    return pbOk;
  }
  TFileAnswer OpenFile(const TFileRequest&) override { return {}; }
  TFileAnswer SaveFile(const TFileRequest&) override { return {}; }
  TInputAnswer Input(const TInputRequest&) override { return {}; }
  void Beep(TPromptKind) override {}
};

TDefaultPrompt defaultPrompt;
TPrompt* current = &defaultPrompt;

}  // namespace

TPrompt& Prompt() { return *current; }

TPrompt* SetPrompt(TPrompt* prompt) {
  TPrompt* previous = current;
  current = prompt ? prompt : &defaultPrompt;
  return previous;
}

void InformBox(const QString& text, TPromptKind kind) {
  TMessageRequest request;
  request.kind = kind;
  request.text = text;
  request.buttons = pbOk;
  Prompt().Message(request);
}

bool AskYesNo(const QString& text, TPromptKind kind, bool yesIsDefault) {
  TMessageRequest request;
  request.kind = kind;
  request.text = text;
  request.buttons = pbYes | pbNo;
  request.defaultButton = yesIsDefault ? pbYes : pbNo;
  return Prompt().Message(request) == pbYes;
}

void ShowResult(const TResult& result) {
  if (!result.message.isEmpty()) InformBox(result.message, result.kind);
}
