// The translated engine against the token walker: the same program through
// both must print the same, send the host the same events, leave the same
// values and end with the same message.

#include "RecordingHost.h"
#include "ScopedEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

// One run through the engine ORLENTA_VAD_ENGINE names.
struct TOutcome {
  std::string Output;  // printed lines and the final message
  std::vector<std::string> Events;
  std::vector<std::string> Values;  // the script's variables afterwards
  bool Translated = false;
};

struct TSetup {
  uint64_t StepLimit = 0;
  size_t MaxStringLength = size_t(1) << 30;
  std::vector<std::string> Inputs;
};

TOutcome RunWith(bool translated, const std::string& script, const TSetup& setup) {
  std::optional<ScopedEnv> engine;
  engine.emplace("ORLENTA_VAD_ENGINE", translated ? "translated" : "walker");
  TScriptRun run;
  run.Engine.DeclarePrototype.push_back("function Twice(N:Integer): Integer;");
  run.Engine.DeclarePrototype.push_back("function Half(N:Integer): Real;");
  run.Engine.DeclarePrototype.push_back("function Name(S:String; N:Integer): String;");
  run.Engine.DeclarePrototype.push_back("procedure Fail;");
  // Registered as built-ins, with an Index the built-in table does not have.
  run.Engine.AddPrototype("function Odd(N:Integer): Integer; Index $7777;", true);
  run.Engine.AddPrototype("procedure Gone; Index $7778;", true);
  run.Engine.AddIntObject("Obj", false, 3, 7);
  run.Engine.AddStrObject("Text", "t", 4, false);
  run.Engine.AddIntValue("Fixed", true, 9);
  run.Host.IntAnswers["TWICE"] = 42;
  run.Host.IntAnswers["Obj"] = 100;
  run.Host.StrAnswers["NAME"] = "nm";
  run.Host.ErrorCodes["FAIL"] = 5;
  run.Host.ErrorTexts[5] = "failed";
  run.Host.Inputs = setup.Inputs;
  run.Engine.StepLimit = setup.StepLimit;
  run.Engine.MaxStringLength = setup.MaxStringLength;
  TOutcome out;
  out.Output = run.Run(script);
  out.Events = run.Host.Events;
  out.Translated = run.Engine.LastRunTranslated();
  for (const char* name : {"I", "J", "N", "S", "T", "R"}) {
    const TPPAValue* v = run.Engine.FindValue(name);
    if (!v) continue;
    out.Values.push_back(std::string(name) + "=" + std::to_string(v->IntValue) + "/" +
                         std::to_string(v->RealValue) + "/" + v->StrValue);
  }
  return out;
}

// Runs |script| through both engines and expects the same outcome; answers
// whether the translated engine ran its translation.
bool ExpectSame(const std::string& script, const TSetup& setup = {}) {
  const TOutcome walker = RunWith(false, script, setup);
  const TOutcome translated = RunWith(true, script, setup);
  EXPECT_FALSE(walker.Translated) << script;
  EXPECT_EQ(translated.Output, walker.Output) << script;
  EXPECT_EQ(translated.Events, walker.Events) << script;
  EXPECT_EQ(translated.Values, walker.Values) << script;
  return translated.Translated;
}

const char* const kDecl = "var i, j, n: Integer; s, t: String; r: Real; ";

