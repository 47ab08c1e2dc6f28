// Statements and control flow through whole scripts.

#include "RecordingHost.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* script;
  std::string expected;
};

void RunAll(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    TScriptRun run;
    // Scripts written as a block get the variables; bare statement lists
    // (which cannot have a var section) run as they are.
    const std::string body = c.script;
    const std::string script =
        body.rfind("begin", 0) == 0 ? "var i, j, x, y: Integer; s: String;\n" + body : body;
    EXPECT_EQ(run.Run(script), c.expected) << script;
  }
}

TEST(VadStatements, ForLoops) {
  RunAll({
      {"begin for i := 1 to 3 do s := s + IntToStr(i); Print(s); Print(IntToStr(i)) end.",
       "123|3"},
      {"begin for i := 3 to 1 do s := 'x'; Print(s + IntToStr(i)) end.", "3"},
      {"begin for i := 3 downto 1 do s := s + IntToStr(i); Print(s) end.", "321"},
      {"begin for i := 1 downto 3 do s := 'x'; Print(s + IntToStr(i)) end.", "1"},
      {"begin for i := 1 to 10 do begin if i = 3 then break; end; Print(IntToStr(i));"
       " for j := 1 to 2 do s := s + 'y'; Print(s) end.",
       "3|yy"},
      {"begin for i := 1 to 3 do begin if i = 2 then continue; s := s + IntToStr(i) end;"
       " Print(s) end.",
       "13"},
      // The counter's sequence ignores assignments made by the body.
      {"begin for i := 1 to 3 do begin s := s + IntToStr(i); i := 10 end; Print(s) end.",
       "123"},
      // The limit is read once.
      {"begin j := 3; for i := 1 to j do j := 1; Print(IntToStr(i)) end.", "3"},
      // Start, limit and counter are 32-bit.
      {"begin for i := $FFFFFFFF to 0 do s := s + IntToStr(i) + ','; Print(s) end.", "-1,0,"},
      {"begin for i := 2147483646 to $7FFFFFFF do s := s + 'x'; Print(s) end.", "xx"},
      {"begin for True := 1 to 2 do end.", Err(VADMsg::kSyntaxError, "for")},
      {"begin for s := 1 to 2 do end.", Err(VADMsg::kSyntaxError, "for")},
      {"begin for i = 1 to 2 do end.", Err(VADMsg::kSyntaxError, "for")},
      {"begin for i := 1 do end.", Err(VADMsg::kSyntaxError, "for")},
      // The start assignment happens before a missing "do" is noticed.
      {"begin for i := 5 to 6 end; Print(IntToStr(i)) end.", Err(VADMsg::kSyntaxError, "for")},
  });
}

TEST(VadStatements, WhileRepeatAndExits) {
  RunAll({
      {"begin while i < 3 do i := i + 1; Print(IntToStr(i)) end.", "3"},
      {"begin i := 5; while i < 3 do i := i + 1; Print(IntToStr(i)) end.", "5"},
      {"begin repeat i := i + 1 until i >= 3; Print(IntToStr(i)) end.", "3"},
      {"begin i := 5; repeat i := i + 1 until i >= 3; Print(IntToStr(i)) end.", "6"},
      {"begin repeat i := i + 1; if i = 2 then continue; s := s + IntToStr(i) until i = 4;"
       " Print(s) end.",
       "134"},
      {"begin while 1 do begin i := i + 1; if i = 5 then break end; Print(IntToStr(i)) end.",
       "5"},
      {"begin while i < 3 i := i + 1 end.", Err(VADMsg::kSyntaxError, "while")},
      {"begin for i := 1 to 3 do for j := 1 to 3 do begin Print(IntToStr(i * 10 + j));"
       " if j = 2 then exit end; Print('after') end.",
       "11|12"},
      {"Print('a'); continue; Print('b')", "a"},
      {"Print('a'); break; Print('b')", "a"},
      {"begin Print('a'); exit; Print('b') end.", "a"},
  });
}

