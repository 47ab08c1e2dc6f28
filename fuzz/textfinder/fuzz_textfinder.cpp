// A needle and a text of letters in both cases (ASCII, full-width, Greek,
// Cyrillic, Roman numerals), kana, kanji and separators, with the options
// from the input.  Every hit the finder reports, searching on from each hit
// and from any position, is the one a plain search reports: the first
// position at or after the start where each character equals the needle's
// (both folded when case is ignored) and, for whole words, a word ends right
// before and right after it.  The text sits at the end of its own block, so
// a read past it is caught.
// Input: byte 0 the options, byte 1 the needle's length, then the characters.

#include "FuzzInput.h"
#include "editor/TextFinder.h"

#include <memory>
#include <optional>
#include <string>

namespace {

constexpr char16_t kAlphabet[] = {
    u'a', u'A', u'b', u'B', u'z', u'_', u'1', u' ', u'\n', u'-', 0xFF41, 0xFF21, 0x03B1, 0x0391, 0x03C3,
    0x03A3, 0x0436, 0x0416, 0x0451, 0x0401, 0x2170, 0x2160, 0x3042, 0x3044, 0x30A2, 0x30FC, 0xFF71,
    0x6F22, 0x5B57, 0x3005, 0x00E9, 0x00C9, 0x00D7, 0xFF3F, 0x30FB, 0xD800, 0xFFFF};

std::size_t Plain(std::u16string_view text, std::u16string_view needle, bool wholeWord, bool matchCase,
                  std::size_t from, std::optional<char16_t> before) {
  if (needle.empty() || from > text.size()) return TTextFinder::npos;
  auto fold = [&](char16_t c) { return matchCase ? c : TTextFinder::Fold(c); };
  for (std::size_t at = from; at + needle.size() <= text.size(); ++at) {
    bool equal = true;
    for (std::size_t i = 0; i < needle.size() && equal; ++i) equal = fold(text[at + i]) == fold(needle[i]);
    if (!equal) continue;
    if (wholeWord) {
      std::optional<char16_t> left;
      if (at == from && before) left = before;
      else if (at > 0) left = text[at - 1];
      if (left && !TTextFinder::IsWordEnd(*left, text[at])) continue;
      const std::size_t end = at + needle.size();
      if (end < text.size() && !TTextFinder::IsWordEnd(text[end - 1], text[end])) continue;
    }
    return at;
  }
  return TTextFinder::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzInput in(data, size);
  const uint8_t options = in.Byte();
  const bool wholeWord = options & 1, matchCase = options & 2;
  const std::size_t needleLength = in.Byte() % 12;
  std::u16string needle, chars;
  while (!in.Empty()) {
    const uint8_t b = in.Byte();
    const char16_t c = kAlphabet[b % std::size(kAlphabet)];
    (needle.size() < needleLength ? needle : chars) += c;
  }
  std::unique_ptr<char16_t[]> block(new char16_t[chars.size() + 1]);
  std::copy(chars.begin(), chars.end(), block.get());
  const std::u16string_view text(block.get(), chars.size());

  const TTextFinder finder(needle, wholeWord, matchCase);
  FUZZ_CHECK(finder.Empty() == needle.empty() && finder.Length() == needle.size());
  // Every hit in turn, as find-next walks through a text.
  std::size_t from = 0;
  for (int hits = 0; hits <= int(text.size()) + 1; ++hits) {
    const std::size_t got = finder.Find(text, from);
    FUZZ_CHECK(got == Plain(text, needle, wholeWord, matchCase, from, std::nullopt));
    if (got == TTextFinder::npos) break;
    FUZZ_CHECK(finder.Matches(text.substr(got, needle.size())));
    from = got + 1;
  }
  // From any position, after a replacement put another character before it.
  const std::size_t start = std::size_t(options >> 2) % (text.size() + 2);
  const char16_t replaced = kAlphabet[(options >> 3) % std::size(kAlphabet)];
  FUZZ_CHECK(finder.Find(text, start, replaced) == Plain(text, needle, wholeWord, matchCase, start, replaced));
  FUZZ_CHECK(finder.Find(text, start) == Plain(text, needle, wholeWord, matchCase, start, std::nullopt));
  return 0;
}