TEST(VadDifferential, TranslatedProgramsBehaveAsTheWalker) {
  const struct {
    std::string body;
    bool translates;
  } cases[] = {
      // integer expressions, every operator, wrapping and relations
      {"begin n := 7 * 3 - 4 div 3 + 17 mod 5 - (2 shl 3) + (256 shr 2) xor 5 or 8 and 12;"
       " Print(IntToStr(n)) end.", true},
      {"begin n := not 5 + -3 - +2; i := 9223372036854775807 + 1; j := -9223372036854775807 - 1"
       " div -1; Print(IntToStr(n) + ' ' + IntToStr(i) + ' ' + IntToStr(j)) end.", true},
      {"begin n := 1 < 2 = -1; i := (3 >= 4) + (5 <> 5) * 2; Print(IntToStr(n + i)) end.", true},
      {"begin n := 1 shl 64 + 1 shr 200 + -8 shr 1; Print(IntToStr(n)) end.", true},
      {"begin i := 6; j := -9223372036854775807 - 1; n := -i + not i - (i + 1) + not (i * 2) -"
       " Twice(1) + not Twice(2) + -j + (not j); Print(IntToStr(n)) end.", true},
      // division on both sides of the 32-bit range, where the quotient is
      // worked out in 32 bits when it can be
      {"begin i := -2147483648; j := 5000000000; n := i div 2 + i mod 7 + -7 div 2 + -7 mod 2 +"
       " j div 3 + j mod -7 + 2147483647 mod -5 + i div -1 + (i - 1) div i;"
       " Print(IntToStr(n)) end.", true},
      {"begin i := 0; n := 5 div i end.", true},
      {"begin i := 0; n := 5 mod i; Print('never') end.", true},
      // reals, and the type the first operand chooses
      {"begin r := 1.5 * 4 - 2 / 8; n := r; Print(FloatToStr(r) + IntToStr(n)) end.", true},
      {"begin r := 1 / 0 end.", true},
      {"begin r := 0 / 0 end.", true},
      {"begin r := 1e300 * 1e300 end.", true},
      {"begin n := 2.7 + 1; r := ('2.5') * 2; i := '12' + 'x'; Print(IntToStr(n + i)) end.", true},
      {"begin r := 1e30; n := r * 1e30 end.", true},
      // real operators over real and integer variables, numbers, objects and calls
      {"begin i := 3; r := 2.5; r := (0.5 + i) * r - Obj / 4 + (r < 3) - (r >= i) + Half(i) /"
       " (r - 2.5 + 1) + (Fixed <> r) * (i = 3); Print(FloatToStr(r)) end.", true},
      {"begin r := 0.5; for i := 1 to 20 do r := r * r + i; Print(FloatToStr(r)) end.", true},
      // strings: joining, relations, in place growth
      {"begin s := 'a' + 'b' 'c'#65; t := s + IntToStr(3) + s; Print(t) end.", true},
      {"begin s := 'abc' < 'abd'; t := ('x' = 'x') + 'y'; Print(s + t) end.", true},
      {"begin for i := 1 to 5 do s := s + IntToStr(i) + ','; Print(s) end.", true},
      {"begin s := 'q'; for i := 1 to 3 do s := s + s; Print(s) end.", true},
      {"begin s := 'x'; s := s + Copy(s, 1, 1) + 'y'; Print(s) end.", true},
      {"begin s := 'ab'; s := s + #0 + 'cd'; Print(s + IntToStr(Length(s))) end.", true},
      // if, loops, break, continue, exit
      {"begin if 1 then Print('a') else Print('b'); if 0 then Print('c') else Print('d') end.",
       true},
      {"begin for i := 5 downto 1 do begin if i = 3 then continue; if i = 1 then break;"
       " Print(IntToStr(i)) end; Print(IntToStr(i)) end.", true},
      {"begin n := 0; while n < 10 do begin n := n + 3; if n > 6 then break end;"
       " Print(IntToStr(n)) end.", true},
      {"begin n := 0; repeat n := n + 1; if n = 2 then continue; Print(IntToStr(n)) until n >= 4;"
       " end.", true},
      {"begin for i := 1 to 3 do for j := 1 to 3 do begin if j = 2 then exit;"
       " Print(IntToStr(i * j)) end; Print('after') end.", true},
      {"begin for i := 3 to 1 do Print('never'); Print(IntToStr(i)) end.", true},
      {"begin for i := 2147483647 to 2147483647 do Print(IntToStr(i)) end.", true},
      // case: a sorted search, overlapping labels, else, mistakes met late
      {"begin for i := -2 to 12 do case i mod 7 of 0: s := s + 'a'; 1, 2: s := s + 'b';"
       " 3..5: s := s + 'c'; else s := s + 'd'; end; Print(s) end.", true},
      {"begin for i := 0 to 6 do case i of 1..4: s := s + 'x'; 3, 5: s := s + 'y'; 4: s := s +"
       " 'z'; end; Print(s) end.", true},
      {"begin case 3 of 1: Print('a') end end.", true},
      {"begin case 2 of 1 + 1: Print('two'); 5 - 1..2 * 3: Print('no') end end.", true},
      {"begin case 1 of 1: Print('a'); 2 Print('b') end end.", true},
      {"begin case 1 of 1: Print('a'); end", true},
      {"begin case 2 of 1: Print('a'); 2: Print('b'); end; Print('c') end.", true},
      {"begin n := 2; case 1 of n: Print('no'); 1: Print('yes') end end.", true},
      // statements whose own shape is wrong, reported only when reached
      {"begin if 0 then begin if 1 Print('x') end; Print('ok'); if 1 Print('y') end.", true},
      {"begin n := 1; if n = 2 then for s := 1 to 2 do Print('x'); for s := 1 to 2 do"
       " Print('y') end.", true},
      {"begin for Fixed := 1 to 2 do Print('y') end.", true},
      {"begin for i := 1 to 2 Print('y') end.", true},
      {"begin Print('a'); while 1 Print('b') end.", true},
      {"begin Print('a'); case 1 Print('b') end end.", true},
      {"begin Print('a'); Fixed := 3 end.", true},
      {"begin Print('a'); n = 3 end.", true},
      {"begin Print('a'); nothing := 3 end.", true},
      {"begin Print('a'); 3 end.", true},
      {"begin Print('a'); Print end.", true},
      {"begin Print('a'); for n 1 to 3 do Print('b') end.", true},
      // expressions with a mistake raise it when reached (more below)
      {"begin if 0 then n := 'abc' + 1 + ; Print('ok') end.", true},
      {"begin Print('a'); n := undefined end.", true},
      {"begin Print('a'); n := (1 + 2 end.", true},
      // host objects, host routines, built-ins with side effects
      {"begin Obj := Obj + Obj; Text := Text + 'x'; Print(IntToStr(Obj) + Text) end.", true},
      {"begin n := Twice(3) + Twice(Twice(1)); r := Half(n); Print(IntToStr(n) + FloatToStr(r) +"
       " Name('a' + 'b', 2)) end.", true},
      {"begin Print('a'); Fail; Print('b') end.", true},
      {"begin n := Length(InputBox('c', 'p', 'd')) + Pos('b', 'abc'); Print(IntToStr(n)) end.",
       true},
      {"begin MessageBox('hi', 'cap', 0); Print(UpperCase('x') + IntToStr(Length('AB'))) end.",
       true},
      // trailing words after an expression are ignored as before
      {"begin n := 1 2 3; Print(IntToStr(n)) end.", true},
  };
  for (const auto& c : cases) {
    const std::string script = kDecl + c.body;
    EXPECT_EQ(ExpectSame(script), c.translates) << script;
  }
}

