// Bad input: whatever the bytes, a run ends with a result or a message.

#include "RecordingHost.h"

#include <gtest/gtest.h>

#include <random>

#include <sys/resource.h>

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

TEST(VadLimits, HostStringsAreCheckedAgainstTheLimit) {
  TScriptRun run;
  run.Engine.MaxStringLength = 1000;
  run.Engine.DeclarePrototype.push_back("function Long(S:String): String;");
  run.Engine.AddStrObject("Big", "", 7, false);
  run.Host.StrAnswers["LONG"] = std::string(1001, 'x');
  run.Host.StrAnswers["Big"] = std::string(1001, 'y');
  EXPECT_EQ(run.Run("var s: String; begin s := Long('a'); Print('after') end."), Err(VADMsg::kStringTooLong));
  EXPECT_EQ(run.Run("var s: String; begin s := Big; Print('after') end."), Err(VADMsg::kStringTooLong));
  run.Host.StrAnswers["LONG"] = std::string(1000, 'x');
  EXPECT_EQ(run.Run("Print(IntToStr(Length(Long('a'))))"), "1000");
}

TEST(VadLimits, ConcatenationsUpToTheLimitGiveTheirText) {
  TScriptRun run;
  run.Engine.MaxStringLength = 12;
  const struct {
    const char* script;
    std::string expected;
  } cases[] = {
      {"var s: String; begin s := 'abc'; Print(s + s + s + s) end.", "abcabcabcabc"},
      {"var s: String; begin s := 'abc'; Print(s + s + s + s + 'd') end.", Err(VADMsg::kStringTooLong)},
      {"var s: String; begin s := 'abc'; Print('x' + s + IntToStr(12) + s + 'y') end.", "xabc12abcy"},
      {"var s: String; begin s := 'abcdef'; Print(IntToStr(Length(s)) + s + s) end.", Err(VADMsg::kStringTooLong)},
      {"var s: String; begin s := 'abcdef'; Print((s + s) + 'x') end.", Err(VADMsg::kStringTooLong)},
      {"var s: String; i: Integer; begin s := 'abcdef'; i := 1; Print(s + i) end.",
       Err(VADMsg::kValueTypeMismatch, "i")},
      {"Print('ab' #13#10 'c')", "ab\r\nc"},
  };
  for (const auto& c : cases) EXPECT_EQ(run.Run(c.script), c.expected) << c.script;
}

long PeakRssKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

TEST(VadLimits, ReachingTheLimitCostsLittleMoreThanTheLimit) {
  // Doubling a string ends with the message before the doubled copy is
  // made: the last string that fits and the one built from it are the
  // most the run ever holds (about one and a half times the limit).
  constexpr size_t kLimit = size_t(64) << 20;
  TScriptRun run;
  run.Engine.MaxStringLength = kLimit;
  const long before = PeakRssKiB();
  EXPECT_EQ(run.Run("var s: String; begin s := 'x'; while True do s := s + s end."),
            Err(VADMsg::kStringTooLong));
  const long grownKiB = PeakRssKiB() - before;
  EXPECT_LT(grownKiB, long(2 * kLimit / 1024)) << "peak memory grew by " << grownKiB << " KiB";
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
