#include "common/ScriptedPrompt.h"

TScriptedPrompt::TScriptedPrompt() { previous_ = SetPrompt(this); }

TScriptedPrompt::~TScriptedPrompt() { SetPrompt(previous_); }

QStringList TScriptedPrompt::MessageTexts() const {
  QStringList texts;
  for (const Asked& a : asked)
    if (a.type == Asked::Message) texts << a.message.text;
  return texts;
}

int TScriptedPrompt::CountOf(Asked::Type type) const {
  int n = 0;
  for (const Asked& a : asked) n += a.type == type;
  return n;
}

TPromptButton TScriptedPrompt::Message(const TMessageRequest& request) {
  Asked a{Asked::Message, request, {}, {}, request.kind};
  asked.push_back(a);
  if (messageAnswers.empty()) {
    ++unexpected;
    if (request.defaultButton != pbNone) return request.defaultButton;
    return (request.buttons & pbOk) ? pbOk : pbCancel;
  }
  TPromptButton answer = messageAnswers.front();
  messageAnswers.pop_front();
  return answer;
}

TFileAnswer TScriptedPrompt::OpenFile(const TFileRequest& request) {
  asked.push_back(Asked{Asked::OpenFile, {}, request, {}, TPromptKind::Information});
  if (fileAnswers.empty()) {
    ++unexpected;
    return {};
  }
  TFileAnswer answer = fileAnswers.front();
  fileAnswers.pop_front();
  return answer;
}

TFileAnswer TScriptedPrompt::SaveFile(const TFileRequest& request) {
  asked.push_back(Asked{Asked::SaveFile, {}, request, {}, TPromptKind::Information});
  if (fileAnswers.empty()) {
    ++unexpected;
    return {};
  }
  TFileAnswer answer = fileAnswers.front();
  fileAnswers.pop_front();
  return answer;
}

TInputAnswer TScriptedPrompt::Input(const TInputRequest& request) {
  asked.push_back(Asked{Asked::Input, {}, {}, request, TPromptKind::Information});
  if (inputAnswers.empty()) {
    ++unexpected;
    return {};
  }
  TInputAnswer answer = inputAnswers.front();
  inputAnswers.pop_front();
  return answer;
}

void TScriptedPrompt::Beep(TPromptKind kind) {
  asked.push_back(Asked{Asked::Beep, {}, {}, {}, kind});
}