TEST(VadDifferential, AMistakeIsRaisedOnlyWhenReached) {
  // Each piece holds a mistake after something the host sees (a call, an
  // object read, a line printed), so the walker's message and the moment it
  // comes are both compared.  In a branch that never runs the mistake is
  // silent; in one that runs, the run ends as the walker ends it.
  const char* const pieces[] = {
      // integer expressions
      "n := Twice(3) + undefined",
      "n := Twice(1) + (2 + Twice(2)",
      "n := Obj + )",
      "n := Twice(1) * s",
      "n := Twice(1) - Name('a', 1)",
      "n := Twice(1) +",
      "n := Twice",
      "n := Twice(1, 2) + Twice(3)",
      "n := Obj + Odd(Twice(4))",
      "n := (2.5 * Half(1)",
      // real expressions
      "r := Half(2) + 'x'",
      "r := (1.5 * Half(1)",
      "r := Half(1) - t",
      "r := Half(1) / Name('a', 1)",
      "r := Half(1) + nothing",
      "r := Half(1) * )",
      "r := Half",
      // string expressions
      "s := Text + n",
      "s := 'a' + Name('b', Twice(1)) + Twice(1)",
      "s := 'a' + (Name('b', 2)",
      "s := Text + )",
      "s := Text + nothing",
      "s := Text + #$GG",
      "s := Text + Name",
      "s := Name('a', 1, 2)",
      // calls as statements
      "Print('x', 'y')",
      "Gone",
      "Print(Name('a', Twice(nothing)))",
      // conditions, bounds and selectors
      "if Twice(1) + nothing then Print('x')",
      "while (Obj < 3 do Print('x')",
      "for i := Twice(1) to Obj + s do Print('x')",
      "repeat Print('x') until Obj + )",
      "case Twice(2) + nothing of 1: Print('x'); end",
      // case labels read on every pass: a value, a call, a mistake
      "case 2 of Twice(1): Print('x'); Obj: Print('y'); 2: Print('z'); end",
      "case 2 of 1: Print('x'); 2, nothing: Print('y'); end",
      "case 3 of 1: Print('x'); nothing..2: Print('y'); end",
      "case 3 of 1 div 0: Print('x'); 3: Print('y'); end",
  };
  for (const char* piece : pieces) {
    for (const char* taken : {"0", "1"}) {
      const std::string script = std::string(kDecl) + "begin Print('a'); n := Obj; if " + taken +
                                 " then begin " + piece + "; Print('b') end; Print('c') end.";
      EXPECT_TRUE(ExpectSame(script)) << script;
      if (std::string(taken) == "0")
        EXPECT_EQ(RunWith(true, script, {}).Output, "a|c") << script;
    }
  }
}

