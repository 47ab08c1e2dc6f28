#include "vad/VADConvert.h"

#include "vad/VADFinder.h"
#include "vad/VADPollCounter.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

template <typename F>
std::string MapAsciiLetters(std::string_view s, F f, const TVADPoll& poll) {
  std::string out(s);
  TVADPollCounter tick(poll);
  for (size_t i = 0; i < out.size(); ++i, tick.Step()) {
    const auto b = static_cast<unsigned char>(out[i]);
    if (VADIsLeadByte(b)) {
      ++i;  // the trail byte may look like a letter; it is not one
      continue;
    }
    out[i] = f(out[i]);
  }
  return out;
}

bool IsBlankByte(char c) { return static_cast<unsigned char>(c) <= 32; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Copies one whole character, so that a trail byte that happens to be a
// backslash (as in "ソ") is never taken for an escape.
void CopyCharacter(std::string_view s, size_t& i, std::string& out) {
  const size_t n = VADIsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
  out.append(s.substr(i, n));
  i += n;
}

}  // namespace

std::string VADUpper(std::string_view s, const TVADPoll& poll) {
  return MapAsciiLetters(s, [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }, poll);
}

std::string VADLower(std::string_view s, const TVADPoll& poll) {
  return MapAsciiLetters(s, [](char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }, poll);
}

bool VADStrToInt(std::string_view s, int64_t& value, const TVADPoll& poll) {
  TVADPollCounter tick(poll);
  size_t p = 0;
  while (p < s.size() && s[p] == ' ') ++p, tick.Step();
  bool negative = false;
  if (p < s.size() && (s[p] == '+' || s[p] == '-')) {
    negative = s[p] == '-';
    ++p;
  }
  unsigned base = 10;
  if (p < s.size() && s[p] == '$') {
    base = 16;
    ++p;
  } else if (p + 1 < s.size() && s[p] == '0' && (s[p + 1] == 'x' || s[p + 1] == 'X')) {
    base = 16;
    p += 2;
  }
  if (p >= s.size()) return false;
  // The magnitude may reach 2^63 only for a negative number.
  const uint64_t limit = negative ? uint64_t(1) << 63 : (uint64_t(1) << 63) - 1;
  uint64_t magnitude = 0;
  for (; p < s.size(); ++p, tick.Step()) {
    const int digit = base == 16 ? HexValue(s[p]) : (s[p] >= '0' && s[p] <= '9' ? s[p] - '0' : -1);
    if (digit < 0) return false;
    if (magnitude > (limit - unsigned(digit)) / base) return false;
    magnitude = magnitude * base + unsigned(digit);
  }
  value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
  return true;
}

bool VADStrToFloat(std::string_view s, double& value, const TVADPoll& poll) {
  TVADPollCounter tick(poll);
  size_t b = 0, e = s.size();
  while (b < e && s[b] == ' ') ++b, tick.Step();
  while (e > b && s[e - 1] == ' ') --e, tick.Step();
  const std::string_view t = s.substr(b, e - b);
  size_t p = 0;
  if (p < t.size() && (t[p] == '+' || t[p] == '-')) ++p;
  size_t digits = 0;
  while (p < t.size() && t[p] >= '0' && t[p] <= '9') ++p, ++digits, tick.Step();
  if (p < t.size() && t[p] == '.') {
    ++p;
    while (p < t.size() && t[p] >= '0' && t[p] <= '9') ++p, ++digits, tick.Step();
  }
  if (digits == 0) return false;
  if (p < t.size() && (t[p] == 'E' || t[p] == 'e')) {
    ++p;
    if (p < t.size() && (t[p] == '+' || t[p] == '-')) ++p;
    size_t expDigits = 0;
    while (p < t.size() && t[p] >= '0' && t[p] <= '9') ++p, ++expDigits, tick.Step();
    if (expDigits == 0) return false;
  }
  if (p != t.size()) return false;
  // from_chars takes no "+" and no lone "." forms such as "5." or ".5";
  // hand it a plain copy it accepts.
  std::string plain;
  plain.reserve(t.size() + 2);
  size_t q = 0;
  if (t[q] == '+') ++q;
  else if (t[q] == '-') plain.push_back('-'), ++q;
  if (t[q] == '.') plain.push_back('0');
  for (; q < t.size(); ++q, tick.Step()) {
    plain.push_back(t[q]);
    if (t[q] == '.' && (q + 1 == t.size() || t[q + 1] < '0' || t[q + 1] > '9')) plain.push_back('0');
  }
  double v = 0;
  auto [ptr, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), v);
  if (ptr != plain.data() + plain.size()) return false;
  if (ec == std::errc::result_out_of_range) {
    // Underflow reads as zero; overflow is not a number we can hold.
    if (std::fabs(v) > 1.0) return false;
    v = 0.0;
  } else if (ec != std::errc()) {
    return false;
  }
  if (!std::isfinite(v)) return false;
  value = v;
  return true;
}

