#pragma once
// What headless code hands back instead of asking or showing anything: it
// worked, or it did not, with a Japanese message for the user and the kind
// of box that message belongs in.  Widgets and command units show it
// through the prompt seam (ShowResult in common/Prompt.h); the headless
// libraries never include the prompt.

#include "common/PromptKind.h"

#include <QString>

#include <utility>

struct TResult {
  bool ok = true;
  TPromptKind kind = TPromptKind::Information;
  // For the user, in Japanese.  A failure carries one; a success may carry a
  // notice worth showing (empty: nothing to say).
  QString message;

  static TResult Ok(QString notice = {}, TPromptKind kind = TPromptKind::Information) {
    return {true, kind, std::move(notice)};
  }
  static TResult Fail(QString message, TPromptKind kind = TPromptKind::Error) {
    return {false, kind, std::move(message)};
  }
  explicit operator bool() const { return ok; }
};

// A result with a value, meaningful when |ok|.
template <typename T>
struct TResultWith : TResult {
  T value{};
};
