// The multi-pattern search engine: its documented report order, the
// double-byte check of verified mode, the prepared tables, and agreement with
// a naive all-occurrences search on random text and pattern sets.

#include "editor/EBM.h"
#include "oracle.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using oracle::Hit;

std::vector<Hit> Hits(TEBMSearch& engine, std::string_view text) {
  std::vector<Hit> hits;
  engine.SetRange(text.data(), text.data() + text.size());
  while (engine.Search()) {
    hits.push_back({static_cast<std::size_t>(engine.FoundPos() - text.data()), engine.FoundIndex()});
    if (hits.size() > 10 * text.size() + 10) break;  // a runaway loop fails, not hangs
  }
  EXPECT_EQ(engine.FoundIndex(), -1);
  return hits;
}

TEBMSearch Engine(std::vector<std::string> patterns, int options) {
  TEBMSearch engine;
  engine.SetPatterns(std::move(patterns));
  engine.SetOptions(options);
  return engine;
}

TEST(EBMSearch, ShorterPatternEndingOnSameByteComesFirst) {
  auto engine = Engine({"{", "${"}, 0);
  EXPECT_EQ(Hits(engine, "${"), (std::vector<Hit>{{1, 0}, {0, 1}}));
  // Overlapping occurrences are all reported, by last byte.
  auto overlap = Engine({"aa", "a"}, 0);
  EXPECT_EQ(Hits(overlap, "aaa"), (std::vector<Hit>{{0, 1}, {1, 1}, {0, 0}, {2, 1}, {1, 0}}));
}

TEST(EBMSearch, VerifiedModeSkipsTrailBytesJudgedFromRangeStart) {
  const std::string text = "\x83\x40\x40\x41";  // "ァ@A": ァ's second byte is '@'
  auto fast = Engine({"@"}, 0);
  EXPECT_EQ(Hits(fast, text), (std::vector<Hit>{{1, 0}, {2, 0}}));
  auto verified = Engine({"@"}, TEBMSearch::kVerified);
  EXPECT_EQ(Hits(verified, text), (std::vector<Hit>{{2, 0}}));
  // The same bytes read from one byte later: 0x40 now starts a character.
  std::vector<Hit> later;
  verified.SetRange(text.data() + 1, text.data() + text.size());
  while (verified.Search()) later.push_back({static_cast<std::size_t>(verified.FoundPos() - text.data()), 0});
  EXPECT_EQ(later, (std::vector<Hit>{{1, 0}, {2, 0}}));
  // A lead byte without a valid second byte stands alone.
  EXPECT_EQ(Hits(verified, "\x83(@"), (std::vector<Hit>{{2, 0}}));
  auto bracket = Engine({"(", "@"}, TEBMSearch::kVerified);
  EXPECT_EQ(Hits(bracket, "\x81(\x83"), (std::vector<Hit>{{1, 0}}));
}

TEST(EBMSearch, VerifiedModeCountsLongRunsOfJapaneseText) {
  // "ぁ" (0x82 0x9F) repeated: every byte could start a character, so
  // only counting from the line start tells which 0x40 is a second byte.
  auto engine = Engine({"@", "[A"}, TEBMSearch::kVerified);
  for (int chars = 0; chars < 40; ++chars) {
    std::string text;
    for (int i = 0; i < chars; ++i) text += "\x82\x9F";
    const std::size_t at = text.size();
    // ァ (second byte '@'), "@", "[A", 0x83 '[' (a character), "A", a lone 0xE0.
    text += "\x83\x40@[A\x83[A\xE0";
    EXPECT_EQ(Hits(engine, text), (std::vector<Hit>{{at + 2, 0}, {at + 3, 1}})) << chars;
    // One stray first byte in front shifts every pair by one.
    const std::string shifted = "\xE0" + text;
    EXPECT_EQ(Hits(engine, shifted), oracle::AllHits(shifted, {"@", "[A"}, false, true)) << chars;
  }
}

