// Program structure, the var section, registration and prototypes.

#include "RecordingHost.h"

#include <gtest/gtest.h>

namespace {

std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const EVADError& e) {
    return e.what();
  }
  return "no error";
}

TEST(VadPrograms, ProgramForms) {
  const struct {
    const char* script;
    std::string expected;
  } cases[] = {
      {"var x: integer; begin x := 1; Print(IntToStr(x)) end.", "1"},
      {"var a, b: Integer; s: String; begin Print(IntToStr(b) + '[' + s + ']') end.", "0[]"},
      {"VAR x: INTEGER; r: Real; BEGIN r := x; Print(FloatToStr(r)) END", "0"},
      {"Print('a'); Print('b')", "a|b"},
      {"begin Print('a') end. Print('never')", "a"},
      {"var x: integer; begin Print('a') end; Print('b'); end", "a|b"},
      {"var True: Integer; begin end.", Err(VADMsg::kDuplicateValue, "True")},
      {"var x, X: Integer; begin end.", Err(VADMsg::kDuplicateValue, "X")},
      {"var x: Integer; x: String; begin end.", Err(VADMsg::kDuplicateValue, "x")},
      {"var x: Integer; begin x := 1", Err(VADMsg::kNoEnd, "Block")},
      {"var 1x: Integer; begin end.", Err(VADMsg::kSyntaxError, "1")},
      {"var x Integer; begin end.", Err(VADMsg::kSyntaxError, "Integer")},
      {"var x: Boolean; begin end.", Err(VADMsg::kSyntaxError, "Boolean")},
      {"var x: Integer begin end.", Err(VADMsg::kSyntaxError, "begin")},
      // A variable may share a routine's name: statements call the routine,
      // expressions read the variable.
      {"var x: Integer; Print: String; begin Print('call') end.", "call"},
      {"var Length: Integer; begin Length := 3 end.", Err(VADMsg::kSyntaxError, ":=")},
      {"var Length, i: Integer; begin i := Length + 1; Print(IntToStr(i)) end.", "1"},
      {"// comment only\r\n\r\nPrint('x') // trailing", "x"},
  };
  for (const auto& c : cases) {
    TScriptRun run;
    EXPECT_EQ(run.Run(c.script), c.expected) << c.script;
  }
}

TEST(VadPrograms, ScriptVariablesLiveUntilTheNextRun) {
  TScriptRun run;
  EXPECT_EQ(run.Run("var n: Integer; begin n := 5 end."), "");
  ASSERT_NE(run.Engine.FindValue("N"), nullptr);
  EXPECT_EQ(run.Engine.FindValue("n")->IntValue, 5);
  EXPECT_EQ(run.Run("var n: String; begin n := 'again'; Print(n) end."), "again");
  EXPECT_EQ(run.Run("Print('none')"), "none");
  EXPECT_EQ(run.Engine.FindValue("n"), nullptr);
  EXPECT_EQ(run.Run("n := 1"), Err(VADMsg::kSyntaxError, "n"));
}

TEST(VadPrograms, RegistrationRefusesDuplicateNames) {
  TDiviZivova engine;
  engine.AddIntValue("Mode", true, 3);
  engine.AddStrObject("Text", "a\0b", 4, false);
  EXPECT_EQ(ErrorOf([&] { engine.AddIntObject("MODE", false, 1, 0); }),
            VADFormat(VADMsg::kDuplicateValue, "MODE"));
  EXPECT_EQ(ErrorOf([&] { engine.AddStrValue("nil", "", true); }),
            VADFormat(VADMsg::kDuplicateValue, "nil"));
  const TPPAValue* mode = engine.FindValue("mode");
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->Name, "Mode");
  EXPECT_TRUE(mode->Kept && mode->ReadOnly && !mode->HostObject);
  const TPPAValue* text = engine.FindValue("TEXT");
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->HostObject);
  EXPECT_EQ(text->Index, 4);
  EXPECT_EQ(engine.FindValue("True")->IntValue, -1);
  EXPECT_EQ(engine.FindValue("False")->IntValue, 0);
  EXPECT_EQ(TDiviZivova::Version(), 124);
}

