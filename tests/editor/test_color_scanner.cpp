// The colouring scanner: the colour of every byte of a line, from the
// pattern table and the piece-end rules, checked case by case and against a
// paint-every-piece reference on random lines.

#include "HangGuard.h"
#include "editor/ColorScanner.h"
#include "oracle.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using C = TColorScanner;

// One character per byte: '.' text colour; a category by its sign
// (HEAD H, TEXT T, STOP S, MARK M, FONT F, WAVE W, FING G, DRUM D, ROOM R,
// then the five openers and the comment by themselves); a member by its
// letter in lower case, '_' for the blank.
char Code(C::ColorIndex c) {
  if (c == C::kText) return '.';
  if (C::IsCategory(c)) return "HTSMFWGDR([{$';"[C::CategoryOf(c)];
  if (C::IsMember(c)) return "abcdefghijklmnoz_"[C::MemberOf(c) - 1];
  return '?';
}

std::string Codes(const std::vector<C::ColorIndex>& colors) {
  std::string s;
  for (auto c : colors) s.push_back(Code(c));
  return s;
}

std::string Scan(TColorScanner& scanner, const std::string& line) {
  std::vector<C::ColorIndex> colors;
  scanner.ScanLine(line, colors);
  EXPECT_EQ(colors.size(), line.size());
  return Codes(colors);
}

TEST(ColorScanner, PatternsInTheirOrder) {
  const auto& p = C::PatternTexts();
  EXPECT_EQ(p[0], "*HEAD\"");
  EXPECT_EQ(p[8], "*ROOM\"");
  EXPECT_EQ(p[12], "${");
  EXPECT_EQ(p[14], ";");
  EXPECT_EQ(p[15], "#");
  EXPECT_EQ(p[16], "@");
  EXPECT_EQ(C::Category(0), 1);
  EXPECT_EQ(C::MemberOf(C::Member(17)), 17);
  EXPECT_FALSE(C::IsCategory(C::Member(1)));
}

TEST(ColorScanner, EveryCommandUpToItsClosingQuote) {
  const char* names[] = {"HEAD", "TEXT", "STOP", "MARK", "FONT", "WAVE", "FING", "DRUM", "ROOM"};
  TColorScanner scanner;
  for (int i = 0; i < 9; ++i) {
    const char code = "HTSMFWGDR"[i];
    const std::string cmd = "*"s + names[i] + "\"";
    // Closed on the line: up to and including the closing quote.
    std::string closed = "c";
    closed.append(cmd).append("ab\"d");
    std::string colored = ".";
    colored.append(9, code).append(".");
    EXPECT_EQ(Scan(scanner, closed), colored) << names[i];
    // Not closed: to the line end.
    EXPECT_EQ(Scan(scanner, cmd + "ab cd"), std::string(11, code)) << names[i];
  }
}

TEST(ColorScanner, LinesColourAsDocumented) {
  struct Case {
    const char* what;
    std::string line;
    std::string colors;
  } cases[] = {
      {"command with argument", "*HEAD\"Song\"o4c", "HHHHHHHHHHH..."},
      {"empty argument", "*HEAD\"\"x", "HHHHHHH."},
      {"lower case is no command", "*head\"x\"", "........"},
      {"no quote after the name", "*HEAD x\"", "........"},
      {"member A to the line end", "@A cde", "aaaaaa"},
      {"member after text", "x@B y", ".bbbb"},
      {"a later declaration wins", "#Z x#O", "zzzzoo"},
      {"digit after @", "@1 cde", "......"},
      {"blank after @", "@ cde", "_____"},
      {"blank after #", "# x", "___"},
      {"lower case after @ and #", "@a #b", "....."},
      {"letter outside the set", "@P", ".."},
      {"@ at the line end", "ab@", "..."},
      {"two chord marks", "'C'cd'G'e", "'''''''''"},
      {"unclosed chord mark", "'C", "''"},
      {"nested round brackets", "(a(b)c)d", "(((((..."},
      {"nested chord brackets", "[c[e]g]", "[[[[[.."},
      {"comment inside TEXT", "*TEXT\"a;b\"c", "TTTTTTT;;;;"},
      {"recall macro over its brace", "${abc}d", "$$$$$$."},
      {"anonymous macro", "{ab}c", "{{{{."},
      {"recall then brace", "${{a}", "$${{{"},
      {"comment to the line end", "cde;rest", "...;;;;;"},
      {"pieces inside a comment", ";a(b)*HEAD\"x\"", ";;(((HHHHHHHH"},
      {"chord marks inside a member line", "@A 'C' d", "aaa'''''"},
      {"[ as second byte of a character", "\x83\x5B" "ab", "...."},
      {"{ as second byte of a character", "\x83\x7B" "x}", "...."},
      {"@ as second byte, then a real @", "\x83\x40\x40" "A", "..aa"},
      {"] as second byte ends a piece", "[a\x83\x5D" "b]", "[[[[.."},
      {"} as second byte ends a recall macro", "${\x83\x7D" "x}", "$$$$.."},
      {"lone lead byte at the line end", "ab\x83", "..."},
      {"opener before a lone lead byte", "(\x83", "(("},
      {"@ before a lone lead byte", "@\x83", ".."},
      {"lead byte without a valid second byte", "\x81(a)", ".((("},
      {"NUL bytes", "(\0a)"s, "(((("},
      {"carriage return ends pieces", "(ab\rcd)", "((((..."},
      {"empty line", "", ""},
  };
  TColorScanner scanner;
  for (const auto& c : cases) {
    EXPECT_EQ(Scan(scanner, c.line), c.colors) << c.what;
    EXPECT_EQ(Codes(oracle::LineColors(c.line)), c.colors) << "reference: " << c.what;
  }
}

