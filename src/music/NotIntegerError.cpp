#include "music/NotIntegerError.h"

namespace Music {

namespace {

std::string Message(const std::string& text) {
  // "'%s' は整数ではありません" in code page 932.
  return "'" + text + "'" + " \x82\xCD\x90\xAE\x90\x94\x82\xC5\x82\xCD\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1";
}

}  // namespace

TNotIntegerError::TNotIntegerError(std::string text)
    : std::runtime_error(Message(text)), Text_(std::move(text)) {}

}  // namespace Music