TEST(EBMSearch, EqualPatternsReportedOnceWithHigherNumber) {
  auto engine = Engine({"ab", "x", "ab"}, 0);
  EXPECT_EQ(Hits(engine, "abxab"), (std::vector<Hit>{{0, 2}, {2, 1}, {3, 2}}));
  // With ignore case, "AB" and "ab" are equal too.
  auto folded = Engine({"ab", "AB"}, TEBMSearch::kIgnoreCase);
  EXPECT_EQ(Hits(folded, "aB"), (std::vector<Hit>{{0, 1}}));
}

TEST(EBMSearch, IgnoreCaseFoldsAsciiLettersOnly) {
  for (int options : {TEBMSearch::kIgnoreCase, TEBMSearch::kIgnoreCase | TEBMSearch::kVerified}) {
    auto engine = Engine({"abc"}, options);
    EXPECT_EQ(Hits(engine, "ABC abc aBc abd"), (std::vector<Hit>{{0, 0}, {4, 0}, {8, 0}})) << options;
    // 0xE0 is not a letter: no folding to 0xC0 or anything else.
    auto high = Engine({"\xE0"}, options);
    EXPECT_TRUE(Hits(high, "\xC0").empty());
  }
  auto exact = Engine({"abc"}, TEBMSearch::kVerified);
  EXPECT_EQ(Hits(exact, "ABC abc aBc"), (std::vector<Hit>{{4, 0}}));
}

TEST(EBMSearch, OptionChangesTakeEffect) {
  TEBMSearch engine;
  engine.SetPatterns({"ab"});
  EXPECT_EQ(Hits(engine, "AB ab").size(), 1u);
  engine.SetOptions(TEBMSearch::kIgnoreCase);
  EXPECT_FALSE(engine.Prepared());  // the case bit rebuilds the tables
  EXPECT_EQ(Hits(engine, "AB ab").size(), 2u);
  engine.SetOptions(TEBMSearch::kIgnoreCase | TEBMSearch::kVerified);
  EXPECT_TRUE(engine.Prepared());  // the verified bit does not
  engine.AddPattern("B");
  EXPECT_FALSE(engine.Prepared());
  EXPECT_EQ(Hits(engine, "AB ab"), (std::vector<Hit>{{1, 1}, {0, 0}, {4, 1}, {3, 0}}));
  engine.ClearPatterns();
  EXPECT_TRUE(Hits(engine, "AB ab").empty());
}

TEST(EBMSearch, NothingToFind) {
  struct Case {
    std::vector<std::string> patterns;
    std::string text;
  } cases[] = {
      {{}, "abc"},
      {{"", ""}, "abc"},
      {{"abcd"}, "abc"},     // range shorter than MinLen
      {{"abc", "xy"}, "a"},  // idem, with several patterns
      {{"a"}, ""},
  };
  for (const auto& c : cases) {
    for (int options = 0; options < 4; ++options) {
      auto engine = Engine(c.patterns, options);
      EXPECT_TRUE(Hits(engine, c.text).empty()) << c.text << " options " << options;
      EXPECT_FALSE(engine.Search());  // and stays exhausted
    }
  }
  auto empty = Engine({"", ""}, 0);
  empty.Prepare();
  EXPECT_EQ(empty.StateCount(), 0);
}