TEST(VadStatements, IfAndElse) {
  RunAll({
      {"begin x := 1; if x = 1 then y := 1 else y := 2; Print(IntToStr(y)) end.", "1"},
      {"begin x := 0; if x = 1 then y := 1 else y := 2; Print(IntToStr(y)) end.", "2"},
      {"begin x := 0; if x = 1 then begin y := 1 end else begin y := 2 end; Print(IntToStr(y))"
       " end.",
       "2"},
      {"begin x := 1; if x = 1 then begin y := 1 end else begin y := 2 end; Print(IntToStr(y))"
       " end.",
       "1"},
      // The else belongs to the inner if.
      {"begin i := 1; j := 0; y := 9; if i then if j then y := 1 else y := 2; Print(IntToStr(y))"
       " end.",
       "2"},
      {"begin i := 0; y := 9; if i then if 1 then y := 1 else y := 2; Print(IntToStr(y)) end.",
       "9"},
      {"begin if 1 then Print('a') else if 1 then Print('b') else Print('c') end.", "a"},
      {"begin if 0 then Print('a') else if 0 then Print('b') else Print('c') end.", "c"},
      {"begin if 1 then Print('a'); else Print('b') end.", "a|" + Err(VADMsg::kSyntaxError, "else")},
      {"begin if 1 Print('a') end.", Err(VADMsg::kSyntaxError, "if")},
      {"begin if 1 then end.", Err(VADMsg::kSyntaxError, "if")},
  });
}

TEST(VadStatements, CaseRunsEveryMatchingBranch) {
  RunAll({
      {"begin x := 4; case x of 1, 3..5: y := 1; 2: y := 2; else y := 0; end; Print(IntToStr(y))"
       " end.",
       "1"},
      {"begin x := 9; y := 7; case x of 1, 3..5: y := 1; 2: y := 2; else y := 0; end;"
       " Print(IntToStr(y)) end.",
       "0"},
      {"begin x := 3; case x of 1..5: s := s + 'a'; 3: s := s + 'b'; end; Print(s) end.", "ab"},
      {"begin x := 2; case x of 1: Print('one'); 2: begin Print('two'); Print('2') end;"
       " else Print('x'); Print('y') end end.",
       "two|2"},
      {"begin x := 7; case x of 1: Print('one'); else Print('x'); Print('y') end end.", "x|y"},
      {"begin x := 1; case x of 1: y := 1 end; Print('after') end.",
       Err(VADMsg::kNoEnd, "case")},
      {"begin case x 1: y := 1; end end.", Err(VADMsg::kNoOf, "case")},
      {"begin x := 1; case x of 1: Print('one'); 2 Print('two') end end.",
       "one|" + Err(VADMsg::kBadExpression, "case")},
      // Without ";" the last branch runs on over "end": it still runs, and
      // the case then misses its "end".
      {"begin x := 12; case x of '12': Print('text label') end; end.",
       "text label|" + Err(VADMsg::kNoEnd, "case")},
      {"begin x := 12; case x of '12': Print('text label'); end; end.", "text label"},
      {"begin for i := 1 to 3 do case i of 2: break; end; Print(IntToStr(i)) end.", "2"},
  });
}

TEST(VadStatements, StatementErrors) {
  RunAll({
      {"begin True := 0 end.", Err(VADMsg::kReadOnlyAssign, "True")},
      {"begin nil := 'a' end.", Err(VADMsg::kReadOnlyAssign, "nil")},
      {"begin x 5 end.", Err(VADMsg::kSyntaxError, "5")},
      {"begin 'abc' end.", Err(VADMsg::kSyntaxError, "'abc'")},
      {"begin 5 end.", Err(VADMsg::kSyntaxError, "5")},
      {"begin foo end.", Err(VADMsg::kSyntaxError, "foo")},
      {"begin x := 1; y end.", Err(VADMsg::kSyntaxError, "")},
      {"begin Print('a'); Print('b') Print('c') end.", "a|b"},
      {"begin x := 1 end. trailing tokens are never read", ""},
  });
}

TEST(VadStatements, BlocksNestAndEndsAreMatched) {
  RunAll({
      {"begin begin begin Print('deep') end end end.", "deep"},
      {"begin ; ; Print('a');; end.", "a"},
      {"begin repeat begin i := i + 1 end until i = 2; Print(IntToStr(i)) end.", "2"},
      {"begin i := 1; case i of 1: begin repeat i := i + 1 until i > 3 end; end;"
       " Print(IntToStr(i)) end.",
       "4"},
      // A branch that starts with "repeat" is collected up to its "until"
      // only: the condition is left behind and read as the next label list.
      {"begin i := 1; case i of 1: repeat i := i + 1 until i > 3; end; end.",
       Err(VADMsg::kBadExpression, "case")},
  });
}

}  // namespace
