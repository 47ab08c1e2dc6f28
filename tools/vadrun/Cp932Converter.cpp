#include "Cp932Converter.h"

#include <cstdint>

namespace {

#include "Cp932Tables.inc"

constexpr char16_t kNoCode = 0xFFFF;
constexpr char16_t kRawByteBase = 0xF700;
constexpr char16_t kReplacement = 0xFFFD;

constexpr bool IsLeadByte(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }
constexpr bool IsTrailByte(unsigned char byte) { return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC); }
constexpr int LeadIndex(unsigned char lead) { return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + (0x9F - 0x81 + 1); }

constexpr bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
constexpr bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// The code point of the well-formed sequence at |p| (|n| bytes left) and
// its length, or length 0 when the lead byte starts no sequence.
struct TUtf8Char {
  char32_t c = 0;
  int length = 0;
};

TUtf8Char ReadUtf8(const unsigned char* p, size_t n) {
  const unsigned char b = p[0];
  if (b < 0x80) return {b, 1};
  int length = 0;
  char32_t c = 0, least = 0;
  if (b < 0xC2) return {};  // a continuation byte, or a start that is always too long
  if (b < 0xE0) length = 2, c = b & 0x1F, least = 0x80;
  else if (b < 0xF0) length = 3, c = b & 0x0F, least = 0x800;
  else if (b < 0xF5) length = 4, c = b & 0x07, least = 0x10000;
  else return {};
  if (n < size_t(length)) return {};
  for (int i = 1; i < length; ++i) {
    if (!IsContinuation(p[i])) return {};
    c = c << 6 | (p[i] & 0x3F);
  }
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {};
  return {c, length};
}

}  // namespace

std::u16string TCp932Converter::Decode(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  std::u16string out;
  out.reserve(n);
  size_t i = 0;
  while (i < n) {
    const unsigned char b = p[i];
    if (!IsLeadByte(b)) {
      out.push_back(kSingle[b]);
      ++i;
    } else if (i + 1 < n && IsTrailByte(p[i + 1])) {
      const char16_t unit = kPair[LeadIndex(b) * 256 + p[i + 1]];
      if (unit != 0) {
        out.push_back(unit);
      } else {
        // A well-formed but undefined code: both bytes stay raw, so the
        // second does not turn up as a stray letter.
        out.push_back(char16_t(kRawByteBase + b));
        out.push_back(char16_t(kRawByteBase + p[i + 1]));
      }
      i += 2;
    } else {
      // A lead byte without a second byte that could belong to it: only
      // the lead stays raw, and the next byte is read on its own.
      out.push_back(char16_t(kRawByteBase + b));
      ++i;
    }
  }
  return out;
}

std::string TCp932Converter::Encode(std::u16string_view text, int* unencodable) {
  std::string out;
  out.reserve(text.size() * 2);
  int bad = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const char16_t code = kEncode[c];
    if (code == kNoCode) {
      // One "?" per character, not per code unit.
      if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) ++i;
      out.push_back('?');
      ++bad;
    } else if (code > 0xFF) {
      out.push_back(static_cast<char>(code >> 8));
      out.push_back(static_cast<char>(code & 0xFF));
    } else {
      out.push_back(static_cast<char>(code));
    }
  }
  if (unencodable) *unencodable = bad;
  return out;
}

std::string TCp932Converter::ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 3 / 2);
  // Decoding gives code units of the Basic Multilingual Plane only, never
  // a surrogate.
  for (const char16_t unit : Decode(bytes)) AppendUtf8(out, unit);
  return out;
}

std::u16string TCp932Converter::Utf8ToUtf16(std::string_view utf8) {
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const size_t n = utf8.size();
  std::u16string out;
  out.reserve(n);
  // A byte order mark at the start is no text (an editor may put one at
  // the start of a file piped in); Qt drops it too.
  size_t i = n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF ? 3 : 0;
  while (i < n) {
    const TUtf8Char read = ReadUtf8(p + i, n - i);
    if (read.length == 0) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    if (read.c >= 0x10000) {
      const char32_t v = read.c - 0x10000;
      out.push_back(char16_t(0xD800 + (v >> 10)));
      out.push_back(char16_t(0xDC00 + (v & 0x3FF)));
    } else {
      out.push_back(char16_t(read.c));
    }
    i += size_t(read.length);
  }
  return out;
}

std::string TCp932Converter::FromUtf8(std::string_view utf8) { return Encode(Utf8ToUtf16(utf8)); }
