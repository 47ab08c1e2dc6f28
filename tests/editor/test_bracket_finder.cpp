// The bracket finder on its own: what counts as comment or command text,
// and the limits that keep a caret move from reading a large text through.
// (The highlighted pairs for typical texts are tested through the editor,
// in tests/app/test_brackets_gutter.cpp.)

#include "editor/BracketFinder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TState = TBracketFinder::TState;

// Lines in memory that count what is read of them.
struct TTestLines : TBracketFinder::TLines {
  std::vector<std::u16string> lines;
  int reads = 0;
  long long charactersRead = 0;
  int Count() const override { return static_cast<int>(lines.size()); }
  int Length(int line) override { return static_cast<int>(lines[static_cast<std::size_t>(line)].size()); }
  std::u16string_view Text(int line, int begin, int end) override {
    ++reads;
    charactersRead += end - begin;
    return std::u16string_view(lines[static_cast<std::size_t>(line)]).substr(static_cast<std::size_t>(begin),
                                                                            static_cast<std::size_t>(end - begin));
  }
};

std::u16string Quiet(std::u16string_view line) {
  std::vector<TBracketFinder::TRange> ranges;
  TBracketFinder::QuietRanges(line, ranges);
  std::u16string marks(line.size(), u'.');
  for (const auto& r : ranges)
    for (int i = r.begin; i < r.end; ++i) marks[static_cast<std::size_t>(i)] = u'q';
  return marks;
}

TEST(BracketFinder, CommentsAndCommandTextsAsTheColouringSeesThem) {
  struct Case {
    std::u16string line;
    std::u16string quiet;
  };
  const Case cases[] = {
      {u"c(d);e)", u"....qqq"},
      {u"*TEXT\"a)\"(b)", u"qqqqqqqqq..."},
      {u"*TEXT\"a)(b)", u"qqqqqqqqqqq"},            // no closing quote: to the line end
      {u"*TEXT\"a;b\" (c)", u"qqqqqqqqqqqqqq"},      // ";" in the text: a comment from there
      {u"*text\"(a)\"", u".........."},             // letter case counts
      {u"*XYZW\"(a)\"", u".........."},             // not one of the commands
      {u"*HEAD\"x*FONT\"y\"(", u"qqqqqqqqqqqqqqq."},  // a command inside another's text
      {u"*ROOM\"", u"qqqqqq"},
      {u"*ROO", u"...."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Quiet(c.line), c.quiet) << std::string(c.line.begin(), c.line.end());
  }
}

TEST(BracketFinder, StopsAtItsLimitsWithoutCallingTheBracketUnmatched) {
  TTestLines text;
  text.lines.push_back(u"(c");
  for (int i = 0; i < 5000; ++i) text.lines.push_back(u"d e f g");
  text.lines.push_back(u")");
  TBracketFinder::TLimits limits;
  limits.lines = 100;
  auto result = TBracketFinder::Find(text, 0, 0, limits);
  EXPECT_EQ(result.state, TState::kNone);
  EXPECT_LE(text.reads, 102);

  // Within reach it is found.
  limits.lines = 6000;
  result = TBracketFinder::Find(text, 0, 0, limits);
  EXPECT_EQ(result.state, TState::kMatched);
  EXPECT_EQ(result.partnerLine, 5001);
  EXPECT_EQ(result.partnerColumn, 0);

  // The character budget bounds it too.
  limits.characters = 8 * 50;
  text.reads = 0;
  result = TBracketFinder::Find(text, 0, 0, limits);
  EXPECT_EQ(result.state, TState::kNone);
  EXPECT_LE(text.reads, 52);

  // Only the real end of the text makes a bracket unmatched.
  text.lines.back() = u"x";
  result = TBracketFinder::Find(text, 0, 0, TBracketFinder::TLimits{10000, 1 << 20, 1 << 15});
  EXPECT_EQ(result.state, TState::kUnmatched);
  EXPECT_EQ(result.line, 0);
  EXPECT_EQ(result.column, 0);
}

TEST(BracketFinder, ReadsALongLineOnlyAroundTheCaret) {
  TBracketFinder::TLimits limits;
  limits.longLine = 100;
  TTestLines text;
  // A pair near the caret is found; one far away is not looked for.
  text.lines.push_back(std::u16string(500, u'c') + u"(d)" + std::u16string(500, u'e') + u")");
  auto near = TBracketFinder::Find(text, 0, 500, limits);
  EXPECT_EQ(near.state, TState::kMatched);
  EXPECT_EQ(near.column, 500);
  EXPECT_EQ(near.partnerColumn, 502);

  text.lines[0] = u"(" + std::u16string(1000, u'c') + u")";
  text.charactersRead = 0;
  EXPECT_EQ(TBracketFinder::Find(text, 0, 0, limits).state, TState::kNone);
  EXPECT_EQ(TBracketFinder::Find(text, 0, 1002, limits).state, TState::kNone);
  EXPECT_LE(text.charactersRead, 2 * 100);  // the line itself is never read whole

  // A long line on the way ends the search, unread.
  text.lines = {u"(", std::u16string(1000, u'c'), u")"};
  text.reads = 0;
  EXPECT_EQ(TBracketFinder::Find(text, 0, 0, limits).state, TState::kNone);
  EXPECT_EQ(text.reads, 1);
}

TEST(BracketFinder, CaretOutsideTheTextFindsNothing) {
  TTestLines text;
  text.lines = {u"(a)"};
  EXPECT_EQ(TBracketFinder::Find(text, 1, 0).state, TState::kNone);
  EXPECT_EQ(TBracketFinder::Find(text, 0, 4).state, TState::kNone);
  EXPECT_EQ(TBracketFinder::Find(text, -1, 0).state, TState::kNone);
  EXPECT_EQ(TBracketFinder::Find(text, 0, 3).state, TState::kMatched);
}

}  // namespace