TEST(VadPrograms, PrototypeSyntax) {
  TDiviZivova engine;
  engine.AddPrototype("  procedure   Beep ;  ", false);
  const TPPARoutine* beep = engine.FindProcedure("beep");
  ASSERT_NE(beep, nullptr);
  EXPECT_TRUE(beep->Params.empty());
  EXPECT_EQ(beep->Index, 0);
  engine.AddPrototype("function Mix(A, b: Integer; T: String; R: real): STRING; index $1F;", false);
  const TPPARoutine* mix = engine.FindFunction("MIX");
  ASSERT_NE(mix, nullptr);
  EXPECT_EQ(mix->Name, "MIX");
  EXPECT_EQ(mix->Index, 31);
  EXPECT_EQ(mix->ResultType, ptString);
  ASSERT_EQ(mix->Params.size(), 4u);
  const std::pair<const char*, uint8_t> expected[] = {
      {"A", ptInteger}, {"B", ptInteger}, {"T", ptString}, {"R", ptReal}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(mix->Params[i].first, expected[i].first);
    EXPECT_EQ(mix->Params[i].second.Type, expected[i].second);
  }
  engine.AddPrototype("procedure Idx; Index 12;", false);
  EXPECT_EQ(engine.FindProcedure("IDX")->Index, 12);
  engine.AddPrototype("procedure Junk; Index x;", false);
  EXPECT_EQ(engine.FindProcedure("JUNK")->Index, 0);

  const struct {
    const char* line;
    std::string error;
  } bad[] = {
      {"function F(A:Integer; a:String):Integer;", VADFormat(VADMsg::kDuplicateParam, "A")},
      {"procedure P();", VADFormat(VADMsg::kSyntaxError, ")")},
      {"function F(X:Integer);", VADMsg::kDefinitionError},
      {"function F(X:Integer):Bool;", VADMsg::kDefinitionError},
      {"procedure P(X:Integer;", VADMsg::kDefinitionError},
      {"procedure P(X Integer);", VADFormat(VADMsg::kSyntaxError, "INTEGER")},
      {"procedure P(X:Word);", VADFormat(VADMsg::kSyntaxError, "WORD")},
      {"procedure P(X:Integer Y:Integer);", VADFormat(VADMsg::kSyntaxError, "Y")},
      {"procedure P(1:Integer);", VADFormat(VADMsg::kSyntaxError, "1")},
      {"procedure P", VADMsg::kDefinitionError},
      {"proc P;", VADMsg::kDefinitionError},
      {"procedure 1P;", VADMsg::kDefinitionError},
      {"procedure Beep;", VADFormat(VADMsg::kDuplicateRoutine, "BEEP")},
      {"function copy(S:String):String;", VADFormat(VADMsg::kDuplicateRoutine, "COPY")},
  };
  for (const auto& c : bad)
    EXPECT_EQ(ErrorOf([&] { engine.AddPrototype(c.line, false); }), c.error) << c.line;
}

TEST(VadPrograms, TooManyParametersAreRefused) {
  TDiviZivova engine;
  std::string line = "procedure Wide(";
  for (int i = 0; i < 256; ++i) line += (i ? ";P" : "P") + std::to_string(i) + ":Integer";
  EXPECT_EQ(ErrorOf([&] { engine.AddPrototype(line + ");", false); }), VADMsg::kDefinitionError);
}

TEST(VadPrograms, HostPrototypesAreRegisteredAnewEveryRun) {
  TScriptRun run;
  run.Engine.DeclarePrototype.push_back("   ");
  run.Engine.DeclarePrototype.push_back("function Answer: Integer; Index 5;");
  run.Host.IntAnswers["ANSWER"] = 42;
  EXPECT_EQ(run.Run("Print(IntToStr(Answer))"), "42");
  run.Engine.DeclarePrototype = {"procedure Print(S:String);", "function Length(S:String):Integer;"};
  EXPECT_EQ(run.Run("Print('x')"), Err(VADMsg::kDuplicateRoutine, "LENGTH"));
  run.Engine.DeclarePrototype = {"procedure Print(S:String);"};
  EXPECT_EQ(run.Run("Print(IntToStr(Answer))"), Err(VADMsg::kUndeclaredName, "Answer"));
}

TEST(VadPrograms, BuiltinFlagWithAnUnknownIndexIsRefusedAtTheCall) {
  TScriptRun run;
  run.Engine.AddPrototype("procedure Odd; Index $0009;", true);
  run.Engine.AddPrototype("function Wrong(S:String):Integer; Index $1001;", true);
  EXPECT_EQ(run.Run("Odd"), Err(VADMsg::kUnknownBuiltinProc, ""));
  EXPECT_EQ(run.Run("Print(IntToStr(Wrong('a')))"), Err(VADMsg::kUnknownBuiltinFunc, ")"));
}

TEST(VadPrograms, BuiltinFlagRunsTheBuiltinOfThatIndexOnlyWithItsParameters) {
  TScriptRun run;
  // Copy's and Length's numbers, parameters and results under other names.
  run.Engine.AddPrototype("function Cut(Text:String;From,Count:Integer):String; Index $1001;", true);
  run.Engine.AddPrototype("function Size(Text:String):Integer; Index $2003;", true);
  // The same numbers with another parameter type, another result type, or
  // as a procedure.
  run.Engine.AddPrototype("function CutR(Text:String;From:Integer;Count:Real):String; Index $1001;",
                          true);
  run.Engine.AddPrototype("function SizeR(Text:String):Real; Index $2003;", true);
  run.Engine.AddPrototype("procedure Quiet(Text:String); Index $2003;", true);
  const struct {
    const char* script;
    std::string expected;
  } cases[] = {
      {"Print(Cut('abcdef', 2, 3))", "bcd"},
      {"Print(IntToStr(Size('abcd')))", "4"},
      {"Print(CutR('abcdef', 2, 3))", Err(VADMsg::kUnknownBuiltinFunc, ")")},
      {"Print(FloatToStr(SizeR('ab')))", Err(VADMsg::kUnknownBuiltinFunc, ")")},
      {"Quiet('x')", Err(VADMsg::kUnknownBuiltinProc, ")")},
  };
  for (const auto& c : cases) EXPECT_EQ(run.Run(c.script), c.expected) << c.script;
}

}  // namespace