std::string VADFloatToStr(double value) {
  if (value == 0.0) return "0";
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  // to_chars, not printf: a host that set a locale with a decimal comma
  // (a GUI application takes the user's) must not change what scripts print.
  char buf[64];
  const auto written = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
  // buf: [-]d.dddddddddddddde[+-]XX
  std::string_view text(buf, size_t(written.ptr - buf));
  std::string out;
  if (text[0] == '-') {
    out.push_back('-');
    text.remove_prefix(1);
  }
  const auto ePos = text.find('e');
  std::string digits;
  for (char c : text.substr(0, ePos))
    if (c != '.') digits.push_back(c);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int exponent = std::atoi(std::string(text.substr(ePos + 1)).c_str());
  const int before = exponent + 1;  // digits before the decimal point
  if (before <= 15 && before >= -3) {
    if (before <= 0) {
      out += "0.";
      out.append(size_t(-before), '0');
      out += digits;
    } else if (size_t(before) >= digits.size()) {
      out += digits;
      out.append(size_t(before) - digits.size(), '0');
    } else {
      out += digits.substr(0, size_t(before));
      out += '.';
      out += digits.substr(size_t(before));
    }
    return out;
  }
  out += digits[0];
  if (digits.size() > 1) {
    out += '.';
    out += digits.substr(1);
  }
  out += 'E';
  if (exponent < 0) out += '-';
  out += std::to_string(exponent < 0 ? -exponent : exponent);
  return out;
}

int64_t VADPos(std::string_view sub, std::string_view s, const TVADPoll& poll) {
  if (sub.empty() || s.empty() || sub.size() > s.size()) return 0;
  const size_t at = TVADFinder(sub, poll).Find(s, 0, poll);
  return at == TVADFinder::npos ? 0 : int64_t(at) + 1;
}

std::string_view VADTrimLeft(std::string_view s, const TVADPoll& poll) {
  TVADPollCounter tick(poll);
  size_t b = 0;
  while (b < s.size() && IsBlankByte(s[b])) ++b, tick.Step();
  return s.substr(b);
}

std::string_view VADTrimRight(std::string_view s, const TVADPoll& poll) {
  TVADPollCounter tick(poll);
  size_t e = s.size();
  while (e > 0 && IsBlankByte(s[e - 1])) --e, tick.Step();
  return s.substr(0, e);
}

std::string_view VADTrim(std::string_view s, const TVADPoll& poll) { return VADTrimRight(VADTrimLeft(s, poll), poll); }

std::vector<std::string> VADSplitCommandLine(std::string_view s) {
  // The rules Windows programs read their command line by, so that a path
  // such as C:\Songs\a.zmo keeps its backslashes.  Only blanks and tabs
  // outside double quotes separate arguments; nothing else is special.
  std::vector<std::string> words;
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  size_t i = 0;
  for (;;) {
    while (i < s.size() && blank(s[i])) ++i;
    if (i >= s.size()) break;
    std::string word;
    bool quoted = false;
    while (i < s.size()) {
      size_t backslashes = 0;
      while (i < s.size() && s[i] == '\\') ++backslashes, ++i;
      if (i < s.size() && s[i] == '"') {
        // 2n backslashes and a quote: n backslashes, and the quote opens or
        // closes a quoted part.  2n + 1: n backslashes and a literal quote.
        word.append(backslashes / 2, '\\');
        if (backslashes % 2 == 1) {
          word.push_back('"');
        } else if (quoted && i + 1 < s.size() && s[i + 1] == '"') {
          word.push_back('"');  // "" inside quotes is one quote; the quoting goes on
          ++i;
        } else {
          quoted = !quoted;
        }
        ++i;
        continue;
      }
      // Backslashes not before a quote are themselves.
      word.append(backslashes, '\\');
      if (i >= s.size() || (!quoted && blank(s[i]))) break;
      CopyCharacter(s, i, word);
    }
    words.push_back(std::move(word));
  }
  return words;
}

std::vector<std::string> VADSplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      lines.emplace_back(text.substr(start, i - start));
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}
