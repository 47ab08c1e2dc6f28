// The built-in routines and the conversions behind them.

#include "CommaLocale.h"
#include "RecordingHost.h"
#include "ScopedEnv.h"
#include "vad/VADConvert.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <clocale>
#include <cmath>
#include <string>

namespace {

struct Case {
  const char* script;
  std::string expected;
};

void RunAll(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    TScriptRun run;
    run.Engine.Define = {"Orlenta", "Zelmo"};
    EXPECT_EQ(run.Run(c.script), c.expected) << c.script;
  }
}

TEST(VadBuiltins, StringRoutines) {
  RunAll({
      {"Print(Copy('abcdef', 0, 2))", "ab"},
      {"Print(Copy('abc', 4, 1))", ""},
      {"Print(Copy('abc', 2, 100))", "bc"},
      {"Print(Copy('abc', 2, -1))", ""},
      {"Print(Copy('abc', $100000002, 1))", "b"},
      {"Print(Delete('abcdef', 2, 3))", "aef"},
      {"Print(Delete('abc', 0, 1))", "abc"},
      {"Print(Delete('abc', 4, 1))", "abc"},
      {"Print(Delete('abc', 2, 0))", "abc"},
      {"Print(Delete('abc', 2, 99))", "a"},
      {"Print(Insert('X', 'abc', 1))", "Xabc"},
      {"Print(Insert('X', 'abc', 9))", "abcX"},
      {"Print(Insert('X', 'abc', -5))", "Xabc"},
      {"Print(Insert('X', 'abc', 3))", "abXc"},
      {"Print(IntToStr(Pos('c', 'abcabc')))", "3"},
      {"Print(IntToStr(Pos('', 'abc')))", "0"},
      {"Print(IntToStr(Pos('x', '')))", "0"},
      {"Print(IntToStr(Pos('abcd', 'abc')))", "0"},
      {"Print(IntToStr(-5) + IntToStr($7FFFFFFFFFFFFFFF))", "-59223372036854775807"},
      {"Print(Trim(#9' a b '#13#10) + '|' + TrimLeft('  a ') + '|' + TrimRight('  a '))",
       "a b|a |  a"},
      {"Print(UpperCase('abcXYZ1') + LowerCase('ABCxyz1'))", "ABCXYZ1abcxyz1"},
      {"Print(IntToStr(Length('abc') + Length('')))", "3"},
  });
}

TEST(VadBuiltins, CaseChangesNeverTouchDoubleByteCharacters) {
  // 0x83 0x61 and 0x82 0x60 are double-byte characters whose trail bytes
  // look like "a" and "`"; full-width letters (0x82 0x81 ...) stay as they are.
  TScriptRun run;
  run.Engine.SetSourceText(
      "var s: String; begin s := '\x83\x61x\x82\x81'; Print(UpperCase(s)); "
      "Print(LowerCase('\x83\x41X')) end.");
  run.Engine.Execute();
  EXPECT_EQ(run.Host.Printed, (std::vector<std::string>{"\x83\x61X\x82\x81", "\x83\x41x"}));
  EXPECT_EQ(VADPos("\x5c", "\x83\x5c\x5c"), 3);  // never inside a double-byte character
  EXPECT_EQ(VADPos("\x83\x5c", "a\x83\x5c"), 2);
}

