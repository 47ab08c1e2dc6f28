#include "vad/PPAParser.h"

#include "vad/VADConvert.h"

#include <cstring>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) {
  return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

// The exponent part: the letter, an optional sign, then any digits (none is
// fine: "1E" is a complete real token).
size_t TakeExponent(std::string_view t, size_t p) {
  ++p;
  if (p < t.size() && (t[p] == '+' || t[p] == '-')) ++p;
  while (p < t.size() && IsDigit(t[p])) ++p;
  return p;
}

}  // namespace

TTokenKind VADScanToken(std::string_view t, size_t pos, size_t& start, size_t& end,
                        bool& unterminated) {
  const size_t n = t.size();
  unterminated = false;
  while (pos < n && static_cast<unsigned char>(t[pos]) >= 1 &&
         static_cast<unsigned char>(t[pos]) <= 32)
    ++pos;
  start = pos;
  if (pos >= n) {
    end = pos;
    return tkEnd;
  }
  const char c = t[pos];
  if (c == '/' && pos + 1 < n && t[pos + 1] == '/') {
    size_t p = pos + 2;
    while (p < n && t[p] != '\r' && t[p] != '\n') ++p;
    end = p;
    return tkComment;
  }
  if (c == '\'') {
    size_t p = pos + 1;
    for (;;) {
      if (p >= n) {
        unterminated = true;
        break;
      }
      if (t[p] == '\'') {
        if (p + 1 < n && t[p + 1] == '\'') {
          p += 2;
          continue;
        }
        ++p;
        break;
      }
      ++p;
    }
    end = p;
    return tkString;
  }
  if (c == '$') {
    size_t p = pos + 1;
    while (p < n && IsHex(t[p])) ++p;
    end = p;
    return tkInteger;
  }
  if (c == '#') {
    size_t p = pos + 1;
    if (p < n && t[p] == '$') {
      ++p;
      while (p < n && IsHex(t[p])) ++p;
    } else {
      while (p < n && IsDigit(t[p])) ++p;
    }
    end = p;
    return tkString;
  }
  if (pos + 1 < n) {
    const char d = t[pos + 1];
    if ((c == ':' && d == '=') || (c == '<' && (d == '=' || d == '>')) || (c == '>' && d == '=') ||
        (c == '.' && d == '.')) {
      end = pos + 2;
      return tkOperator;
    }
  }
  if (IsDigit(c)) {
    size_t p = pos + 1;
    while (p < n && IsDigit(t[p])) ++p;
    TTokenKind kind = tkInteger;
    if (p < n && t[p] == '.') {
      kind = tkReal;
      if (p + 1 < n && IsDigit(t[p + 1])) {
        p += 2;
        while (p < n && IsDigit(t[p])) ++p;
        if (p < n && (t[p] == 'E' || t[p] == 'e')) p = TakeExponent(t, p);
      } else if (p + 1 < n && (t[p + 1] == 'E' || t[p + 1] == 'e')) {
        p = TakeExponent(t, p + 1);
      }
      // Otherwise the "." stays outside (as in 1..5) but the kind stays real.
    } else if (p < n && (t[p] == 'E' || t[p] == 'e')) {
      kind = tkReal;
      p = TakeExponent(t, p);
    }
    end = p;
    return kind;
  }
  if (IsLetter(c)) {
    size_t p = pos + 1;
    while (p < n && (IsLetter(t[p]) || IsDigit(t[p]))) ++p;
    end = p;
    return tkIdent;
  }
  end = pos + 1;
  return tkSymbol;
}

TPPAParser::TPPAParser(std::string_view text) {
  const auto nul = text.find('\0');
  buffer_.assign(text.substr(0, nul));
  Next();
}

TTokenKind TPPAParser::Next() {
  size_t start = 0, end = 0;
  kind_ = VADScanToken(buffer_, position_, start, end, unterminated_);
  tokenStart_ = start;
  position_ = end;
  return kind_;
}

std::string TPPAParser::UpperToken() const { return VADUpper(TokenView()); }

bool TPPAParser::Check(std::string_view text) {
  if (VADUpper(TokenView()) != VADUpper(text)) return false;
  Next();
  return true;
}
