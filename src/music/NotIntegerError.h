#pragma once
// Raised when note text reads an octave digit that is not a digit ("ox").
// Unlike the failure codes this ends a script run with the engine's usual
// conversion message, "'x' は整数ではありません", which what() holds in code
// page 932; Text() is the offending character.

#include <stdexcept>
#include <string>

namespace Music {

class TNotIntegerError : public std::runtime_error {
 public:
  explicit TNotIntegerError(std::string text);

  const std::string& Text() const { return Text_; }

 private:
  std::string Text_;
};

}  // namespace Music
