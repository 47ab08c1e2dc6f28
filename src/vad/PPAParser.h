#pragma once
// The script token reader.  It works on bytes: every byte sequence yields
// some token, and only string literals and comments carry double-byte
// characters safely.  The reader never reports an error.

#include "vad/VADTypes.h"

#include <cstddef>
#include <string>
#include <string_view>

// Scans one token of |text| starting at |pos|.  Sets |start| and |end| to
// the token's bytes and returns its kind.  |unterminated| is set for a
// quoted literal that has no closing apostrophe.  |text| must hold no NUL.
TTokenKind VADScanToken(std::string_view text, size_t pos, size_t& start, size_t& end,
                        bool& unterminated);

class TPPAParser {
 public:
  // Copies |text| (up to its first NUL byte) and reads the first token.
  explicit TPPAParser(std::string_view text);

  TTokenKind Next();
  TTokenKind Kind() const { return kind_; }
  std::string Token() const { return std::string(TokenView()); }
  std::string_view TokenView() const {
    return std::string_view(buffer_).substr(tokenStart_, position_ - tokenStart_);
  }
  std::string UpperToken() const;
  // Advances past the current token when it equals |text| without regard to
  // letter case.
  bool Check(std::string_view text);
  size_t TokenPos() const { return tokenStart_; }
  bool Unterminated() const { return unterminated_; }

 private:
  std::string buffer_;
  size_t position_ = 0;
  size_t tokenStart_ = 0;
  TTokenKind kind_ = tkEnd;
  bool unterminated_ = false;
};