TEST(VadDifferential, LimitsArriveAtTheSameStatement) {
  // The step limit counts statements and passes alike in both.
  for (uint64_t limit : {1u, 2u, 7u, 30u, 31u, 100u}) {
    TSetup setup;
    setup.StepLimit = limit;
    EXPECT_TRUE(ExpectSame(std::string(kDecl) +
                           "begin for i := 1 to 10 do begin n := n + i; if n > 5 then Print(IntToStr(n))"
                           " end; while n > 0 do n := n - 7; repeat n := n + 1 until n > 3 end.",
                           setup))
        << limit;
  }
  // Blocks inside blocks: every "begin" counts, and a break, continue or
  // exit deep inside ends each enclosing block at the same statement.
  for (uint64_t limit = 1; limit <= 80; ++limit) {
    TSetup setup;
    setup.StepLimit = limit;
    EXPECT_TRUE(ExpectSame(std::string(kDecl) +
                           "begin for i := 1 to 4 do begin begin end; begin n := n + 1;"
                           " begin if i = 2 then continue; if i = 3 then break end;"
                           " Print(IntToStr(i)) end; Print('x') end; begin begin j := 1; begin"
                           " Print('y'); exit; Print('never') end end; Print('never') end end.",
                           setup))
        << limit;
  }
  // A string that would outgrow the limit leaves the variable as it was,
  // also when it would grow in place.
  TSetup small;
  small.MaxStringLength = 40;
  EXPECT_TRUE(ExpectSame(std::string(kDecl) + "begin s := 'abc'; for i := 1 to 30 do"
                         " s := s + IntToStr(i) + 'xx' end.",
                         small));
  EXPECT_TRUE(ExpectSame(std::string(kDecl) + "begin s := 'abcdefghij'; t := s + s + s + s + s"
                         " end.",
                         small));
}

// Text nested past the limits and very long runs of operators: the
// translated engine runs them itself, saying what the walker says at the
// moment the walker says it.
std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int k = 0; k < times; ++k) out += piece;
  return out;
}