std::string RandomLine(std::mt19937& rng) {
  static const std::vector<std::string> tokens = {
      "*HEAD\"", "*TEXT\"", "*STOP\"", "*FING\"", "*ROOM\"", "*HEAD", "\"", "(", ")", "[", "]", "{", "}",
      "${", "$", "'", ";", "#", "@", "A", "Z", " ", "o4", "c", "d+", "e", "g8", "\x83\x40", "\x83\x5B",
      "\x83\x7D", "\x82\xA0", "\x83", "\r", "\t", "\0"s, "\xFF", "ab"};
  std::string line;
  const std::size_t n = rng() % 40;
  for (std::size_t i = 0; i < n; ++i) line += tokens[rng() % tokens.size()];
  return line;
}

TEST(ColorScanner, AgreesWithPaintingEveryPieceOnRandomLines) {
  std::mt19937 rng(1215);
  TColorScanner scanner;
  std::vector<C::ColorIndex> colors;
  for (int i = 0; i < 20000; ++i) {
    const std::string line = RandomLine(rng);
    scanner.ScanLine(line, colors);
    ASSERT_EQ(colors, oracle::LineColors(line)) << testing::PrintToString(line);
  }
}

TEST(ColorScanner, MegabyteLinesColourInLinearTime) {
  // Unclosed openers: painting piece after piece would write about 5e11
  // bytes; each byte must be coloured once.
  TColorScanner scanner;
  std::vector<C::ColorIndex> colors;
  const std::size_t mb = 1 << 20;
  struct Case {
    std::string line;
    C::ColorIndex first;
    C::ColorIndex last;
  } cases[] = {
      {std::string(mb, '('), C::Category(9), C::Category(9)},
      {std::string(mb, ';'), C::Category(14), C::Category(14)},
      {std::string(mb, '\''), C::Category(13), C::Category(13)},
      {"@A" + std::string(mb, '@'), C::Member(1), C::Member(1)},  // one declaration
      {std::string(mb, '\x83'), C::kText, C::kText},          // lead bytes without partners
      {std::string(mb, '\0'), C::kText, C::kText},
  };
  for (const auto& c : cases) {
    {
      // Linear work takes milliseconds; the quadratic kind would run for hours.
      THangGuard guard(std::chrono::seconds(60), "colouring a megabyte line");
      scanner.ScanLine(c.line, colors);
    }
    ASSERT_EQ(colors.size(), c.line.size());
    EXPECT_EQ(colors.front(), c.first);
    EXPECT_EQ(colors.back(), c.last);
  }
  // A megabyte of random bytes with every construct in it.
  std::mt19937 rng(3);
  std::string noise;
  while (noise.size() < mb) noise += RandomLine(rng);
  scanner.ScanLine(noise, colors);
  EXPECT_EQ(colors, oracle::LineColors(noise));
}

}  // namespace
