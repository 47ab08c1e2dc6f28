// Expressions through whole scripts: each case is a script and what it
// prints (or the message its run ends with).

#include "RecordingHost.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* script;
  std::string expected;
};

void RunAll(const std::vector<Case>& cases, const char* declarations = "") {
  for (const auto& c : cases) {
    TScriptRun run;
    const std::string script = std::string(declarations) + c.script;
    EXPECT_EQ(run.Run(script), c.expected) << script;
  }
}

constexpr const char* kVars = "var i, j: Integer; r: Real; s, t: String;\n";

TEST(VadExpressions, IntegerArithmeticAndComparisons) {
  RunAll({
      {"begin Print(IntToStr(7 div 2)) end.", "3"},
      {"begin Print(IntToStr(-7 div 2)) end.", "-3"},
      {"begin Print(IntToStr(-7 mod 2)) end.", "-1"},
      {"begin i := 1 div 0 end.", Err(VADMsg::kDivByZero)},
      {"begin i := 5 mod (2 - 2) end.", Err(VADMsg::kDivByZero)},
      {"begin Print(IntToStr(1 < 2)) end.", "-1"},
      {"begin Print(IntToStr((1 < 2) = -1)) end.", "-1"},
      {"begin Print(IntToStr(1 < 2 < 3)) end.", "-1"},
      {"begin Print(IntToStr(3 > 2 > 1)) end.", "0"},
      {"begin Print(IntToStr(2 + 3 * 4 - 1)) end.", "13"},
      {"begin Print(IntToStr(-2 * 3)) end.", "-6"},
      {"begin Print(IntToStr(6 or 9 xor 1 and 3)) end.", "14"},
      {"begin Print(IntToStr($7FFFFFFFFFFFFFFF + 1)) end.", "-9223372036854775808"},
      {"begin Print(IntToStr($7FFFFFFFFFFFFFFF * 2)) end.", "-2"},
      {"begin Print(IntToStr((-9223372036854775807 - 1) div -1)) end.", "-9223372036854775808"},
      {"begin Print(IntToStr((-9223372036854775807 - 1) mod -1)) end.", "0"},
      {"begin Print(IntToStr(1 shl 63)) end.", "-9223372036854775808"},
      {"begin Print(IntToStr((-1) shr 60)) end.", "15"},
      // "-" takes a whole term: -(1 shr 60).
      {"begin Print(IntToStr(-1 shr 60)) end.", "0"},
      {"begin Print(IntToStr(1 shl 64)) end.", "0"},
      {"begin Print(IntToStr(1 shl 100)) end.", "0"},
      {"begin Print(IntToStr(99999999999999999999)) end.", "0"},
      {"begin Print(IntToStr($)) end.", "0"},
      {"begin Print(IntToStr($ff)) end.", "255"},
      {"begin i := 1 2; Print(IntToStr(i)) end.", "1"},
  }, kVars);
}

TEST(VadExpressions, NotAppliesOnlyAtTheStartOfATerm) {
  RunAll({
      {"begin Print(IntToStr(not 0)) end.", "-1"},
      {"begin Print(IntToStr(not 0 and 5)) end.", "5"},
      {"begin Print(IntToStr(5 and (not 0))) end.", "5"},
      {"begin i := 5 and not 0 end.", Err(VADMsg::kUndeclaredName, "not")},
  }, kVars);
}

TEST(VadExpressions, FirstOperandDecidesTheIntegerEvaluatorsType) {
  RunAll({
      {"begin i := 2.7 + 1; Print(IntToStr(i)) end.", "3"},
      {"begin i := 1 + 2.7 end.", Err(VADMsg::kSyntaxError, "2.7")},
      {"begin r := 2.5; i := r; Print(IntToStr(i)) end.", "2"},
      {"begin r := 2.5; i := -r end.", Err(VADMsg::kValueTypeMismatch, "r")},
      {"begin r := -2.5; i := r; Print(IntToStr(i)) end.", "-2"},
      {"begin i := '12'; Print(IntToStr(i)) end.", "12"},
      {"begin i := 'abc'; Print(IntToStr(i)) end.", "-1"},
      {"begin s := 'abc'; if s = 'abc' then Print('same') end.", "same"},
      {"begin s := 'abc'; if s = 'abd' then Print('same') else Print('differ') end.", "differ"},
      {"begin i := Length('abc') * 2; Print(IntToStr(i)) end.", "6"},
      {"begin i := FloatToStr(1.5); Print(IntToStr(i)) end.", "-1"},
      {"begin i := 1 + FloatToStr(1.5) end.", Err(VADMsg::kResultTypeMismatch, "FloatToStr")},
      {"begin i := (2.9) * 2; Print(IntToStr(i)) end.", "4"},
      {"begin i := ('7') + 1; Print(IntToStr(i)) end.", "8"},
      {"begin i := 1e300 end.", Err(VADMsg::kRealOverflow)},
      {"begin i := s; Print(IntToStr(i)) end.", "-1"},
      {"begin i := 1 + s end.", Err(VADMsg::kValueTypeMismatch, "s")},
      {"begin i := (1 + 2 end.", Err(VADMsg::kNoRightParen)},
      {"begin i := ) end.", Err(VADMsg::kSyntaxError, ")")},
      {"begin i := foo end.", Err(VADMsg::kUndeclaredName, "foo")},
      {"begin i := Sleep end.", Err(VADMsg::kUndeclaredName, "Sleep")},
      {"begin i := end.", Err(VADMsg::kSyntaxError, "")},
  }, kVars);
}