TEST(VadDifferential, NestingPastTheLimitIsRefusedWhereTheWalkerRefusesIt) {
  const int limit = TDiviZivova::kMaxExpressionDepth;
  const int blocks = TDiviZivova::kMaxStatementDepth;
  // Whole programs, each with host events before the refusal.
  const std::string programs[] = {
      "begin Print('a'); n := " + Repeat("(", 300) + "1" + Repeat(")", 300) + " end.",
      "begin Print('a'); " + Repeat("begin ", 300) + Repeat("end ", 300) + "end.",
      "begin Print('a'); " + Repeat("begin ", blocks - 1) + "Print('in')" +
          Repeat(" end", blocks - 1) + "; Print('b') end.",
      "begin Print('a'); " + Repeat("begin ", blocks) + "Print('in')" + Repeat(" end", blocks) +
          "; Print('b') end.",
  };
  for (const std::string& program : programs)
    EXPECT_TRUE(ExpectSame(kDecl + program)) << program.substr(0, 60);

  // Pieces run in a loop's branch that is taken or not: the refusal comes
  // after what the walker evaluates first (calls the host sees), and never
  // from a branch that does not run.
  const std::string pieces[] = {
      // parentheses, signs and calls, each level of them counted
      "n := Twice(1) + " + Repeat("(", limit) + "1" + Repeat(")", limit),
      "n := Twice(1) + " + Repeat("(", limit - 2) + "1" + Repeat(")", limit - 2),
      "n := Twice(1) - " + Repeat("-", 300) + "1",
      "n := Twice(1) + " + Repeat("Twice(", 300) + "1" + Repeat(")", 300),
      // a lone number or variable is read at the limit without a level more
      "n := " + Repeat("Twice(", limit) + "i" + Repeat(")", limit),
      "n := " + Repeat("Twice(", limit) + "Obj" + Repeat(")", limit),
      "n := " + Repeat("Twice(", limit - 1) + "(i)" + Repeat(")", limit - 1),
      "n := " + Repeat("Twice(", limit - 2) + "(i)" + Repeat(")", limit - 2),
      "r := Half(1) * " + Repeat("(", 300) + "2.5" + Repeat(")", 300),
      "r := Half(1) - " + Repeat("-", 300) + "2.5",
      "s := Name('x', 1) + " + Repeat("(", 300) + "'y'" + Repeat(")", 300),
      "s := " + Repeat("Name(", limit) + "'y'" + Repeat(", 1)", limit),
      // statement lists: blocks, branches, loops and case branches
      Repeat("begin ", 300) + "Print('in')" + Repeat(" end", 300),
      Repeat("if 1 then ", 300) + "Print('x')",
      Repeat("if 0 then else ", 300) + "Print('x')",
      Repeat("while Twice(1) = 42 do ", 300) + "break",
      Repeat("for j := 1 to 2 do ", 300) + "Print('x')",
      Repeat("repeat ", 300) + "Print('x')" + Repeat(" until 1", 300),
      Repeat("case 1 of 1: ", 300) + "Print('x')" + Repeat(" end", 300),
      Repeat("begin if 1 then ", 150) + "Print('x')" + Repeat(" end", 150),
  };
  for (const std::string& piece : pieces) {
    for (const char* taken : {"0", "1"}) {
      const std::string script = std::string(kDecl) + "begin Print('a'); i := 3; for i := 1 to 2 do"
                                 " if " + taken + " then begin " + piece +
                                 "; Print(IntToStr(n)) end; Print('c') end.";
      EXPECT_TRUE(ExpectSame(script)) << piece.substr(0, 60) << taken;
      if (std::string(taken) == "0")
        EXPECT_EQ(RunWith(true, script, {}).Output, "a|c") << piece.substr(0, 60);
    }
  }
  // The refusal ends the run with the walker's own words.
  const TOutcome deep = RunWith(true, kDecl + programs[0], {});
  EXPECT_EQ(deep.Output, "a|" + Err(VADMsg::kTooDeep, std::to_string(limit)));
  EXPECT_TRUE(deep.Translated);
}

