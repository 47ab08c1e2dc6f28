#pragma once
// A prompt for tests: records every question, answers from queues.  An
// unexpected question (empty queue) is recorded and answered with the
// request's default, and counted in Unexpected so a test can fail on it.

#include "common/Prompt.h"

#include <deque>
#include <vector>

class TScriptedPrompt : public TPrompt {
 public:
  struct Asked {
    enum Type { Message, OpenFile, SaveFile, Input, Beep } type;
    TMessageRequest message;
    TFileRequest file;
    TInputRequest input;
    TPromptKind beepKind = TPromptKind::Information;
  };

  TScriptedPrompt();                 // installs itself
  ~TScriptedPrompt() override;       // restores the previous prompt

  std::deque<TPromptButton> messageAnswers;
  std::deque<TFileAnswer> fileAnswers;
  std::deque<TInputAnswer> inputAnswers;
  std::vector<Asked> asked;
  int unexpected = 0;

  // The texts of the message boxes shown so far, in order.
  QStringList MessageTexts() const;
  int CountOf(Asked::Type type) const;

  TPromptButton Message(const TMessageRequest& request) override;
  TFileAnswer OpenFile(const TFileRequest& request) override;
  TFileAnswer SaveFile(const TFileRequest& request) override;
  TInputAnswer Input(const TInputRequest& request) override;
  void Beep(TPromptKind kind) override;

 private:
  TPrompt* previous_ = nullptr;
};
