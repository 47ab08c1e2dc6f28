// Whole programs against their recorded results: what each prints, the
// events the host receives, the variables afterwards and the message the
// run ends with.  Many cases hold a mistake after something the host sees,
// so the moment a mistake is reported is checked as well as its words.

#include "RecordingHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

// A line the host received, and how many times it came in a row.
struct TEvent {
  std::string Line;
  int Times = 1;
};

struct TResult {
  std::string Output;  // printed lines and the final message (TScriptRun::Run)
  std::vector<TEvent> Events;
  std::string Values;  // the script's variables afterwards, by their type
};

struct TSetup {
  uint64_t StepLimit = 0;
  size_t MaxStringLength = size_t(1) << 30;
  std::vector<std::string> Inputs;
};

// The readable form events are compared in: a repeated line once, with its
// count.
std::vector<std::string> Readable(const std::vector<TEvent>& events) {
  std::vector<std::string> out;
  for (const auto& e : events)
    out.push_back(e.Times == 1 ? e.Line : e.Line + " (x" + std::to_string(e.Times) + ")");
  return out;
}

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int k = 0; k < times; ++k) out += piece;
  return out;
}

TResult Outcome(const std::string& script, const TSetup& setup = {}) {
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
  TResult out;
  out.Output = run.Run(script);
  for (const auto& line : run.Host.Events) {
    if (!out.Events.empty() && out.Events.back().Line == line) ++out.Events.back().Times;
    else out.Events.push_back({line});
  }
  for (const char* name : {"I", "J", "N", "X", "Y", "S", "T", "R"}) {
    const TPPAValue* v = run.Engine.FindValue(name);
    if (!v) continue;
    if (!out.Values.empty()) out.Values += " ";
    out.Values += std::string(name) + "=";
    switch (v->Type) {
      case ptInteger: out.Values += std::to_string(v->IntValue); break;
      case ptReal: out.Values += std::to_string(v->RealValue); break;
      default: out.Values += "'" + v->StrValue + "'"; break;
    }
  }
  return out;
}

void Expect(const TResult& actual, const TResult& expected, const std::string& what) {
  EXPECT_EQ(actual.Output, expected.Output) << what;
  EXPECT_EQ(Readable(actual.Events), Readable(expected.Events)) << what;
  EXPECT_EQ(actual.Values, expected.Values) << what;
}

const char* const kDecl = "var i, j, n: Integer; s, t: String; r: Real; ";