TEST(VadDifferential, LongRunsOfOperatorsKeepTheirOrderAndMessages) {
  const int n = 100000;
  // Each run mixes host calls into the operands, so the order in which
  // the host is asked is compared too; some end with a mistake or an
  // arithmetic error well inside the run.
  const std::string pieces[] = {
      "n := 0" + Repeat(" + 1", n),
      "n := 1" + Repeat(" - Twice(1) + 43", n / 2),
      "n := 7" + Repeat(" * 3 div 2 mod 1000003 xor 5 or 1 and 255 shl 1 shr 1", n / 10),
      "n := 0" + Repeat(" + 1", n / 2) + " + 1 div (Twice(1) - 42)" + Repeat(" + 1", n / 2),
      "n := 0" + Repeat(" + Obj", n / 2) + " + nothing" + Repeat(" + 1", n / 2),
      "n := 1" + Repeat(" = 1", n) + " < 2",
      "n := (0" + Repeat(" + 1", n) + ") * 2 + " + Repeat("(", 100) + "1" + Repeat(")", 100),
      "r := 0.5" + Repeat(" + 0.25 * 2 / 1", n / 4),
      "r := 1.5" + Repeat(" * 10", 400) + Repeat(" + Half(1)", 1000),
      "r := 2.5" + Repeat(" - Half(1)", n / 2) + " / (Half(1) - 0.5)",
      "r := 1.5" + Repeat(" < 2.5", n),
      "s := 'a'" + Repeat(" < 'b'", n),
      "s := Name('a', 1)" + Repeat(" = Name('a', 1)", 2000) + " + 'x'",
      "s := 'a'" + Repeat(" + 'b'", n),
      "Print(IntToStr(1" + Repeat(" + Twice(1)", 1000) + "))",
  };
  for (const std::string& piece : pieces) {
    for (const char* taken : {"0", "1"}) {
      const std::string script = std::string(kDecl) + "begin Print('a'); if " + taken +
                                 " then begin " + piece +
                                 "; Print(IntToStr(n) + FloatToStr(r) + s) end; Print('c') end.";
      EXPECT_TRUE(ExpectSame(script)) << piece.substr(0, 60) << taken;
    }
  }
  // The same runs as whole programs.
  for (const std::string& piece : pieces)
    EXPECT_TRUE(ExpectSame(kDecl + ("begin " + piece + "; Print(s) end.")))
        << piece.substr(0, 60);
}

TEST(VadDifferential, TheTranslatedEngineIsTheDefaultAndTheWalkerStaysReachable) {
  const std::string script = std::string(kDecl) + "begin n := 2; Print(IntToStr(n * 3)) end.";
  const struct {
    const char* mode;  // null: the variable unset
    bool translated;
  } cases[] = {{nullptr, true}, {"translated", true}, {"walker", false}};
  for (const auto& c : cases) {
    std::optional<ScopedEnv> engine;
    if (c.mode) engine.emplace("ORLENTA_VAD_ENGINE", c.mode);
    else engine.emplace("ORLENTA_VAD_ENGINE");
    TScriptRun run;
    EXPECT_EQ(run.Run(script), "6") << (c.mode ? c.mode : "unset");
    EXPECT_EQ(run.Engine.LastRunTranslated(), c.translated) << (c.mode ? c.mode : "unset");
  }
}

TEST(VadDifferential, AStopRequestEndsATranslatedLoop) {
  std::optional<ScopedEnv> engine(std::in_place, "ORLENTA_VAD_ENGINE", "translated");
  TScriptRun run;
  // The host is asked to handle its messages now and then while the loop
  // runs; the stop arrives from there, as Escape would.
  int pumps = 0;
  run.Host.OnMessages = [&] {
    if (++pumps == 3) run.Engine.Stop();
  };
  const std::string result = run.Run("var n: Integer; begin while 1 do n := n + 1 end.");
  engine.reset();
  EXPECT_TRUE(run.Engine.LastRunTranslated());
  EXPECT_EQ(result, Err(VADMsg::kStopped));
}

TEST(VadDifferential, GoldenScriptsBehaveTheSame) {
  namespace fs = std::filesystem;
  int seen = 0;
  for (const auto& entry : fs::directory_iterator(VAD_SCRIPTS_DIR)) {
    if (entry.path().extension() != ".p2s") continue;
    auto read = [](const fs::path& p) {
      std::ifstream in(p, std::ios::binary);
      std::stringstream s;
      s << in.rdbuf();
      return s.str();
    };
    TSetup setup;
    fs::path inputs = entry.path();
    inputs.replace_extension(".in");
    if (fs::exists(inputs)) {
      std::istringstream lines(read(inputs));
      for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        setup.Inputs.push_back(line);
      }
    }
    ExpectSame(read(entry.path()), setup);
    ++seen;
  }
  EXPECT_GT(seen, 0);
}

}  // namespace
