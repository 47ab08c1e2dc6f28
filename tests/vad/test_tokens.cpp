// The token reader and the normalised program text.

#include "vad/PPAParser.h"
#include "vad/VAD.h"
#include "vad/VADConvert.h"

#include <gtest/gtest.h>

namespace {

// "kind:text" for every token of |text|.
std::vector<std::string> Tokens(std::string_view text) {
  std::vector<std::string> out;
  TPPAParser p(text);
  while (p.Kind() != tkEnd) {
    out.push_back(std::to_string(int(p.Kind())) + ":" + p.Token());
    p.Next();
  }
  return out;
}

using V = std::vector<std::string>;

TEST(VadTokens, TokenKindsAndTexts) {
  const struct {
    const char* text;
    V tokens;
  } cases[] = {
      {"a:=b+1", {"8:a", "100::=", "8:b", "1:+", "3:1"}},
      {"a := b + 1", {"8:a", "100::=", "8:b", "1:+", "3:1"}},
      {"'It''s'", {"2:'It''s'"}},
      {"'abc", {"2:'abc"}},
      {"'abc\r\nx := 1", {"2:'abc\r\nx := 1"}},
      {"#13#10", {"2:#13", "2:#10"}},
      {"#$0D", {"2:#$0D"}},
      {"# #$", {"2:#", "2:#$"}},
      {"$1F", {"3:$1F"}},
      {"$", {"3:$"}},
      {"0x1F", {"3:0", "8:x1F"}},
      {"1..5", {"4:1", "100:..", "3:5"}},
      {"1.5e+3 2E5 3.E2 1E", {"4:1.5e+3", "4:2E5", "4:3.E2", "4:1E"}},
      {"12.x", {"4:12", "1:.", "8:x"}},
      {"x // note\r\ny", {"8:x", "7:// note", "8:y"}},
      {"<= <> >= < > : . ;", {"100:<=", "100:<>", "100:>=", "1:<", "1:>", "1::", "1:.", "1:;"}},
      {"_a1 B_2", {"8:_a1", "8:B_2"}},
      {"\x82\xa0", {"1:\x82", "1:\xa0"}},
      {"'\x83\x5c'", {"2:'\x83\x5c'"}},
      {"\t\x01 x", {"8:x"}},
      {std::string_view("a\0b", 3).data(), {"8:a"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Tokens(c.text), c.tokens) << c.text;
  // The reader stops at the first NUL byte even when it is inside the view.
  EXPECT_EQ(Tokens(std::string_view("a\0b", 3)), V{"8:a"});
}

TEST(VadTokens, CheckIgnoresCaseAndOnlyAdvancesOnAMatch) {
  for (const char* word : {"begin", "Begin", "BEGIN"}) {
    TPPAParser p(std::string(word) + " x");
    EXPECT_FALSE(p.Check("END"));
    EXPECT_EQ(p.Token(), word);
    EXPECT_TRUE(p.Check("BEGIN"));
    EXPECT_EQ(p.Token(), "x");
  }
  TPPAParser p("  abc := 'q'");
  EXPECT_EQ(p.TokenPos(), 2u);
  EXPECT_EQ(p.UpperToken(), "ABC");
  p.Next();
  EXPECT_EQ(p.TokenPos(), 6u);
  p.Next();
  EXPECT_EQ(p.Token(), "'q'");
  EXPECT_EQ(p.Next(), tkEnd);
  EXPECT_EQ(p.Next(), tkEnd);
}

TEST(VadTokens, NormalisationDropsCommentsAndEmptyLines) {
  EXPECT_EQ(TDiviZivova::NormalizeSource({"a:=b+1 // set a", "// only a comment", "",
                                          "  begin\tend.  ", "s := 'x  "}),
            "a := b + 1\r\nbegin end .\r\ns := 'x\r\n");
}

TEST(VadTokens, SourceTextSplitsAtEveryKindOfLineEnd) {
  EXPECT_EQ(VADSplitLines("a\r\nb\rc\nd"), (V{"a", "b", "c", "d"}));
  EXPECT_EQ(VADSplitLines("a\n\nb\r\n"), (V{"a", "", "b"}));
  EXPECT_EQ(VADSplitLines(""), V{});
}

}  // namespace