TEST(VadBuiltins, NumberRoutines) {
  RunAll({
      {"Print(IntToStr(StrToInt('$1F')) + ',' + IntToStr(StrToInt(' 12')) + ',' +"
       " IntToStr(StrToInt('12 ')) + ',' + IntToStr(StrToInt('0x10')) + ',' +"
       " IntToStr(StrToInt('-9223372036854775808')) + ',' +"
       " IntToStr(StrToInt('9223372036854775808')))",
       "31,12,0,16,-9223372036854775808,0"},
      {"Print(IntToStr(Round(2.5)) + IntToStr(Round(3.5)) + IntToStr(Round(-2.5)) +"
       " IntToStr(Round(2.6)))",
       "24-23"},
      {"Print(IntToStr(Trunc(-2.7)) + ' ' + FloatToStr(Frac(-2.75)) + ' ' + FloatToStr(Int(-2.75)))",
       "-2 -0.75 -2"},
      {"Print(IntToStr(Trunc(1e19)))", Err(VADMsg::kInvalidRealOp)},
      {"Print(IntToStr(Round(-1e19)))", Err(VADMsg::kInvalidRealOp)},
      {"Print(FloatToStr(StrToFloat(' 1.5e2 ')) + ' ' + FloatToStr(StrToFloat('x')) + ' ' +"
       " FloatToStr(StrToFloat('1e400')))",
       "150 0 0"},
      {"Print(FloatToStr(0.1) + ' ' + FloatToStr(1/3) + ' ' + FloatToStr(1e20) + ' ' +"
       " FloatToStr(0.00001) + ' ' + FloatToStr(0.0001) + ' ' + FloatToStr(100))",
       "0.1 0.333333333333333 1E20 1E-5 0.0001 100"},
      {"Print(FloatToStr(-2.25e20) + ' ' + FloatToStr(1.5e-5) + ' ' + FloatToStr(1e15) + ' ' +"
       " FloatToStr(123456789012345) + ' ' + FloatToStr(0) + ' ' + FloatToStr(2/3))",
       "-2.25E20 1.5E-5 1E15 123456789012345 0 0.666666666666667"},
      {"Print(IntToStr(IsDefine('orlenta')) + IntToStr(IsDefine('ZELMO')) +"
       " IntToStr(IsDefine('other')))",
       "-1-10"},
  });
}

// A GUI application takes the user's locale for the whole process; numbers
// a script prints must still have a decimal point where that locale writes a
// comma.
TEST(VadBuiltins, NumbersKeepTheirPointWhenTheProcessLocaleWritesAComma) {
  const QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const TCommaLocale comma(folder.path().toStdString());
  if (!comma.Built()) GTEST_SKIP() << "localedef cannot build " << TCommaLocale::Name() << " here";
  const ScopedEnv path("LOCPATH", QByteArray::fromStdString(comma.Folder().string()));
  // Puts the process's locale back however the test ends.
  struct TLocaleBack {
    std::string previous = std::setlocale(LC_ALL, nullptr);
    ~TLocaleBack() { std::setlocale(LC_ALL, previous.c_str()); }
  } back;
  ASSERT_NE(std::setlocale(LC_ALL, TCommaLocale::Name()), nullptr);
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  RunAll({
      {"Print(FloatToStr(1.5) + ' ' + FloatToStr(StrToFloat('2.25') * 2) + ' ' + FloatToStr(-2.25e20))",
       "1.5 4.5 -2.25E20"},
      {"Print(FloatToStr(1/3) + ' ' + FloatToStr(1.5e-5))", "0.333333333333333 1.5E-5"},
  });
}