TEST(EBMSearch, TrieIsBuiltLevelByLevelInPatternOrder) {
  auto engine = Engine({"ab", "cb", "b", "xab"}, 0);
  engine.Prepare();
  ASSERT_TRUE(engine.Prepared());
  EXPECT_EQ(engine.MinLen(), 1);
  // Reversed: "ba", "bc", "b", "bax" — depth 1: "b" = 1; depth 2: "ba" = 2,
  // "bc" = 3; depth 3: "bax" = 4.
  EXPECT_EQ(engine.StateCount(), 5);
  EXPECT_EQ(engine.Table(0, 'b'), 1);
  EXPECT_EQ(engine.Table(1, 'a'), 2);
  EXPECT_EQ(engine.Table(1, 'c'), 3);
  EXPECT_EQ(engine.Table(2, 'x'), 4);
  EXPECT_EQ(engine.Out(0), -1);
  EXPECT_EQ(engine.Out(1), 2);
  EXPECT_EQ(engine.Out(2), 0);
  EXPECT_EQ(engine.Out(3), 1);
  EXPECT_EQ(engine.Out(4), 3);
  // A one-byte pattern makes every shift one byte.
  for (int s = 0; s < engine.StateCount(); ++s) {
    EXPECT_EQ(engine.EdgeShift(s), -1);
    for (int c = 0; c < 256; ++c) {
      const auto t = engine.Table(s, static_cast<unsigned char>(c));
      if (t < 0) {
        EXPECT_EQ(t, -1);
      }
    }
  }
}

TEST(EBMSearch, ShiftsStayWithinOneAndMinLen) {
  auto engine = Engine({"abcde", "xyzab", "qqqqqqq"}, TEBMSearch::kIgnoreCase);
  engine.Prepare();
  EXPECT_EQ(engine.MinLen(), 5);
  bool longer_than_one = false;
  for (int s = 0; s < engine.StateCount(); ++s) {
    EXPECT_LE(engine.EdgeShift(s), -1);
    EXPECT_GE(engine.EdgeShift(s), -5);
    for (int c = 0; c < 256; ++c) {
      const auto t = engine.Table(s, static_cast<unsigned char>(c));
      EXPECT_NE(t, 0);
      EXPECT_GE(t, -5);
      if (t < -1) longer_than_one = true;
    }
    // Lower-case text follows the upper-cased trie.
    for (int c = 'A'; c <= 'Z'; ++c) EXPECT_EQ(engine.Table(s, static_cast<unsigned char>(c)), engine.Table(s, static_cast<unsigned char>(c + 32)));
  }
  EXPECT_TRUE(longer_than_one);  // the point of the scheme: skipping
  EXPECT_EQ(engine.Table(0, '#'), -5);  // a byte in no pattern skips MinLen
}

