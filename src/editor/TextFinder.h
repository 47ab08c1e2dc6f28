#pragma once
// The plain text search behind the editor's find and replace: one text,
// searched forward from a position, optionally as a whole word and with or
// without regard to letter case.  It works on the document's characters
// (UTF-16 code units, a line break being one "\n"), so its positions are
// the editor's positions.  Standard library only.
//
// Letter case: the letters code page 932 holds in two cases compare equal
// when case is ignored — ASCII and full-width Latin letters, Greek,
// Cyrillic and the Roman numerals.  Every other character compares as is.
//
// Whole words: characters fall into classes — word characters of the
// Latin kind (letters, digits and "_", half- or full-width, and Greek and
// Cyrillic letters), hiragana, katakana (with the prolonged sound mark and
// half-width katakana), kanji (with "々", "〆", "〇"), and everything else,
// which is never part of a word.  A word ends where the class changes or a
// non-word character stands, as Japanese text is divided into words by the
// kind of its characters.  A hit is a whole word when there is such an end
// right before its first and right after its last character (the start and
// the end of the text count as ends).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class TTextFinder {
 public:
  static constexpr std::size_t npos = std::u16string_view::npos;

  TTextFinder(std::u16string_view needle, bool wholeWord, bool matchCase);

  bool Empty() const { return needle_.empty(); }
  std::size_t Length() const { return needle_.size(); }

  // The first hit in |text| at or after |from|, or npos.  |before| is the
  // character right before text[from] when that differs from text[from - 1]
  // (a replacement just made there); nullopt means "as in |text|".
  std::size_t Find(std::u16string_view text, std::size_t from,
                   std::optional<char16_t> before = std::nullopt) const;

  // Whether |candidate| is the needle under the case rule (no word test).
  bool Matches(std::u16string_view candidate) const;

  // The letter-case folding and the word classes described above.
  static char16_t Fold(char16_t c);
  static int WordClass(char16_t c);  // 0: not part of a word
  // Whether a word ends between |left| and |right|.
  static bool IsWordEnd(char16_t left, char16_t right);

 private:
  bool IsWholeWordAt(std::u16string_view text, std::size_t at, std::size_t from,
                     std::optional<char16_t> before) const;
  std::size_t Candidate(std::u16string_view text, std::size_t from) const;
  bool EqualAt(std::u16string_view text, std::size_t at) const;

  std::u16string needle_;
  bool wholeWord_;
  bool matchCase_;
  char16_t first_ = 0;     // the needle's first character
  char16_t firstAlt_ = 0;  // its other case (equal to first_ when it has none)
  char16_t last_ = 0;      // the needle's last character
  char16_t lastAlt_ = 0;
};