TEST(VadOutcomes, ProgramsEndAsRecorded) {
  const struct {
    std::string body;
    TResult result;
  } cases[] = {
      // integer expressions, every operator, wrapping and relations
      {"begin n := 7 * 3 - 4 div 3 + 17 mod 5 - (2 shl 3) + (256 shr 2) xor 5 or 8 and 12;"
       " Print(IntToStr(n)) end.",
       {"75", {}, "I=0 J=0 N=75 S='' T='' R=0.000000"}},
      {"begin n := not 5 + -3 - +2; i := 9223372036854775807 + 1; j := -9223372036854775807 - 1"
       " div -1; Print(IntToStr(n) + ' ' + IntToStr(i) + ' ' + IntToStr(j)) end.",
       {"-11 -9223372036854775808 -9223372036854775806",
        {},
        "I=-9223372036854775808 J=-9223372036854775806 N=-11 S='' T='' R=0.000000"}},
      {"begin n := 1 < 2 = -1; i := (3 >= 4) + (5 <> 5) * 2; Print(IntToStr(n + i)) end.",
       {"-1", {}, "I=0 J=0 N=-1 S='' T='' R=0.000000"}},
      {"begin n := 1 shl 64 + 1 shr 200 + -8 shr 1; Print(IntToStr(n)) end.",
       {"-4", {}, "I=0 J=0 N=-4 S='' T='' R=0.000000"}},
      {"begin i := 6; j := -9223372036854775807 - 1; n := -i + not i - (i + 1) + not (i * 2) -"
       " Twice(1) + not Twice(2) + -j + (not j); Print(IntToStr(n)) end.",
       {"-119",
        {{"int TWICE 0 N=1 in=0"}, {"int TWICE 0 N=2 in=0"}},
        "I=6 J=-9223372036854775808 N=-119 S='' T='' R=0.000000"}},
      // division on both sides of the 32-bit range, where the quotient is
      // worked out in 32 bits when it can be
      {"begin i := -2147483648; j := 5000000000; n := i div 2 + i mod 7 + -7 div 2 + -7 mod 2 +"
       " j div 3 + j mod -7 + 2147483647 mod -5 + i div -1 + (i - 1) div i;"
       " Print(IntToStr(n)) end.",
       {"2740408489", {}, "I=-2147483648 J=5000000000 N=2740408489 S='' T='' R=0.000000"}},
      {"begin i := 0; n := 5 div i end.",
       {Err(VADMsg::kDivByZero), {}, "I=0 J=0 N=0 S='' T='' R=0.000000"}},
      {"begin i := 0; n := 5 mod i; Print('never') end.",
       {Err(VADMsg::kDivByZero), {}, "I=0 J=0 N=0 S='' T='' R=0.000000"}},
      // reals, and the type the first operand chooses
      {"begin r := 1.5 * 4 - 2 / 8; n := r; Print(FloatToStr(r) + IntToStr(n)) end.",
       {"5.755", {}, "I=0 J=0 N=5 S='' T='' R=5.750000"}},
      {"begin r := 1 / 0 end.",
       {Err(VADMsg::kRealDivByZero), {}, "I=0 J=0 N=0 S='' T='' R=0.000000"}},
      {"begin r := 0 / 0 end.",
       {Err(VADMsg::kInvalidRealOp), {}, "I=0 J=0 N=0 S='' T='' R=0.000000"}},
      {"begin r := 1e300 * 1e300 end.",
       {Err(VADMsg::kRealOverflow), {}, "I=0 J=0 N=0 S='' T='' R=0.000000"}},
      {"begin n := 2.7 + 1; r := ('2.5') * 2; i := '12' + 'x'; Print(IntToStr(n + i)) end.",
       {"2", {}, "I=-1 J=0 N=3 S='' T='' R=5.000000"}},
      {"begin r := 1e30; n := r * 1e30 end.",
       {Err(VADMsg::kRealOverflow),
        {},
        "I=0 J=0 N=0 S='' T='' R=1000000000000000019884624838656.000000"}},
      // real operators over real and integer variables, numbers, objects and calls
      {"begin i := 3; r := 2.5; r := (0.5 + i) * r - Obj / 4 + (r < 3) - (r >= i) + Half(i) /"
       " (r - 2.5 + 1) + (Fixed <> r) * (i = 3); Print(FloatToStr(r)) end.",
       {Err(VADMsg::kValueTypeMismatch, "r"),
        {{"get Obj 3 7"}, {"real HALF 0 N=3"}},
        "I=3 J=0 N=0 S='' T='' R=2.500000"}},
      {"begin r := 0.5; for i := 1 to 20 do r := r * r + i; Print(FloatToStr(r)) end.",
       {Err(VADMsg::kRealOverflow),
        {},
        "I=12 J=0 N=0 S='' T='' R="
        "97160391706344558984657392922839076290541729473457866565266083302413668256360275"
        "64356456269621026277285287058503249097675273541619726252766682572718503026472287"
        "24107211487265205253564157034454821609820184740474105346384069891450939164984823"
        "3036602523725948135771716605195995304002866260770163319936649265152.000000"}},
      // strings: joining, relations, in place growth
      {"begin s := 'a' + 'b' 'c'#65; t := s + IntToStr(3) + s; Print(t) end.",
       {"abcA3abcA", {}, "I=0 J=0 N=0 S='abcA' T='abcA3abcA' R=0.000000"}},
      {"begin s := 'abc' < 'abd'; t := ('x' = 'x') + 'y'; Print(s + t) end.",
       {"-1-1y", {}, "I=0 J=0 N=0 S='-1' T='-1y' R=0.000000"}},
      {"begin for i := 1 to 5 do s := s + IntToStr(i) + ','; Print(s) end.",
       {"1,2,3,4,5,", {}, "I=5 J=0 N=0 S='1,2,3,4,5,' T='' R=0.000000"}},
      {"begin s := 'q'; for i := 1 to 3 do s := s + s; Print(s) end.",
       {"qqqqqqqq", {}, "I=3 J=0 N=0 S='qqqqqqqq' T='' R=0.000000"}},
      {"begin s := 'x'; s := s + Copy(s, 1, 1) + 'y'; Print(s) end.",
       {"xxy", {}, "I=0 J=0 N=0 S='xxy' T='' R=0.000000"}},
      {"begin s := 'ab'; s := s + #0 + 'cd'; Print(s + IntToStr(Length(s))) end.",
       {"ab2", {}, "I=0 J=0 N=0 S='ab' T='' R=0.000000"}},
      // if, loops, break, continue, exit
      {"begin if 1 then Print('a') else Print('b'); if 0 then Print('c') else Print('d') end.",
       {"a|d", {}, "I=0 J=0 N=0 S='' T='' R=0.000000"}},
      {"begin for i := 5 downto 1 do begin if i = 3 then continue; if i = 1 then break;"
       " Print(IntToStr(i)) end; Print(IntToStr(i)) end.",
       {"5|4|2|1", {}, "I=1 J=0 N=0 S='' T='' R=0.000000"}},
      {"begin n := 0; while n < 10 do begin n := n + 3; if n > 6 then break end;"
       " Print(IntToStr(n)) end.",
       {"9", {}, "I=0 J=0 N=9 S='' T='' R=0.000000"}},
      {"begin n := 0; repeat n := n + 1; if n = 2 then continue; Print(IntToStr(n)) until n >= 4;"
       " end.",
       {"1|3|4", {}, "I=0 J=0 N=4 S='' T='' R=0.000000"}},
      {"begin for i := 1 to 3 do for j := 1 to 3 do begin if j = 2 then exit;"
       " Print(IntToStr(i * j)) end; Print('after') end.",
       {"1", {}, "I=1 J=2 N=0 S='' T='' R=0.000000"}},
      {"begin for i := 3 to 1 do Print('never'); Print(IntToStr(i)) end.",
       {"3", {}, "I=3 J=0 N=0 S='' T='' R=0.000000"}},
      {"begin for i := 2147483647 to 2147483647 do Print(IntToStr(i)) end.",
       {"2147483647", {}, "I=2147483647 J=0 N=0 S='' T='' R=0.000000"}},
      // case: a sorted search, overlapping labels, else, mistakes met late
      {"begin for i := -2 to 12 do case i mod 7 of 0: s := s + 'a'; 1, 2: s := s + 'b';"
       " 3..5: s := s + 'c'; else s := s + 'd'; end; Print(s) end.",
       {"ddabbcccdabbccc", {}, "I=12 J=0 N=0 S='ddabbcccdabbccc' T='' R=0.000000"}},
      {"begin for i := 0 to 6 do case i of 1..4: s := s + 'x'; 3, 5: s := s + 'y'; 4: s := s +"
       " 'z'; end; Print(s) end.",
       {"xxxyxzy", {}, "I=6 J=0 N=0 S='xxxyxzy' T='' R=0.000000"}},
      {"begin case 3 of 1: Print('a') end end.",
       {Err(VADMsg::kNoEnd, "case"), {}, "I=0 J=0 N=0 S='' T='' R=0.000000"}},
      {"begin case 2 of 1 + 1: Print('two'); 5 - 1..2 * 3: Print('no') end end.",
       {"two|" + Err(VADMsg::kNoEnd, "case"), {}, "I=0 J=0 N=0 S='' T='' R=0.000000"}},
      {"begin case 1 of 1: Print('a'); 2 Print('b') end end.",
       {"a|" + Err(VADMsg::kBadExpression, "case"), {}, "I=0 J=0 N=0 S='' T='' R=0.000000"}},
      {"begin case 1 of 1: Print('a'); end",
       {"a|" + Err(VADMsg::kNoEnd, "case"), {}, "I=0 J=0 N=0 S='' T='' R=0.000000"}},
      {"begin case 2 of 1: Print('a'); 2: Print('b'); end; Print('c') end.",
       {"b|c", {}, "I=0 J=0 N=0 S='' T='' R=0.000000"}},
      {"begin n := 2; case 1 of n: Print('no'); 1: Print('yes') end end.",
       {"yes|" + Err(VADMsg::kNoEnd, "case"), {}, "I=0 J=0 N=2 S='' T='' R=0.000000"}},
      // statements whose own shape is wrong, reported only when reached
      {"begin if 0 then begin if 1 Print('x') end; Print('ok'); if 1 Print('y') end.",
       {"ok|" + Err(VADMsg::kSyntaxError, "if"), {}, "I=0 J=0 N=0 S='' T='' R=0.000000"}},
      {"begin n := 1; if n = 2 then for s := 1 to 2 do Print('x'); for s := 1 to 2 do"
       " Print('y') end.",
       {Err(VADMsg::kSyntaxError, "for"), {}, "I=0 J=0 N=1 S='' T='' R=0.000000"}},
      {"begin for Fixed := 1 to 2 do Print('y') end.",
       {Err(VADMsg::kSyntaxError, "for"), {}, "I=0 J=0 N=0 S='' T='' R=0.000000"}},
      {"begin for i := 1 to 2 Print('y') end.",
       {Err(VADMsg::kSyntaxError, "for"), {}, "I=1 J=0 N=0 S='' T='' R=0.000000"}},
      {"begin Print('a'); while 1 Print('b') end.",
       {"a|" + Err(VADMsg::kSyntaxError, "while"), {}, "I=0 J=0 N=0 S='' T='' R=0.000000"}},
      {"begin Print('a'); case 1 Print('b') end end.",
       {"a|" + Err(VADMsg::kNoOf, "case"), {}, "I=0 J=0 N=0 S='' T='' R=0.000000"}},
      {"begin Print('a'); Fixed := 3 end.",
       {"a|" + Err(VADMsg::kReadOnlyAssign, "Fixed"), {}, "I=0 J=0 N=0 S='' T='' R=0.000000"}},
      {"begin Print('a'); n = 3 end.",
       {"a|" + Err(VADMsg::kSyntaxError, "="), {}, "I=0 J=0 N=0 S='' T='' R=0.000000"}},
      {"begin Print('a'); nothing := 3 end.",
       {"a|" + Err(VADMsg::kSyntaxError, "nothing"), {}, "I=0 J=0 N=0 S='' T='' R=0.000000"}},
      {"begin Print('a'); 3 end.",
       {"a|" + Err(VADMsg::kSyntaxError, "3"), {}, "I=0 J=0 N=0 S='' T='' R=0.000000"}},
      {"begin Print('a'); Print end.",
       {"a|" + Err(VADMsg::kSyntaxError, ""), {}, "I=0 J=0 N=0 S='' T='' R=0.000000"}},
      {"begin Print('a'); for n 1 to 3 do Print('b') end.",
       {"a|" + Err(VADMsg::kSyntaxError, "for"), {}, "I=0 J=0 N=0 S='' T='' R=0.000000"}},
      // expressions with a mistake raise it when reached (more below)
      {"begin if 0 then n := 'abc' + 1 + ; Print('ok') end.",
       {"ok", {}, "I=0 J=0 N=0 S='' T='' R=0.000000"}},
      {"begin Print('a'); n := undefined end.",
       {"a|" + Err(VADMsg::kUndeclaredName, "undefined"), {}, "I=0 J=0 N=0 S='' T='' R=0.000000"}},
      {"begin Print('a'); n := (1 + 2 end.",
       {"a|" + Err(VADMsg::kNoRightParen), {}, "I=0 J=0 N=0 S='' T='' R=0.000000"}},
      // host objects, host routines, built-ins with side effects
      {"begin Obj := Obj + Obj; Text := Text + 'x'; Print(IntToStr(Obj) + Text) end.",
       {"102tx",
        {{"get Obj 3 7", 2},
         {"set Obj 3 201"},
         {"get Text 4 't'"},
         {"set Text 4 'tx'"},
         {"get Obj 3 201"},
         {"get Text 4 'tx'"}},
        "I=0 J=0 N=0 S='' T='' R=0.000000"}},
      {"begin n := Twice(3) + Twice(Twice(1)); r := Half(n); Print(IntToStr(n) + FloatToStr(r) +"
       " Name('a' + 'b', 2)) end.",
       {"840.5nm",
        {{"int TWICE 0 N=3 in=0"},
         {"int TWICE 0 N=1 in=0"},
         {"int TWICE 0 N=42 in=0"},
         {"real HALF 0 N=84"},
         {"str NAME 0 S='ab' N=2 in=''"}},
        "I=0 J=0 N=84 S='' T='' R=0.500000"}},
      {"begin Print('a'); Fail; Print('b') end.",
       {"a|ERROR: failed",
        {{"proc FAIL 0"}, {"error 5 in=''"}},
        "I=0 J=0 N=0 S='' T='' R=0.000000"}},
      {"begin n := Length(InputBox('c', 'p', 'd')) + Pos('b', 'abc'); Print(IntToStr(n)) end.",
       {"3", {{"input 'c' 'p' 'd'"}}, "I=0 J=0 N=3 S='' T='' R=0.000000"}},
      {"begin MessageBox('hi', 'cap', 0); Print(UpperCase('x') + IntToStr(Length('AB'))) end.",
       {"X2", {{"box 'hi' 'cap' 0"}}, "I=0 J=0 N=0 S='' T='' R=0.000000"}},
      // trailing words after an expression are ignored as before
      {"begin n := 1 2 3; Print(IntToStr(n)) end.", {"1", {}, "I=0 J=0 N=1 S='' T='' R=0.000000"}},
  };
  for (const auto& c : cases) Expect(Outcome(kDecl + c.body), c.result, c.body);
}

