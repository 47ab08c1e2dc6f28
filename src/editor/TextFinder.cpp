#include "editor/TextFinder.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Upper-case ranges of the two-case letters code page 932 holds, with the
// distance to their lower-case forms.
struct CaseRange {
  char16_t first, last, delta;
};
constexpr CaseRange kCaseRanges[] = {
    {u'A', u'Z', 0x20},
    {0x0391, 0x03A1, 0x20},  // Greek Α … Ρ
    {0x03A3, 0x03A9, 0x20},  // Greek Σ … Ω
    {0x0410, 0x042F, 0x20},  // Cyrillic А … Я
    {0x0401, 0x0401, 0x50},  // Cyrillic Ё
    {0x2160, 0x216F, 0x10},  // Roman numerals Ⅰ …
    {0xFF21, 0xFF3A, 0x20},  // full-width Ａ … Ｚ
};

char16_t Unfold(char16_t c) {
  for (const CaseRange& r : kCaseRanges)
    if (c >= r.first + r.delta && c <= r.last + r.delta) return char16_t(c - r.delta);
  return c;
}

}  // namespace

char16_t TTextFinder::Fold(char16_t c) {
  if (c < 0x80) return (c >= u'A' && c <= u'Z') ? char16_t(c + 0x20) : c;
  for (const CaseRange& r : kCaseRanges)
    if (c >= r.first && c <= r.last) return char16_t(c + r.delta);
  return c;
}

int TTextFinder::WordClass(char16_t c) {
  enum { kNone, kLatin, kHiragana, kKatakana, kKanji };
  if (c < 0x80) {
    const bool alnum = (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    return alnum || c == u'_' ? kLatin : kNone;
  }
  if ((c >= 0x00C0 && c <= 0x024F && c != 0x00D7 && c != 0x00F7) || (c >= 0x0370 && c <= 0x03FF) ||
      (c >= 0x0400 && c <= 0x04FF))
    return kLatin;
  if ((c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A) || c == 0xFF3F)
    return kLatin;
  if (c >= 0x3041 && c <= 0x309F) return kHiragana;
  if ((c >= 0x30A1 && c <= 0x30FF && c != 0x30FB) || (c >= 0xFF66 && c <= 0xFF9F)) return kKatakana;
  if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF) ||
      (c >= 0x3005 && c <= 0x3007))
    return kKanji;
  return kNone;
}

bool TTextFinder::IsWordEnd(char16_t left, char16_t right) {
  const int a = WordClass(left);
  return a == 0 || a != WordClass(right);
}

TTextFinder::TTextFinder(std::u16string_view needle, bool wholeWord, bool matchCase)
    : needle_(needle), wholeWord_(wholeWord), matchCase_(matchCase) {
  if (!matchCase_)
    for (char16_t& c : needle_) c = Fold(c);
  if (!needle_.empty()) {
    first_ = needle_[0];
    firstAlt_ = matchCase_ ? first_ : Unfold(first_);
    last_ = needle_.back();
    lastAlt_ = matchCase_ ? last_ : Unfold(last_);
  }
}

bool TTextFinder::Matches(std::u16string_view candidate) const {
  return !needle_.empty() && candidate.size() == needle_.size() && EqualAt(candidate, 0);
}

bool TTextFinder::EqualAt(std::u16string_view text, std::size_t at) const {
  const char16_t* p = text.data() + at;
  if (matchCase_) return std::u16string_view(p, needle_.size()) == needle_;
  for (std::size_t i = 0; i < needle_.size(); ++i)
    if (Fold(p[i]) != needle_[i]) return false;
  return true;
}

// The next position at or after |from| where the needle's first and last
// characters (in either case) stand at the right distance; npos when none
// is left where the needle fits.  Testing both ends at once skips most
// places a frequent first letter would stop at.
std::size_t TTextFinder::Candidate(std::u16string_view text, std::size_t from) const {
  if (text.size() < needle_.size()) return npos;
  const std::size_t end = text.size() - needle_.size() + 1;
  const std::size_t lastAt = needle_.size() - 1;
  const char16_t* data = text.data();
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i a = _mm_set1_epi16(static_cast<short>(first_));
  const __m128i b = _mm_set1_epi16(static_cast<short>(firstAlt_));
  const __m128i c = _mm_set1_epi16(static_cast<short>(last_));
  const __m128i d = _mm_set1_epi16(static_cast<short>(lastAlt_));
  for (; i + 8 <= end; i += 8) {
    const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + lastAt));
    const __m128i both = _mm_and_si128(_mm_or_si128(_mm_cmpeq_epi16(head, a), _mm_cmpeq_epi16(head, b)),
                                       _mm_or_si128(_mm_cmpeq_epi16(tail, c), _mm_cmpeq_epi16(tail, d)));
    const int mask = _mm_movemask_epi8(both);
    if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask))) / 2;
  }
#endif
  for (; i < end; ++i)
    if ((data[i] == first_ || data[i] == firstAlt_) && (data[i + lastAt] == last_ || data[i + lastAt] == lastAlt_))
      return i;
  return npos;
}

bool TTextFinder::IsWholeWordAt(std::u16string_view text, std::size_t at, std::size_t from,
                                std::optional<char16_t> before) const {
  if (at > 0 || (at == from && before)) {
    const char16_t left = (at == from && before) ? *before : text[at - 1];
    if (!IsWordEnd(left, text[at])) return false;
  }
  const std::size_t end = at + needle_.size();
  return end >= text.size() || IsWordEnd(text[end - 1], text[end]);
}

std::size_t TTextFinder::Find(std::u16string_view text, std::size_t from, std::optional<char16_t> before) const {
  if (needle_.empty() || from > text.size()) return npos;
  for (std::size_t at = Candidate(text, from); at != npos; at = Candidate(text, at + 1)) {
    if (!EqualAt(text, at)) continue;
    if (wholeWord_ && !IsWholeWordAt(text, at, from, before)) continue;
    return at;
  }
  return npos;
}