TEST(VadBuiltins, ConversionRules) {
  const struct {
    const char* text;
    bool ok;
    int64_t value;
  } ints[] = {{"12", true, 12},      {"  -12", true, -12},  {"+$ff", true, 255},
              {"0X1f", true, 31},    {"", false, 0},        {"$", false, 0},
              {"1 2", false, 0},     {"12a", false, 0},     {"\t1", false, 0},
              {"-$8000000000000000", true, INT64_MIN},      {"$8000000000000000", false, 0}};
  for (const auto& c : ints) {
    int64_t v = 0;
    EXPECT_EQ(VADStrToInt(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  const struct {
    const char* text;
    bool ok;
    double value;
  } reals[] = {{"1.5", true, 1.5}, {"-.5", true, -0.5}, {"5.", true, 5},  {"3.E2", true, 300},
               {"1E", false, 0},   {"e5", false, 0},   {".", false, 0},  {"1,5", false, 0},
               {"+2e-1", true, 0.2}, {"1e-400", true, 0}};
  for (const auto& c : reals) {
    double v = -1;
    EXPECT_EQ(VADStrToFloat(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
  }
}

TEST(VadBuiltins, PlatformRoutinesGoThroughTheHost) {
  TScriptRun run;
  run.Host.MessageBoxAnswer = 6;
  run.Host.Inputs = {"typed"};
  EXPECT_EQ(run.Run("Print(IntToStr(MessageBox('text', 'cap', $24)));"
                    "Print(InputBox('c', 'p', 'def')); Print(InputBox('c', 'p', 'def'));"
                    "Sleep(-1); ProcessMessages;"
                    "Print(IntToStr(Exec('prog', 'a ''b c''', -1)));"
                    "Print(IntToStr(Exec('prog', '', 1)));"
                    "Print(IntToStr(Exec('missing', '', True)));"
                    "Print(IntToStr(Shell('doc.txt', '')));"
                    "Print(IntToStr(CompareStr('b', 'a')))"),
            "6|typed|def|4294967294|-1|0|42|1");
  EXPECT_EQ(run.Host.Events,
            (std::vector<std::string>{"box 'text' 'cap' 36", "input 'c' 'p' 'def'",
                                      "input 'c' 'p' 'def'", "sleep 4294967295",
                                      "exec 'prog' 'a 'b c'' wait", "exec 'prog' '' nowait",
                                      "exec 'missing' '' wait", "shell 'doc.txt' ''"}));
}

TEST(VadBuiltins, CommandLinesSplitByTheWindowsRulesWithoutAShell) {
  const struct {
    const char* line;
    std::vector<std::string> words;
  } cases[] = {
      {"a  b\tc", {"a", "b", "c"}},
      {"  a  ", {"a"}},
      {"", {}},
      {" \t ", {}},
      // Backslashes are literal unless a double quote follows them.
      {R"(C:\Songs\a.zmo /p)", {R"(C:\Songs\a.zmo)", "/p"}},
      {R"(\\server\share\x a\)", {R"(\\server\share\x)", R"(a\)"}},
      {R"("C:\Program Files\Zelmo\" x)", {R"(C:\Program Files\Zelmo" x)"}},
      {R"("C:\Program Files\Zelmo\\" x)", {R"(C:\Program Files\Zelmo\)", "x"}},
      // 2n backslashes and a quote: n backslashes, the quote toggles.
      {R"(a\\"b c")", {R"(a\b c)"}},
      {R"(a\\\\"b" c)", {R"(a\\b)", "c"}},
      // 2n + 1 backslashes and a quote: n backslashes and a literal quote.
      {R"(a\"b)", {R"(a"b)"}},
      {R"(a\\\"b c)", {R"(a\"b)", "c"}},
      {R"(\"a b\")", {R"("a)", R"(b")"}},
      // Quoted parts join what touches them; an open quote runs to the end.
      {R"(a"b c"d e)", {"ab cd", "e"}},
      {R"("open to the end)", {"open to the end"}},
      {R"("" x "")", {"", "x", ""}},
      // "" inside a quoted part is one quote and the quoting goes on.
      {R"("a""b c" d)", {R"(a"b c)", "d"}},
      {R"("""")", {R"(")"}},
      {R"(a""b)", {"ab"}},
      // Nothing a shell would treat specially is special here.
      {"'a b' $HOME $(rm -rf x) ;ls|cat *", {"'a", "b'", "$HOME", "$(rm", "-rf", "x)", ";ls|cat", "*"}},
      // The second byte of a double-byte character is never a backslash:
      // "ソ" is 0x83 0x5C.
      {"\x83\x5c\"a b\"", {"\x83\x5c" "a b"}},
      {"\"\x83\x5c\" x", {"\x83\x5c", "x"}},
      // Line breaks are not separators.
      {"a\r\nb", {"a\r\nb"}},
  };
  for (const auto& c : cases) EXPECT_EQ(VADSplitCommandLine(c.line), c.words) << c.line;
}

}  // namespace