// A piece run inside a branch: when the branch is not taken nothing in it
// is read, mistakes included.
std::string InBranch(const char* taken, const std::string& piece) {
  return std::string(kDecl) + "begin Print('a'); n := Obj; if " + taken + " then begin " + piece +
         "; Print('b') end; Print('c') end.";
}

TEST(VadOutcomes, AMistakeIsRaisedOnlyWhenReached) {
  const TResult skipped{"a|c", {{"get Obj 3 7"}}, "I=0 J=0 N=100 S='' T='' R=0.000000"};
  const struct {
    std::string piece;
    TResult taken;
  } cases[] = {
      // integer expressions
      {"n := Twice(3) + undefined",
       {"a|" + Err(VADMsg::kUndeclaredName, "undefined"),
        {{"get Obj 3 7"}, {"int TWICE 0 N=3 in=0"}},
        "I=0 J=0 N=100 S='' T='' R=0.000000"}},
      {"n := Twice(1) + (2 + Twice(2)",
       {"a|" + Err(VADMsg::kNoRightParen),
        {{"get Obj 3 7"}, {"int TWICE 0 N=1 in=0"}, {"int TWICE 0 N=2 in=0"}},
        "I=0 J=0 N=100 S='' T='' R=0.000000"}},
      {"n := Obj + )",
       {"a|" + Err(VADMsg::kSyntaxError, ")"),
        {{"get Obj 3 7", 2}},
        "I=0 J=0 N=100 S='' T='' R=0.000000"}},
      {"n := Twice(1) * s",
       {"a|" + Err(VADMsg::kValueTypeMismatch, "s"),
        {{"get Obj 3 7"}, {"int TWICE 0 N=1 in=0"}},
        "I=0 J=0 N=100 S='' T='' R=0.000000"}},
      {"n := Twice(1) - Name('a', 1)",
       {"a|" + Err(VADMsg::kResultTypeMismatch, "Name"),
        {{"get Obj 3 7"}, {"int TWICE 0 N=1 in=0"}},
        "I=0 J=0 N=100 S='' T='' R=0.000000"}},
      {"n := Twice(1) +",
       {"a|" + Err(VADMsg::kSyntaxError, ""),
        {{"get Obj 3 7"}, {"int TWICE 0 N=1 in=0"}},
        "I=0 J=0 N=100 S='' T='' R=0.000000"}},
      {"n := Twice",
       {"a|" + Err(VADMsg::kSyntaxError, ""),
        {{"get Obj 3 7"}},
        "I=0 J=0 N=100 S='' T='' R=0.000000"}},
      {"n := Twice(1, 2) + Twice(3)",
       {"a|" + Err(VADMsg::kSyntaxError, ","),
        {{"get Obj 3 7"}, {"int TWICE 0 N=1 in=0"}},
        "I=0 J=0 N=100 S='' T='' R=0.000000"}},
      {"n := Obj + Odd(Twice(4))",
       {"a|" + Err(VADMsg::kUnknownBuiltinFunc, ")"),
        {{"get Obj 3 7", 2}, {"int TWICE 0 N=4 in=0"}},
        "I=0 J=0 N=100 S='' T='' R=0.000000"}},
      {"n := (2.5 * Half(1)",
       {"a|" + Err(VADMsg::kNoRightParen),
        {{"get Obj 3 7"}, {"real HALF 0 N=1"}},
        "I=0 J=0 N=100 S='' T='' R=0.000000"}},
      // real expressions
      {"r := Half(2) + 'x'",
       {"a|" + Err(VADMsg::kSyntaxError, "'x'"),
        {{"get Obj 3 7"}, {"real HALF 0 N=2"}},
        "I=0 J=0 N=100 S='' T='' R=0.000000"}},
      {"r := (1.5 * Half(1)",
       {"a|" + Err(VADMsg::kNoRightParen),
        {{"get Obj 3 7"}, {"real HALF 0 N=1"}},
        "I=0 J=0 N=100 S='' T='' R=0.000000"}},
      {"r := Half(1) - t",
       {"a|" + Err(VADMsg::kValueTypeMismatch, "t"),
        {{"get Obj 3 7"}, {"real HALF 0 N=1"}},
        "I=0 J=0 N=100 S='' T='' R=0.000000"}},
      {"r := Half(1) / Name('a', 1)",
       {"a|" + Err(VADMsg::kResultTypeMismatch, "Name"),
        {{"get Obj 3 7"}, {"real HALF 0 N=1"}},
        "I=0 J=0 N=100 S='' T='' R=0.000000"}},
      {"r := Half(1) + nothing",
       {"a|" + Err(VADMsg::kUndeclaredName, "nothing"),
        {{"get Obj 3 7"}, {"real HALF 0 N=1"}},
        "I=0 J=0 N=100 S='' T='' R=0.000000"}},
      {"r := Half(1) * )",
       {"a|" + Err(VADMsg::kSyntaxError, ")"),
        {{"get Obj 3 7"}, {"real HALF 0 N=1"}},
        "I=0 J=0 N=100 S='' T='' R=0.000000"}},
      {"r := Half",
       {"a|" + Err(VADMsg::kSyntaxError, ""),
        {{"get Obj 3 7"}},
        "I=0 J=0 N=100 S='' T='' R=0.000000"}},
      // string expressions
      {"s := Text + n",
       {"a|" + Err(VADMsg::kValueTypeMismatch, "n"),
        {{"get Obj 3 7"}, {"get Text 4 't'"}},
        "I=0 J=0 N=100 S='' T='' R=0.000000"}},
      {"s := 'a' + Name('b', Twice(1)) + Twice(1)",
       {"a|" + Err(VADMsg::kResultTypeMismatch, "Twice"),
        {{"get Obj 3 7"}, {"int TWICE 0 N=1 in=0"}, {"str NAME 0 S='b' N=42 in=''"}},
        "I=0 J=0 N=100 S='' T='' R=0.000000"}},
      {"s := 'a' + (Name('b', 2)",
       {"a|" + Err(VADMsg::kNoRightParen),
        {{"get Obj 3 7"}, {"str NAME 0 S='b' N=2 in=''"}},
        "I=0 J=0 N=100 S='' T='' R=0.000000"}},
      {"s := Text + )",
       {"a|" + Err(VADMsg::kSyntaxError, ")"),
        {{"get Obj 3 7"}, {"get Text 4 't'"}},
        "I=0 J=0 N=100 S='' T='' R=0.000000"}},
      {"s := Text + nothing",
       {"a|" + Err(VADMsg::kUndeclaredName, "nothing"),
        {{"get Obj 3 7"}, {"get Text 4 't'"}},
        "I=0 J=0 N=100 S='' T='' R=0.000000"}},
      {"s := Text + #$GG",
       {"a|" + Err(VADMsg::kNotAnInteger, "$"),
        {{"get Obj 3 7"}, {"get Text 4 't'"}},
        "I=0 J=0 N=100 S='' T='' R=0.000000"}},
      {"s := Text + Name",
       {"a|" + Err(VADMsg::kSyntaxError, ""),
        {{"get Obj 3 7"}, {"get Text 4 't'"}},
        "I=0 J=0 N=100 S='' T='' R=0.000000"}},
      {"s := Name('a', 1, 2)",
       {"a|" + Err(VADMsg::kSyntaxError, ","),
        {{"get Obj 3 7"}, {"str NAME 0 S='a' N=1 in=''"}},
        "I=0 J=0 N=100 S='' T='' R=0.000000"}},
      // calls as statements
      {"Print('x', 'y')",
       {"a|x|" + Err(VADMsg::kSyntaxError, ","),
        {{"get Obj 3 7"}},
        "I=0 J=0 N=100 S='' T='' R=0.000000"}},
      {"Gone",
       {"a|" + Err(VADMsg::kUnknownBuiltinProc, ""),
        {{"get Obj 3 7"}},
        "I=0 J=0 N=100 S='' T='' R=0.000000"}},
      {"Print(Name('a', Twice(nothing)))",
       {"a|" + Err(VADMsg::kUndeclaredName, "nothing"),
        {{"get Obj 3 7"}},
        "I=0 J=0 N=100 S='' T='' R=0.000000"}},
      // conditions, bounds and selectors
      {"if Twice(1) + nothing then Print('x')",
       {"a|" + Err(VADMsg::kUndeclaredName, "nothing"),
        {{"get Obj 3 7"}, {"int TWICE 0 N=1 in=0"}},
        "I=0 J=0 N=100 S='' T='' R=0.000000"}},
      {"while (Obj < 3 do Print('x')",
       {"a|" + Err(VADMsg::kNoRightParen),
        {{"get Obj 3 7", 2}},
        "I=0 J=0 N=100 S='' T='' R=0.000000"}},
      {"for i := Twice(1) to Obj + s do Print('x')",
       {"a|" + Err(VADMsg::kValueTypeMismatch, "s"),
        {{"get Obj 3 7"}, {"int TWICE 0 N=1 in=0"}, {"get Obj 3 7"}},
        "I=42 J=0 N=100 S='' T='' R=0.000000"}},
      {"repeat Print('x') until Obj + )",
       {"a|x|" + Err(VADMsg::kSyntaxError, ")"),
        {{"get Obj 3 7", 2}},
        "I=0 J=0 N=100 S='' T='' R=0.000000"}},
      {"case Twice(2) + nothing of 1: Print('x'); end",
       {"a|" + Err(VADMsg::kUndeclaredName, "nothing"),
        {{"get Obj 3 7"}, {"int TWICE 0 N=2 in=0"}},
        "I=0 J=0 N=100 S='' T='' R=0.000000"}},
      // case labels read on every pass: a value, a call, a mistake
      {"case 2 of Twice(1): Print('x'); Obj: Print('y'); 2: Print('z'); end",
       {"a|z|b|c",
        {{"get Obj 3 7"}, {"int TWICE 0 N=1 in=0", 2}, {"get Obj 3 7", 2}},
        "I=0 J=0 N=100 S='' T='' R=0.000000"}},
      {"case 2 of 1: Print('x'); 2, nothing: Print('y'); end",
       {"a|y|b|c", {{"get Obj 3 7"}}, "I=0 J=0 N=100 S='' T='' R=0.000000"}},
      {"case 3 of 1: Print('x'); nothing..2: Print('y'); end",
       {"a|" + Err(VADMsg::kUndeclaredName, "nothing"),
        {{"get Obj 3 7"}},
        "I=0 J=0 N=100 S='' T='' R=0.000000"}},
      {"case 3 of 1 div 0: Print('x'); 3: Print('y'); end",
       {"a|" + Err(VADMsg::kDivByZero), {{"get Obj 3 7"}}, "I=0 J=0 N=100 S='' T='' R=0.000000"}},
  };
  for (const auto& c : cases) {
    Expect(Outcome(InBranch("1", c.piece)), c.taken, c.piece);
    Expect(Outcome(InBranch("0", c.piece)), skipped, c.piece);
  }
}

