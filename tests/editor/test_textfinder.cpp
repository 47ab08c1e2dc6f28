// The plain text finder of find and replace: letter case, whole words by
// character kind, the character before a hit that a replacement changed,
// and agreement with a naive search on random text (the vectorised scan
// must not skip a hit at any alignment or at the end).

#include "editor/TextFinder.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

namespace {

constexpr std::size_t npos = TTextFinder::npos;

struct FindCase {
  const char* name;
  std::u16string text;
  std::u16string needle;
  bool wholeWord;
  bool matchCase;
  std::size_t from;
  std::size_t expected;
};

TEST(TextFinder, FindsByCaseAndWholeWordRules) {
  const FindCase cases[] = {
      {"plain hit", u"cat concat Cat", u"cat", false, true, 0, 0},
      {"from skips an earlier hit", u"cat concat Cat", u"cat", false, true, 1, 7},
      {"case respected", u"cat concat Cat", u"Cat", false, true, 0, 11},
      {"case ignored", u"xx CAT", u"cat", false, false, 0, 3},
      {"full-width letters fold", u"ｘＡＢ", u"ａｂ", false, false, 0, 1},
      {"greek and cyrillic fold", u"ΑΒΓ ЖЁ", u"βγ жё", false, false, 0, 1},
      {"whole word skips a part of a word", u"concat cat", u"cat", true, false, 0, 7},
      {"whole word at the very end", u"concat cat", u"cat", true, false, 7, 7},
      {"digits are word characters", u"a1 a", u"a", true, true, 0, 3},
      {"underscore is a word character", u"_a a", u"a", true, true, 0, 3},
      {"kanji before hiragana is a word end", u"春の歌", u"春", true, true, 0, 0},
      {"kanji inside kanji is not", u"青春", u"春", true, true, 0, npos},
      {"katakana word between kanji", u"曲ピアノ曲", u"ピアノ", true, true, 0, 1},
      {"half-width katakana is katakana", u"ﾋﾟｱﾉの", u"ﾋﾟｱﾉ", true, true, 0, 0},
      {"prolonged mark belongs to katakana", u"ギター", u"ギタ", true, true, 0, npos},
      {"a digit after a letter is inside the word", u"o4c", u"4c", true, true, 0, npos},
      {"punctuation ends a word", u"(cde)", u"cde", true, true, 0, 1},
      {"line breaks cross", u"a\nb", u"a\nb", false, true, 0, 0},
      {"no hit", u"abc", u"x", false, false, 0, npos},
      {"needle longer than text", u"ab", u"abc", false, false, 0, npos},
      {"from past the end", u"ab", u"b", false, false, 3, npos},
      {"empty needle finds nothing", u"ab", u"", false, false, 0, npos},
  };
  for (const FindCase& c : cases) {
    TTextFinder finder(c.needle, c.wholeWord, c.matchCase);
    EXPECT_EQ(finder.Find(c.text, c.from), c.expected) << c.name;
  }
}

TEST(TextFinder, CharacterBeforeAHitCanBeGiven) {
  // After "xa" was replaced by "b" in "xaa", the second "a" follows a "b":
  // no whole word there, though in the old text it followed an "a" too.
  TTextFinder finder(u"a", true, true);
  EXPECT_EQ(finder.Find(u" a", 1, u'b'), npos);
  EXPECT_EQ(finder.Find(u"ba", 1, u' '), 1u);
  EXPECT_EQ(finder.Find(u"a", 0, u'b'), npos);  // at the start too
  EXPECT_EQ(finder.Find(u"a", 0), 0u);
}

TEST(TextFinder, MatchesComparesWholeTextsByTheCaseRule) {
  EXPECT_TRUE(TTextFinder(u"ab", false, false).Matches(u"AB"));
  EXPECT_FALSE(TTextFinder(u"ab", false, true).Matches(u"AB"));
  EXPECT_FALSE(TTextFinder(u"ab", false, false).Matches(u"abc"));
  EXPECT_FALSE(TTextFinder(u"", false, false).Matches(u""));
}

TEST(TextFinder, AgreesWithANaiveSearchOnRandomText) {
  std::mt19937 random(7);
  const std::u16string alphabet = u"aAbB _\n春の";
  auto pick = [&](std::size_t n) {
    std::u16string s;
    for (std::size_t i = 0; i < n; ++i) s += alphabet[random() % alphabet.size()];
    return s;
  };
  for (int round = 0; round < 3000; ++round) {
    const std::u16string text = pick(random() % 40);
    const std::u16string needle = pick(1 + random() % 3);
    const bool wholeWord = random() % 2;
    const bool matchCase = random() % 2;
    const std::size_t from = random() % (text.size() + 1);
    std::size_t expected = npos;
    for (std::size_t at = from; at + needle.size() <= text.size() && expected == npos; ++at) {
      bool equal = true;
      for (std::size_t i = 0; i < needle.size() && equal; ++i) {
        char16_t a = text[at + i], b = needle[i];
        if (!matchCase) a = TTextFinder::Fold(a), b = TTextFinder::Fold(b);
        equal = a == b;
      }
      if (!equal) continue;
      const std::size_t end = at + needle.size();
      if (wholeWord && ((at > 0 && !TTextFinder::IsWordEnd(text[at - 1], text[at])) ||
                        (end < text.size() && !TTextFinder::IsWordEnd(text[end - 1], text[end]))))
        continue;
      expected = at;
    }
    TTextFinder finder(needle, wholeWord, matchCase);
    ASSERT_EQ(finder.Find(text, from), expected) << "round " << round;
  }
}

}  // namespace