TEST(VadExpressions, RealEvaluator) {
  RunAll({
      {"begin r := 10 / 4; Print(FloatToStr(r)) end.", "2.5"},
      {"begin r := (1 + 1) * 2; Print(FloatToStr(r)) end.", "4"},
      {"begin r := '3' end.", Err(VADMsg::kSyntaxError, "'3'")},
      {"begin r := ('3') * 2; Print(FloatToStr(r)) end.", "6"},
      {"begin r := ('x') + 1; Print(FloatToStr(r)) end.", "1"},
      {"begin r := $1F; Print(FloatToStr(r)) end.", "0"},
      {"begin i := 3; r := i / 2; Print(FloatToStr(r)) end.", "1.5"},
      {"begin r := 1 < 2; Print(FloatToStr(r)) end.", "-1"},
      {"begin r := 1 / 0 end.", Err(VADMsg::kRealDivByZero)},
      {"begin r := 0 / 0 end.", Err(VADMsg::kInvalidRealOp)},
      {"begin r := 1e308 * 10 end.", Err(VADMsg::kRealOverflow)},
      {"begin r := 1e308 + 1e308 end.", Err(VADMsg::kRealOverflow)},
      {"begin r := 7 div 2; Print(FloatToStr(r)) end.", "7"},
      {"begin r := Length('ab') + Frac(2.5); Print(FloatToStr(r)) end.", "2.5"},
      {"begin r := not 1 end.", Err(VADMsg::kUndeclaredName, "not")},
      {"begin r := s end.", Err(VADMsg::kValueTypeMismatch, "s")},
      {"begin r := IntToStr(1) end.", Err(VADMsg::kResultTypeMismatch, "IntToStr")},
  }, kVars);
}

TEST(VadExpressions, StringEvaluatorAndLiterals) {
  RunAll({
      {"begin s := 'a' + 'b' #33; Print(s) end.", "ab!"},
      {"begin s := 'Line'#65#$42 'C'; Print(s) end.", "LineABC"},
      {"begin Print('ab' < 'b') end.", "-1"},
      {"begin Print('B' < 'a') end.", "-1"},
      {"begin Print('abc' < 'ab') end.", "0"},
      {"begin Print('a' = 'a' = '-1') end.", "-1"},
      {"begin Print(#65 + #$41) end.", "AA"},
      {"begin Print('#65') end.", "#65"},
      {"begin Print(#1234) end.", "{"},
      {"begin s := 'x' + #$414 + #256 + 'y'; Print(s) end.", "xy"},
      {"begin Print('It''s') end.", "It's"},
      {"begin Print('') end.", ""},
      {"begin s := #; end.", Err(VADMsg::kNotAnInteger, "")},
      {"begin s := #$; end.", Err(VADMsg::kNotAnInteger, "$")},
      {"begin s := 1 end.", Err(VADMsg::kSyntaxError, "1")},
      {"begin s := -'a' end.", Err(VADMsg::kSyntaxError, "-")},
      {"begin s := ('a' + 'b'; end.", Err(VADMsg::kNoRightParen)},
      {"begin s := i end.", Err(VADMsg::kValueTypeMismatch, "i")},
      {"begin s := Length('a') end.", Err(VADMsg::kResultTypeMismatch, "Length")},
      // A stored string ends at its first NUL byte, an intermediate one does not.
      {"begin s := 'a'#0'b'; Print(IntToStr(Length(s))); Print('a'#0 > 'a') end.", "1|-1"},
  }, kVars);
}

TEST(VadExpressions, CallArguments) {
  RunAll({
      {"begin s := 'abcdef'; Print(Copy(s, 1, Length(Copy(s, 2, 3)))) end.", "abc"},
      {"begin s := Copy('abc', 2) end.", Err(VADMsg::kSyntaxError, "")},
      {"begin s := Copy('abc', 1, 2, 3) end.", Err(VADMsg::kSyntaxError, ",")},
      {"begin s := Copy 'abc' end.", Err(VADMsg::kSyntaxError, "'abc'")},
      {"begin Print(Copy(('abcdef'), (1 + 1), 2)) end.", "bc"},
      {"begin Print(IntToStr(Pos('c', Copy('abcabc', 2, 9)))) end.", "2"},
      {"begin Print(Copy('abcdef', 2.9, '3')) end.", "bcd"},
      {"begin Print(FloatToStr(Frac(7))) end.", "0"},
  }, kVars);
}

TEST(VadExpressions, HostObjectsAndFunctionsTakePartInTypeDetection) {
  TScriptRun run;
  run.Engine.AddIntObject("Count", false, 7, 40);
  run.Engine.AddStrObject("Title", "abc", 8, false);
  run.Engine.DeclarePrototype.push_back("function Half(X:Real):Real;");
  EXPECT_EQ(run.Run("var i: Integer; begin i := Count + 2; Print(IntToStr(i)); "
                    "i := Title; Print(IntToStr(i)); i := Half(3) * 3; Print(IntToStr(i)) end."),
            "42|-1|1");
}

}  // namespace