TEST(VadOutcomes, LimitsArriveAtTheRecordedStatement) {
  // The step limit counts statements and loop passes alike.
  const struct {
    uint64_t limit;
    TResult result;
  } loops[] = {
      {1, {Err(VADMsg::kStepLimit, "1"), {}, "I=0 J=0 N=0 S='' T='' R=0.000000"}},
      {2, {Err(VADMsg::kStepLimit, "2"), {}, "I=0 J=0 N=0 S='' T='' R=0.000000"}},
      {7, {Err(VADMsg::kStepLimit, "7"), {}, "I=2 J=0 N=1 S='' T='' R=0.000000"}},
      {30,
       {"6|10|15|21|28|" + Err(VADMsg::kStepLimit, "30"), {}, "I=8 J=0 N=28 S='' T='' R=0.000000"}},
      {31,
       {"6|10|15|21|28|" + Err(VADMsg::kStepLimit, "31"), {}, "I=8 J=0 N=36 S='' T='' R=0.000000"}},
      {100, {"6|10|15|21|28|36|45|55", {}, "I=10 J=0 N=4 S='' T='' R=0.000000"}},
  };
  for (const auto& c : loops) {
    TSetup setup;
    setup.StepLimit = c.limit;
    Expect(
        Outcome(std::string(kDecl) +
                    "begin for i := 1 to 10 do begin n := n + i; if n > 5 then Print(IntToStr(n))"
                    " end; while n > 0 do n := n - 7; repeat n := n + 1 until n > 3 end.",
                setup),
        c.result, std::to_string(c.limit));
  }
  // Blocks inside blocks: every "begin" counts, and a break, continue or
  // exit deep inside ends each enclosing block at the recorded statement.
  const struct {
    uint64_t limit;
    TResult result;
  } blocks[] = {
      {1, {Err(VADMsg::kStepLimit, "1"), {}, "I=0 J=0 N=0 S='' T='' R=0.000000"}},
      {2, {Err(VADMsg::kStepLimit, "2"), {}, "I=0 J=0 N=0 S='' T='' R=0.000000"}},
      {3, {Err(VADMsg::kStepLimit, "3"), {}, "I=1 J=0 N=0 S='' T='' R=0.000000"}},
      {4, {Err(VADMsg::kStepLimit, "4"), {}, "I=1 J=0 N=0 S='' T='' R=0.000000"}},
      {5, {Err(VADMsg::kStepLimit, "5"), {}, "I=1 J=0 N=0 S='' T='' R=0.000000"}},
      {6, {Err(VADMsg::kStepLimit, "6"), {}, "I=1 J=0 N=0 S='' T='' R=0.000000"}},
      {7, {Err(VADMsg::kStepLimit, "7"), {}, "I=1 J=0 N=1 S='' T='' R=0.000000"}},
      {8, {Err(VADMsg::kStepLimit, "8"), {}, "I=1 J=0 N=1 S='' T='' R=0.000000"}},
      {9, {Err(VADMsg::kStepLimit, "9"), {}, "I=1 J=0 N=1 S='' T='' R=0.000000"}},
      {10, {Err(VADMsg::kStepLimit, "10"), {}, "I=1 J=0 N=1 S='' T='' R=0.000000"}},
      {11, {"1|" + Err(VADMsg::kStepLimit, "11"), {}, "I=1 J=0 N=1 S='' T='' R=0.000000"}},
      {12, {"1|x|" + Err(VADMsg::kStepLimit, "12"), {}, "I=1 J=0 N=1 S='' T='' R=0.000000"}},
      {13, {"1|x|" + Err(VADMsg::kStepLimit, "13"), {}, "I=2 J=0 N=1 S='' T='' R=0.000000"}},
      {14, {"1|x|" + Err(VADMsg::kStepLimit, "14"), {}, "I=2 J=0 N=1 S='' T='' R=0.000000"}},
      {15, {"1|x|" + Err(VADMsg::kStepLimit, "15"), {}, "I=2 J=0 N=1 S='' T='' R=0.000000"}},
      {16, {"1|x|" + Err(VADMsg::kStepLimit, "16"), {}, "I=2 J=0 N=2 S='' T='' R=0.000000"}},
      {17, {"1|x|" + Err(VADMsg::kStepLimit, "17"), {}, "I=2 J=0 N=2 S='' T='' R=0.000000"}},
      {18, {"1|x|" + Err(VADMsg::kStepLimit, "18"), {}, "I=2 J=0 N=2 S='' T='' R=0.000000"}},
      {19, {"1|x|" + Err(VADMsg::kStepLimit, "19"), {}, "I=2 J=0 N=2 S='' T='' R=0.000000"}},
      {20, {"1|x|" + Err(VADMsg::kStepLimit, "20"), {}, "I=3 J=0 N=2 S='' T='' R=0.000000"}},
      {21, {"1|x|" + Err(VADMsg::kStepLimit, "21"), {}, "I=3 J=0 N=2 S='' T='' R=0.000000"}},
      {22, {"1|x|" + Err(VADMsg::kStepLimit, "22"), {}, "I=3 J=0 N=2 S='' T='' R=0.000000"}},
      {23, {"1|x|" + Err(VADMsg::kStepLimit, "23"), {}, "I=3 J=0 N=3 S='' T='' R=0.000000"}},
      {24, {"1|x|" + Err(VADMsg::kStepLimit, "24"), {}, "I=3 J=0 N=3 S='' T='' R=0.000000"}},
      {25, {"1|x|" + Err(VADMsg::kStepLimit, "25"), {}, "I=3 J=0 N=3 S='' T='' R=0.000000"}},
      {26, {"1|x|" + Err(VADMsg::kStepLimit, "26"), {}, "I=3 J=0 N=3 S='' T='' R=0.000000"}},
      {27, {"1|x|" + Err(VADMsg::kStepLimit, "27"), {}, "I=3 J=0 N=3 S='' T='' R=0.000000"}},
      {28, {"1|x|" + Err(VADMsg::kStepLimit, "28"), {}, "I=3 J=0 N=3 S='' T='' R=0.000000"}},
      {29, {"1|x|" + Err(VADMsg::kStepLimit, "29"), {}, "I=3 J=0 N=3 S='' T='' R=0.000000"}},
      {30, {"1|x|" + Err(VADMsg::kStepLimit, "30"), {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {31, {"1|x|" + Err(VADMsg::kStepLimit, "31"), {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {32, {"1|x|y|" + Err(VADMsg::kStepLimit, "32"), {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {33, {"1|x|y", {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {34, {"1|x|y", {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {35, {"1|x|y", {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {36, {"1|x|y", {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {37, {"1|x|y", {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {38, {"1|x|y", {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {39, {"1|x|y", {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {40, {"1|x|y", {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {41, {"1|x|y", {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {42, {"1|x|y", {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {43, {"1|x|y", {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {44, {"1|x|y", {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {45, {"1|x|y", {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {46, {"1|x|y", {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {47, {"1|x|y", {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {48, {"1|x|y", {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {49, {"1|x|y", {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {50, {"1|x|y", {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {51, {"1|x|y", {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {52, {"1|x|y", {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {53, {"1|x|y", {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {54, {"1|x|y", {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {55, {"1|x|y", {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {56, {"1|x|y", {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {57, {"1|x|y", {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {58, {"1|x|y", {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {59, {"1|x|y", {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {60, {"1|x|y", {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {61, {"1|x|y", {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {62, {"1|x|y", {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {63, {"1|x|y", {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {64, {"1|x|y", {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {65, {"1|x|y", {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {66, {"1|x|y", {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {67, {"1|x|y", {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {68, {"1|x|y", {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {69, {"1|x|y", {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {70, {"1|x|y", {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {71, {"1|x|y", {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {72, {"1|x|y", {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {73, {"1|x|y", {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {74, {"1|x|y", {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {75, {"1|x|y", {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {76, {"1|x|y", {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {77, {"1|x|y", {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {78, {"1|x|y", {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {79, {"1|x|y", {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
      {80, {"1|x|y", {}, "I=3 J=1 N=3 S='' T='' R=0.000000"}},
  };
  for (const auto& c : blocks) {
    TSetup setup;
    setup.StepLimit = c.limit;
    Expect(Outcome(std::string(kDecl) +
                       "begin for i := 1 to 4 do begin begin end; begin n := n + 1;"
                       " begin if i = 2 then continue; if i = 3 then break end;"
                       " Print(IntToStr(i)) end; Print('x') end; begin begin j := 1; begin"
                       " Print('y'); exit; Print('never') end end; Print('never') end end.",
                   setup),
           c.result, std::to_string(c.limit));
  }
  // A string that would outgrow the limit leaves the variable as it was,
  // also when it would grow in place.
  TSetup small;
  small.MaxStringLength = 40;
  const struct {
    std::string body;
    TResult result;
  } strings[] = {
      {"begin s := 'abc'; for i := 1 to 30 do s := s + IntToStr(i) + 'xx' end.",
       {Err(VADMsg::kStringTooLong),
        {},
        "I=12 J=0 N=0 S='abc1xx2xx3xx4xx5xx6xx7xx8xx9xx10xx11xx' T='' R=0.000000"}},
      {"begin s := 'abcdefghij'; t := s + s + s + s + s end.",
       {Err(VADMsg::kStringTooLong), {}, "I=0 J=0 N=0 S='abcdefghij' T='' R=0.000000"}},
  };
  for (const auto& c : strings) Expect(Outcome(kDecl + c.body, small), c.result, c.body);
}

TEST(VadOutcomes, NestingPastTheLimitIsRefusedWhereItIsReached) {
  const int limit = TDiviZivova::kMaxExpressionDepth;
  const int blocks = TDiviZivova::kMaxStatementDepth;
  // Whole programs, each with host events before the refusal.
  const struct {
    std::string program;
    TResult result;
  } programs[] = {
      {"begin Print('a'); n := " + Repeat("(", 300) + "1" + Repeat(")", 300) + " end.",
       {"a|" + Err(VADMsg::kTooDeep, "256"), {}, "I=0 J=0 N=0 S='' T='' R=0.000000"}},
      {"begin Print('a'); " + Repeat("begin ", 300) + Repeat("end ", 300) + "end.",
       {"a|" + Err(VADMsg::kTooDeep, "256"), {}, "I=0 J=0 N=0 S='' T='' R=0.000000"}},
      {"begin Print('a'); " + Repeat("begin ", blocks - 1) + "Print('in')" +
           Repeat(" end", blocks - 1) + "; Print('b') end.",
       {"a|" + Err(VADMsg::kTooDeep, "256"), {}, "I=0 J=0 N=0 S='' T='' R=0.000000"}},
      {"begin Print('a'); " + Repeat("begin ", blocks) + "Print('in')" + Repeat(" end", blocks) +
           "; Print('b') end.",
       {"a|" + Err(VADMsg::kTooDeep, "256"), {}, "I=0 J=0 N=0 S='' T='' R=0.000000"}},
  };
  for (const auto& c : programs)
    Expect(Outcome(kDecl + c.program), c.result, c.program.substr(0, 60));

  // Pieces run in a loop's branch that is taken or not: the refusal comes
  // after what is evaluated first (calls the host sees), and never from a
  // branch that does not run.
  const TResult skipped{"a|c", {}, "I=2 J=0 N=0 S='' T='' R=0.000000"};
  const struct {
    std::string piece;
    TResult taken;
  } pieces[] = {
      // parentheses, signs and calls, each level of them counted
      {"n := Twice(1) + " + Repeat("(", limit) + "1" + Repeat(")", limit),
       {"a|" + Err(VADMsg::kTooDeep, "256"),
        {{"int TWICE 0 N=1 in=0"}},
        "I=1 J=0 N=0 S='' T='' R=0.000000"}},
      {"n := Twice(1) + " + Repeat("(", limit - 2) + "1" + Repeat(")", limit - 2),
       {"a|43|43|c", {{"int TWICE 0 N=1 in=0", 2}}, "I=2 J=0 N=43 S='' T='' R=0.000000"}},
      {"n := Twice(1) - " + Repeat("-", 300) + "1",
       {"a|" + Err(VADMsg::kTooDeep, "256"),
        {{"int TWICE 0 N=1 in=0"}},
        "I=1 J=0 N=0 S='' T='' R=0.000000"}},
      {"n := Twice(1) + " + Repeat("Twice(", 300) + "1" + Repeat(")", 300),
       {"a|" + Err(VADMsg::kTooDeep, "256"),
        {{"int TWICE 0 N=1 in=0"}},
        "I=1 J=0 N=0 S='' T='' R=0.000000"}},
      // a lone number or variable is read at the limit without a level more
      {"n := " + Repeat("Twice(", limit) + "i" + Repeat(")", limit),
       {"a|42|42|c",
        {{"int TWICE 0 N=1 in=0"},
         {"int TWICE 0 N=42 in=0", 255},
         {"int TWICE 0 N=2 in=0"},
         {"int TWICE 0 N=42 in=0", 255}},
        "I=2 J=0 N=42 S='' T='' R=0.000000"}},
      {"n := " + Repeat("Twice(", limit) + "Obj" + Repeat(")", limit),
       {"a|" + Err(VADMsg::kTooDeep, "256"), {}, "I=1 J=0 N=0 S='' T='' R=0.000000"}},
      {"n := " + Repeat("Twice(", limit - 1) + "(i)" + Repeat(")", limit - 1),
       {"a|" + Err(VADMsg::kTooDeep, "256"), {}, "I=1 J=0 N=0 S='' T='' R=0.000000"}},
      {"n := " + Repeat("Twice(", limit - 2) + "(i)" + Repeat(")", limit - 2),
       {"a|42|42|c",
        {{"int TWICE 0 N=1 in=0"},
         {"int TWICE 0 N=42 in=0", 253},
         {"int TWICE 0 N=2 in=0"},
         {"int TWICE 0 N=42 in=0", 253}},
        "I=2 J=0 N=42 S='' T='' R=0.000000"}},
      {"r := Half(1) * " + Repeat("(", 300) + "2.5" + Repeat(")", 300),
       {"a|" + Err(VADMsg::kTooDeep, "256"),
        {{"real HALF 0 N=1"}},
        "I=1 J=0 N=0 S='' T='' R=0.000000"}},
      {"r := Half(1) - " + Repeat("-", 300) + "2.5",
       {"a|" + Err(VADMsg::kTooDeep, "256"),
        {{"real HALF 0 N=1"}},
        "I=1 J=0 N=0 S='' T='' R=0.000000"}},
      {"s := Name('x', 1) + " + Repeat("(", 300) + "'y'" + Repeat(")", 300),
       {"a|" + Err(VADMsg::kTooDeep, "256"),
        {{"str NAME 0 S='x' N=1 in=''"}},
        "I=1 J=0 N=0 S='' T='' R=0.000000"}},
      {"s := " + Repeat("Name(", limit) + "'y'" + Repeat(", 1)", limit),
       {"a|" + Err(VADMsg::kTooDeep, "256"), {}, "I=1 J=0 N=0 S='' T='' R=0.000000"}},
      // statement lists: blocks, branches, loops and case branches
      {Repeat("begin ", 300) + "Print('in')" + Repeat(" end", 300),
       {"a|" + Err(VADMsg::kTooDeep, "256"), {}, "I=1 J=0 N=0 S='' T='' R=0.000000"}},
      {Repeat("if 1 then ", 300) + "Print('x')",
       {"a|" + Err(VADMsg::kTooDeep, "256"), {}, "I=1 J=0 N=0 S='' T='' R=0.000000"}},
      {Repeat("if 0 then else ", 300) + "Print('x')",
       {"a|0|0|c", {}, "I=2 J=0 N=0 S='' T='' R=0.000000"}},
      {Repeat("while Twice(1) = 42 do ", 300) + "break",
       {"a|" + Err(VADMsg::kTooDeep, "256"),
        {{"int TWICE 0 N=1 in=0", 253}},
        "I=1 J=0 N=0 S='' T='' R=0.000000"}},
      {Repeat("for j := 1 to 2 do ", 300) + "Print('x')",
       {"a|" + Err(VADMsg::kTooDeep, "256"), {}, "I=1 J=1 N=0 S='' T='' R=0.000000"}},
      {Repeat("repeat ", 300) + "Print('x')" + Repeat(" until 1", 300),
       {"a|" + Err(VADMsg::kTooDeep, "256"), {}, "I=1 J=0 N=0 S='' T='' R=0.000000"}},
      {Repeat("case 1 of 1: ", 300) + "Print('x')" + Repeat(" end", 300),
       {"a|" + Err(VADMsg::kTooDeep, "256"), {}, "I=1 J=0 N=0 S='' T='' R=0.000000"}},
      {Repeat("begin if 1 then ", 150) + "Print('x')" + Repeat(" end", 150),
       {"a|x|0|x|0|c", {}, "I=2 J=0 N=0 S='' T='' R=0.000000"}},
  };
  for (const auto& c : pieces) {
    for (const char* taken : {"0", "1"}) {
      const std::string script = std::string(kDecl) +
                                 "begin Print('a'); i := 3; for i := 1 to 2 do"
                                 " if " +
                                 taken + " then begin " + c.piece +
                                 "; Print(IntToStr(n)) end; Print('c') end.";
      Expect(Outcome(script), *taken == '1' ? c.taken : skipped, c.piece.substr(0, 60) + taken);
    }
  }
}

TEST(VadOutcomes, LongRunsOfOperatorsKeepTheirOrderAndMessages) {
  const int n = 100000;
  // Each run mixes host calls into the operands, so the order in which the
  // host is asked is checked too; some end with a mistake or an arithmetic
  // error well inside the run.  Each piece runs in a branch taken or not,
  // and as a whole program.
  const TResult skipped{"a|c", {}, "I=0 J=0 N=0 S='' T='' R=0.000000"};
  const struct {
    std::string piece;
    TResult taken;
    TResult whole;
  } pieces[] = {
      {"n := 0" + Repeat(" + 1", n),
       {"a|1000000|c", {}, "I=0 J=0 N=100000 S='' T='' R=0.000000"},
       {"", {}, "I=0 J=0 N=100000 S='' T='' R=0.000000"}},
      {"n := 1" + Repeat(" - Twice(1) + 43", n / 2),
       {"a|500010|c", {{"int TWICE 0 N=1 in=0", 50000}}, "I=0 J=0 N=50001 S='' T='' R=0.000000"},
       {"", {{"int TWICE 0 N=1 in=0", 50000}}, "I=0 J=0 N=50001 S='' T='' R=0.000000"}},
      {"n := 7" + Repeat(" * 3 div 2 mod 1000003 xor 5 or 1 and 255 shl 1 shr 1", n / 10),
       {"a|110|c", {}, "I=0 J=0 N=11 S='' T='' R=0.000000"},
       {"", {}, "I=0 J=0 N=11 S='' T='' R=0.000000"}},
      {"n := 0" + Repeat(" + 1", n / 2) + " + 1 div (Twice(1) - 42)" + Repeat(" + 1", n / 2),
       {"a|" + Err(VADMsg::kDivByZero),
        {{"int TWICE 0 N=1 in=0"}},
        "I=0 J=0 N=0 S='' T='' R=0.000000"},
       {Err(VADMsg::kDivByZero), {{"int TWICE 0 N=1 in=0"}}, "I=0 J=0 N=0 S='' T='' R=0.000000"}},
      {"n := 0" + Repeat(" + Obj", n / 2) + " + nothing" + Repeat(" + 1", n / 2),
       {"a|" + Err(VADMsg::kUndeclaredName, "nothing"),
        {{"get Obj 3 7", 50000}},
        "I=0 J=0 N=0 S='' T='' R=0.000000"},
       {Err(VADMsg::kUndeclaredName, "nothing"),
        {{"get Obj 3 7", 50000}},
        "I=0 J=0 N=0 S='' T='' R=0.000000"}},
      {"n := 1" + Repeat(" = 1", n) + " < 2",
       {"a|-10|c", {}, "I=0 J=0 N=-1 S='' T='' R=0.000000"},
       {"", {}, "I=0 J=0 N=-1 S='' T='' R=0.000000"}},
      {"n := (0" + Repeat(" + 1", n) + ") * 2 + " + Repeat("(", 100) + "1" + Repeat(")", 100),
       {"a|2000010|c", {}, "I=0 J=0 N=200001 S='' T='' R=0.000000"},
       {"", {}, "I=0 J=0 N=200001 S='' T='' R=0.000000"}},
      {"r := 0.5" + Repeat(" + 0.25 * 2 / 1", n / 4),
       {"a|012500.5|c", {}, "I=0 J=0 N=0 S='' T='' R=12500.500000"},
       {"", {}, "I=0 J=0 N=0 S='' T='' R=12500.500000"}},
      {"r := 1.5" + Repeat(" * 10", 400) + Repeat(" + Half(1)", 1000),
       {"a|" + Err(VADMsg::kRealOverflow), {}, "I=0 J=0 N=0 S='' T='' R=0.000000"},
       {Err(VADMsg::kRealOverflow), {}, "I=0 J=0 N=0 S='' T='' R=0.000000"}},
      {"r := 2.5" + Repeat(" - Half(1)", n / 2) + " / (Half(1) - 0.5)",
       {"a|" + Err(VADMsg::kRealDivByZero),
        {{"real HALF 0 N=1", 50001}},
        "I=0 J=0 N=0 S='' T='' R=0.000000"},
       {Err(VADMsg::kRealDivByZero),
        {{"real HALF 0 N=1", 50001}},
        "I=0 J=0 N=0 S='' T='' R=0.000000"}},
      {"r := 1.5" + Repeat(" < 2.5", n),
       {"a|0-1|c", {}, "I=0 J=0 N=0 S='' T='' R=-1.000000"},
       {"", {}, "I=0 J=0 N=0 S='' T='' R=-1.000000"}},
      {"s := 'a'" + Repeat(" < 'b'", n),
       {"a|00-1|c", {}, "I=0 J=0 N=0 S='-1' T='' R=0.000000"},
       {"-1", {}, "I=0 J=0 N=0 S='-1' T='' R=0.000000"}},
      {"s := Name('a', 1)" + Repeat(" = Name('a', 1)", 2000) + " + 'x'",
       {"a|000|c", {{"str NAME 0 S='a' N=1 in=''", 2001}}, "I=0 J=0 N=0 S='0' T='' R=0.000000"},
       {"0", {{"str NAME 0 S='a' N=1 in=''", 2001}}, "I=0 J=0 N=0 S='0' T='' R=0.000000"}},
      {"s := 'a'" + Repeat(" + 'b'", n),
       {"a|00a" + Repeat("b", n) + "|c",
        {},
        "I=0 J=0 N=0 S='a" + Repeat("b", n) + "' T='' R=0.000000"},
       {"a" + Repeat("b", n), {}, "I=0 J=0 N=0 S='a" + Repeat("b", n) + "' T='' R=0.000000"}},
      {"Print(IntToStr(1" + Repeat(" + Twice(1)", 1000) + "))",
       {"a|42001|00|c", {{"int TWICE 0 N=1 in=0", 1000}}, "I=0 J=0 N=0 S='' T='' R=0.000000"},
       {"42001|", {{"int TWICE 0 N=1 in=0", 1000}}, "I=0 J=0 N=0 S='' T='' R=0.000000"}},
  };
  for (const auto& c : pieces) {
    for (const char* taken : {"0", "1"}) {
      const std::string script = std::string(kDecl) + "begin Print('a'); if " + taken +
                                 " then begin " + c.piece +
                                 "; Print(IntToStr(n) + FloatToStr(r) + s) end; Print('c') end.";
      Expect(Outcome(script), *taken == '1' ? c.taken : skipped, c.piece.substr(0, 60) + taken);
    }
    Expect(Outcome(kDecl + ("begin " + c.piece + "; Print(s) end.")), c.whole,
           c.piece.substr(0, 60));
  }
}

TEST(VadOutcomes, AStopRequestEndsALoop) {
  TScriptRun run;
  // The host is asked to handle its messages now and then while the loop
  // runs; the stop arrives from there, as Escape would.
  int pumps = 0;
  run.Host.OnMessages = [&] {
    if (++pumps == 3) run.Engine.Stop();
  };
  EXPECT_EQ(run.Run("var n: Integer; begin while 1 do n := n + 1 end."), Err(VADMsg::kStopped));
}

TEST(VadOutcomes, GoldenScriptsEndAsRecorded) {
  namespace fs = std::filesystem;
  const std::map<std::string, TResult> expected = {
      {"builtins",
       {Err(VADMsg::kDivByZero),
        {{"box 'abaefabcX' '' 0"},
         {"box '3310' '' 0"},
         {"box '24-0.75' '' 0"},
         {"box '0.333333333333333 1E20 1E-5' '' 0"},
         {"box '1 0' '' 0"},
         {"box 'ABC\261\225\\xyz' '' 0"},
         {"input '\221\350' '\226\274\221O\202\315?' '\212\371\222\350'"},
         {"box '[\344\275\234\346\233\262\345\256\266]' '' 0"},
         {"input '\221\350' '\216\237\202\315?' '\212\371\222\350'"},
         {"box '[\212\371\222\350]' '' 0"},
         {"box '0' '' 0"},
         {"exec '/no/such/program' '' wait"},
         {"box '4294967294' '' 0"},
         {"exec '/bin/sh' '-c \"exit 3\"' wait"},
         {"box '4294967294' '' 0"},
         {"shell '/no/such/file.txt' ''"},
         {"box '42' '' 0"},
         {"shell '/bin/true' '--ignored'"},
         {"exec '/bin/true' '' nowait"},
         {"box '42 -1' '' 0"}},
        "S='\212\371\222\350'"}},
      {"dupvar", {Err(VADMsg::kDuplicateValue, "x"), {}, ""}},
      {"expressions",
       {Err(VADMsg::kSyntaxError, "2.7"),
        {{"box '3 -3 -1' '' 0"},
         {"box '-1 5' '' 0"},
         {"box '2' '' 0"},
         {"box '3' '' 0"},
         {"box '-1' '' 0"},
         {"box 'ab!' '' 0"},
         {"box '-1-1' '' 0"},
         {"box '{||' '' 0"},
         {"box '2.5' '' 0"},
         {"box 'abc' '' 0"}},
        "I=-1 S='abcdef' R=2.500000"}},
      {"noend", {Err(VADMsg::kNoEnd, "Block"), {}, "X=0"}},
      {"program", {"", {{"box '0[]0' '' 0"}}, "S='' R=0.000000"}},
      {"readonly", {Err(VADMsg::kReadOnlyAssign, "True"), {{"box 'before' '' 0"}}, ""}},
      {"statements",
       {"",
        {{"box '123 3' '' 0"},
         {"box '13' '' 0"},
         {"box '13abaaca----' '' 0"},
         {"box '2' '' 0"},
         {"box '3' '' 0"},
         {"box 'pass' '' 0"}},
        "I=1 X=2 Y=3 S='13abaaca----'"}},
      {"tokens",
       {"",
        {{"box 'It's' '\221\350' 0"},
         {"box '31' '' 0"},
         {"box '\224\315\210\315\202\311\223\374\202\351' '' 0"},
         {"box '4' '' 0"},
         {"box '0' '' 0"},
         {"box 'AB#67' '' 0"}},
        "I=0 S='a\015\012b'"}},
  };
  auto read = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  std::set<std::string> seen;
  for (const auto& entry : fs::directory_iterator(VAD_SCRIPTS_DIR)) {
    if (entry.path().extension() != ".p2s") continue;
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
    const std::string name = entry.path().stem().string();
    seen.insert(name);
    const auto it = expected.find(name);
    ASSERT_NE(it, expected.end()) << name << " has no recorded result";
    Expect(Outcome(read(entry.path()), setup), it->second, name);
  }
  // Every recorded script is still there to run.
  for (const auto& [name, result] : expected) EXPECT_TRUE(seen.count(name)) << name;
}

}  // namespace