// The range end is the last byte of a readable page: reading one byte too
// far faults instead of passing silently.
TEST(EBMSearch, NeverReadsAtOrAfterRangeEnd) {
  const long page = sysconf(_SC_PAGESIZE);
  void* map = mmap(nullptr, static_cast<std::size_t>(2 * page), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(map, MAP_FAILED);
  char* guard = static_cast<char*>(map) + page;
  ASSERT_EQ(mprotect(guard, static_cast<std::size_t>(page), PROT_NONE), 0);
  const std::vector<std::vector<std::string>> sets = {
      {"*HEAD\"", "(", "${", "@"}, {"abcd", "bcd"}, {"\x83", "\x83\x40"}, {"zzzz"}};
  const std::vector<std::string> tails = {"ab*HEAD\"", "xxabc", "\x83", "${", "a\x83\x40", "a"};
  for (const auto& patterns : sets)
    for (const auto& tail : tails)
      for (int options = 0; options < 4; ++options) {
        char* begin = guard - tail.size();
        std::memcpy(begin, tail.data(), tail.size());
        auto engine = Engine(patterns, options);
        std::vector<Hit> hits;
        engine.SetRange(begin, guard);
        while (engine.Search()) hits.push_back({static_cast<std::size_t>(engine.FoundPos() - begin), engine.FoundIndex()});
        EXPECT_EQ(hits, oracle::AllHits(tail, patterns, options & 1, options & 2)) << tail;
      }
  munmap(map, static_cast<std::size_t>(2 * page));
}

// Random texts over a small alphabet with Japanese lead and trail bytes, and
// pattern sets built to contain prefixes and suffixes of each other.
struct RandomCase {
  std::string text;
  std::vector<std::string> patterns;
};

RandomCase MakeCase(std::mt19937& rng, bool long_patterns, bool lead_heavy) {
  using namespace std::string_literals;
  // The second alphabet makes long runs of bytes that can be either half of
  // a double-byte character, broken now and then by a second byte.
  static const std::string mixed = "abAB@[{\"(\x83\x40\x5B\x81\xE0\x00\xFF\x7B"s;
  static const std::string leads = "\x82\xA0\x83\x82\xA0\x83\xE0\xFC\x82\xA0\x83\xE0\x40@["s;
  const std::string& alphabet = lead_heavy ? leads : mixed;
  auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
  RandomCase c;
  const std::size_t length = pick(200);
  for (std::size_t i = 0; i < length; ++i) c.text.push_back(alphabet[pick(alphabet.size())]);
  const std::size_t count = 1 + pick(8);
  const std::size_t min_len = long_patterns ? 2 + pick(4) : 1;
  for (std::size_t i = 0; i < count; ++i) {
    std::string p;
    const std::size_t len = min_len + pick(5);
    // Half the patterns are cut from the text so they occur.
    if (pick(2) == 0 && c.text.size() >= len) {
      p = c.text.substr(pick(c.text.size() - len + 1), len);
    } else {
      for (std::size_t k = 0; k < len; ++k) p.push_back(alphabet[pick(alphabet.size())]);
    }
    c.patterns.push_back(p);
  }
  // Prefixes and suffixes of earlier patterns, and now and then a duplicate.
  const std::size_t derived = pick(4);
  for (std::size_t i = 0; i < derived; ++i) {
    const std::string base = c.patterns[pick(c.patterns.size())];
    const std::size_t len = std::max<std::size_t>(min_len, 1 + pick(base.size()));
    if (len > base.size()) continue;
    switch (pick(3)) {
      case 0: c.patterns.push_back(base.substr(0, len)); break;
      case 1: c.patterns.push_back(base.substr(base.size() - len)); break;
      default: c.patterns.push_back(base); break;
    }
  }
  if (pick(10) == 0) c.patterns.push_back("");
  return c;
}

TEST(EBMSearch, AgreesWithNaiveSearchOnRandomInput) {
  std::mt19937 rng(20261215);
  TEBMSearch engine;  // reused: every case must fully replace the last
  for (int round = 0; round < 3000; ++round) {
    const RandomCase c = MakeCase(rng, round % 2 == 1, round % 3 == 2);
    const int options = round % 4;
    engine.SetPatterns(c.patterns);
    engine.SetOptions(options);
    // Also a sub-range: nothing may cross its edges.
    const std::size_t from = c.text.empty() ? 0 : rng() % (c.text.size() / 3 + 1);
    const std::string_view range = std::string_view(c.text).substr(from, c.text.size() - from - (c.text.size() - from) / 4);
    const auto got = Hits(engine, range);
    const auto want = oracle::AllHits(range, c.patterns, options & 1, options & 2);
    ASSERT_EQ(got, want) << "round " << round << " options " << options;
  }
}

TEST(EBMSearch, LongPatternSetsOverLongText) {
  // Many long patterns, MinLen well above one, over text that hides them.
  std::mt19937 rng(7);
  std::string text;
  for (int i = 0; i < 60000; ++i) text.push_back("abcd\x83\x40"[rng() % 6]);
  std::vector<std::string> patterns;
  for (int i = 0; i < 300; ++i) {
    const std::size_t at = rng() % (text.size() - 40);
    patterns.push_back(text.substr(at, 6 + rng() % 30));
  }
  for (int options : {0, 3}) {
    auto engine = Engine(patterns, options);
    EXPECT_EQ(Hits(engine, text), oracle::AllHits(text, patterns, options & 1, options & 2));
  }
}

}  // namespace
