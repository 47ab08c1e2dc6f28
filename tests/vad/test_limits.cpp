// Bad input: whatever the bytes, a run ends with a result or a message.

#include "RecordingHost.h"

#include <gtest/gtest.h>

#include <random>

namespace {

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(VadLimits, DeepNestingEndsWithAMessageInsteadOfOverflowingTheStack) {
  const std::string tooDeep = Err(VADMsg::kTooDeep, std::to_string(TDiviZivova::kMaxStatementDepth));
  const std::string tooDeepExpr =
      Err(VADMsg::kTooDeep, std::to_string(TDiviZivova::kMaxExpressionDepth));
  const struct {
    std::string script;
    std::string expected;
  } cases[] = {
      {Repeat("begin ", 10000) + "Print('x')" + Repeat(" end", 10000), tooDeep},
      {Repeat("begin ", 100) + "Print('x')" + Repeat(" end", 100), "x"},
      {Repeat("if 1 then ", 10000) + "Print('x')", tooDeep},
      {"var i: Integer; begin i := " + Repeat("(", 10000) + "1" + Repeat(")", 10000) + " end.",
       tooDeepExpr},
      {"var i: Integer; begin i := " + Repeat("- ", 100000) + "1 end.", tooDeepExpr},
      {"var s: String; begin s := " + Repeat("(", 10000) + "'a'" + Repeat(")", 10000) + " end.",
       tooDeepExpr},
      {"var i: Integer; begin i := " + Repeat("Length(IntToStr(", 5000) + "1" +
           Repeat("))", 5000) + " end.",
       tooDeepExpr},
      {"var i: Integer; begin i := " + Repeat("(", 50) + "7" + Repeat(")", 50) +
           "; Print(IntToStr(i)) end.",
       "7"},
  };
  for (const auto& c : cases) {
    TScriptRun run;
    EXPECT_EQ(run.Run(c.script), c.expected) << c.script.substr(0, 60);
  }
}

TEST(VadLimits, LongLinesAndUnterminatedTextRun) {
  TScriptRun run;
  // A one-megabyte line.
  EXPECT_EQ(run.Run("var i: Integer; begin i := 0" + Repeat(" + 1", 250000) +
                    "; Print(IntToStr(i)) end."),
            "250000");
  // A literal left open swallows the rest of the program, line ends included.
  EXPECT_EQ(run.Run("var s: String; begin s := 'abc\r\nPrint(s) end."),
            Err(VADMsg::kNoEnd, "Block"));
  // Each piece of text read again keeps the blank that followed it, and the
  // call then misses its ")".
  EXPECT_EQ(run.Run("Print('abc"), "'abc\r\n  |" + Err(VADMsg::kSyntaxError, ""));
}

TEST(VadLimits, StringsCannotGrowPastTheLimit) {
  TScriptRun run;
  run.Engine.MaxStringLength = 1000;
  EXPECT_EQ(run.Run("var s: String; i: Integer; begin s := 'x';"
                    " for i := 1 to 20 do s := s + s end."),
            Err(VADMsg::kStringTooLong));
  EXPECT_EQ(run.Run("var s: String; begin s := Insert('ab', '" + Repeat("c", 999) + "', 1) end."),
            Err(VADMsg::kStringTooLong));
}

TEST(VadLimits, RandomBytesNeverCrash) {
  std::mt19937 random(12345);
  const std::string alphabet = "begin end if then else for to do while repeat until case of var "
                               "x i s := ; , ( ) + - * / = < > ' # $ . .. 1 2 3.5 \r\n\x82\xa0";
  for (int round = 0; round < 300; ++round) {
    std::string script;
    const int n = int(random() % 200);
    for (int k = 0; k < n; ++k) {
      if (random() % 3 == 0) script.push_back(char(random() % 256));
      else script.push_back(alphabet[random() % alphabet.size()]);
    }
    TScriptRun run;
    run.Engine.StepLimit = 10000;
    run.Engine.AddIntObject("x", false, 1, 0);
    const std::string outcome = run.Run(script);
    EXPECT_FALSE(run.Engine.Running());
    (void)outcome;  // any result or message is fine; crashing or hanging is not
  }
}

}  // namespace
