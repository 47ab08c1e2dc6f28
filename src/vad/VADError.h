#pragma once
// The exception that ends a script run.  Its message is code page 932 text,
// exactly as the user sees it; the engine adds no position or prefix.

#include <stdexcept>
#include <string>
#include <string_view>

class EVADError : public std::runtime_error {
 public:
  explicit EVADError(const std::string& message) : std::runtime_error(message) {}
};

// Builds a message from a template holding one "%s" and the text that goes
// there.  Not printf: a token may itself contain "%".
inline std::string VADFormat(std::string_view pattern, std::string_view arg) {
  std::string out;
  const auto at = pattern.find("%s");
  if (at == std::string_view::npos) return std::string(pattern);
  out.reserve(pattern.size() + arg.size());
  out.append(pattern.substr(0, at));
  out.append(arg);
  out.append(pattern.substr(at + 2));
  return out;
}

[[noreturn]] inline void VADRaise(std::string_view pattern, std::string_view arg = {}) {
  throw EVADError(VADFormat(pattern, arg));
}
