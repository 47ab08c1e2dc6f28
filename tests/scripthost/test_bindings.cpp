// The editor's script bindings, end to end: scripts run over a text buffer
// and the test looks at the resulting text, the boxes shown and the message
// that ended the run.

#include "ScriptFixture.h"

#include "vad/VADMessages.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

struct ErrorCase {
  const char* body;
  const char* message;  // UTF-8
};

TEST(ScriptBindings, RunEndingErrorsCarryCodeIdentifierAndMessage) {
  const ErrorCase cases[] = {
      {"Error(25, 'abc');", "エラーコード:25(ユーザー定義エラー)\r\nabc"},
      {"Error(7, 'abc');", "エラーコード:1(ERR_OUTOFPARAM)\r\n有効範囲を超えた数値です。"},
      {"Error(-3, 'neg');", "エラーコード:1(ERR_OUTOFPARAM)\r\n有効範囲を超えた数値です。"},
      {"Alert(NoteToChar(100));", "エラーコード:2(ERR_OUTOFNOTE)\r\nZelmoが演奏できる音域の限界を超えています。"},
      {"Alert(NoteToChar(11));", "エラーコード:2(ERR_OUTOFNOTE)\r\nZelmoが演奏できる音域の限界を超えています。"},
      // Integer arguments count with their low 32 bits: 2^32 is 0.
      {"Error(4294967296, 'x');", "エラーコード:1(ERR_OUTOFPARAM)\r\n有効範囲を超えた数値です。"},
      {"Error(4294967295, 'x');", "エラーコード:1(ERR_OUTOFPARAM)\r\n有効範囲を超えた数値です。"},
      {"Error(4294967321, 'x');", "エラーコード:25(ユーザー定義エラー)\r\nx"},
      {"Alert(NoteToChar(4294967396));", "エラーコード:2(ERR_OUTOFNOTE)\r\nZelmoが演奏できる音域の限界を超えています。"},
      {"Alert(NoteToCharOctave(4, -1));", "エラーコード:1(ERR_OUTOFPARAM)\r\n有効範囲を超えた数値です。"},
      {"Alert(NoteToCharOctave(9, 60));", "エラーコード:2(ERR_OUTOFNOTE)\r\nZelmoが演奏できる音域の限界を超えています。"},
      {"Alert(IntToStr(CharToNote('xyz')));", "エラーコード:3(ERR_INVALIDSTRING)\r\n文字列が正しくありません。"},
      {"Alert(IntToStr(CharToNote('')));", "エラーコード:3(ERR_INVALIDSTRING)\r\n文字列が正しくありません。"},
      {"Alert(IntToStr(CharToNote('oxd')));", "'x' は整数ではありません"},
      {"Alert(NoteToCharRelative(60));", "エラーコード:4(ERR_NOINITOCTAVES)\r\n相対オクターブ数値が初期化されていません。"},
      {"Alert(IntToStr(NoteFlatSharp(95)));", "エラーコード:2(ERR_OUTOFNOTE)\r\nZelmoが演奏できる音域の限界を超えています。"},
      {"Alert(ExchangeNoteType('drm', 0, 3));", "エラーコード:1(ERR_OUTOFPARAM)\r\n有効範囲を超えた数値です。"},
      {"Alert(ExchangeNoteType('drm', -1, 1));", "エラーコード:1(ERR_OUTOFPARAM)\r\n有効範囲を超えた数値です。"},
  };
  for (const ErrorCase& c : cases) {
    TScriptFixture f;
    EXPECT_EQ(f.RunBody(QString::fromUtf8(c.body)), QString::fromUtf8(c.message)) << c.body;
    EXPECT_TRUE(f.Shown().isEmpty()) << c.body;
  }
}

TEST(ScriptBindings, StatementsBeforeAFailingCallHaveTakenEffect) {
  TScriptFixture f;
  f.doc.SetText(QStringLiteral("abc"));
  EXPECT_FALSE(f.RunBody(QStringLiteral("insertText('[', ']'); Alert('before'); Error(30, 'stop'); Alert('after');"))
                   .isEmpty());
  EXPECT_EQ(f.doc.Text(), QStringLiteral("[]abc"));
  EXPECT_EQ(f.Shown(), QStringList{QStringLiteral("before")});
  // The user's message stays until a run completes.
  EXPECT_EQ(f.bindings.UserErrorMessage(), "stop");
  EXPECT_TRUE(f.RunBody(QStringLiteral("Alert('ok');")).isEmpty());
  EXPECT_EQ(f.bindings.UserErrorMessage(), "");
}

struct ValueCase {
  const char* expression;  // a string expression
  const char* expected;
};

TEST(ScriptBindings, FunctionsAndValuesGiveTheirResults) {
  const ValueCase cases[] = {
      {"Title", "Orlenta"},
      {"Ininame", "Orlenta.env"},
      {"IntToStr(Length(Crlf)) + IntToStr(CompareStr(Crlf, #13#10))", "20"},
      {"IntToStr(Dotch) + IntToStr(America) + IntToStr(Italy)", "210"},
      {"IntToStr(Minnote) + ' ' + IntToStr(Basenote) + ' ' + IntToStr(Maxnote)", "12 60 94"},
      {"IntToStr(IsDefine('Orlenta')) + IntToStr(IsDefine('orlenta')) + IntToStr(IsDefine('Other'))", "-1-10"},
      {"IntToStr(Inc(9223372036854775807))", "-9223372036854775808"},
      {"IntToStr(Dec(-9223372036854775807 - 1))", "9223372036854775807"},
      {"IntToStr(IncParam(5, -7))", "-2"},
      {"Replace('aXbXc', 'X', '-', 0)", "a-bXc"},
      {"Replace('aXbXc', 'X', '-', 1)", "a-b-c"},
      {"Replace('aXbXc', 'X', '-', 4294967296)", "a-b-c"},
      {"Replace('aXbXc', '', '-', 1)", "aXbXc"},
      {"Replace('aaa', 'a', 'aa', 1)", "aaaaaa"},
      {"Replace('ア表A', 'A', '-', 1)", "ア表-"},
      {"IntToStr(Random(1)) + IntToStr(Random(0)) + IntToStr(Random(4294967296))", "000"},
      {"NoteToChar(60) + NoteToChar(12) + NoteToChar(94)", "o5do1do7l+"},
      {"NoteToCharOctave(4, 61) + NoteToCharOctave(0, 1000)", "o4d+o0m"},
      {"IntToStr(CharToNote('o4d')) + ' ' + IntToStr(CharToNote('+d')) + ' ' + IntToStr(CharToNote('c'))", "48 49 59"},
      {"IntToStr(NoteFlatSharp(61)) + IntToStr(NoteFlatSharp(60))", "-10"},
      {"ExchangeNoteType('drm', 0, 1) + ExchangeNoteType('ド drm', 0, 0)", "cdeド drm"},
      {"ExchangeNoteType('a+b', 1, 2) + ' ' + ExchangeNoteType('ドh', 2, 1)", "bh ドb"},
  };
  for (const ValueCase& c : cases) {
    TScriptFixture f;
    ASSERT_EQ(f.RunBody(QStringLiteral("Alert(%1);").arg(QString::fromUtf8(c.expression))), QString()) << c.expression;
    EXPECT_EQ(f.Shown(), QStringList{QString::fromUtf8(c.expected)}) << c.expression;
  }
}

TEST(ScriptBindings, IntegerArgumentsAreTheirLow32BitsAsASignedNumber) {
  const ValueCase cases[] = {
      {"NoteToChar(4294967356)", "o5d"},                           // 2^32 + 60
      {"NoteToChar(-4294967236)", "o5d"},                          // −2^32 + 60
      {"NoteToCharOctave(4294967300, 60)", "o4d"},                 // 2^32 + 4
      {"NoteToCharOctave(4, 8589934653)", "o4d+"},                 // 2 × 2^32 + 61
      {"IntToStr(NoteFlatSharp(4294967357))", "-1"},               // 61
      {"ExchangeNoteType('drm', 4294967296, 4294967297)", "cde"},  // 0 → 1
      {"IntToStr(Random(4294967297))", "0"},                       // Max 1
  };
  for (const ValueCase& c : cases) {
    TScriptFixture f;
    ASSERT_EQ(f.RunBody(QStringLiteral("Alert(%1);").arg(QString::fromUtf8(c.expression))), QString()) << c.expression;
    EXPECT_EQ(f.Shown(), QStringList{QString::fromUtf8(c.expected)}) << c.expression;
  }
  // ResetRelativeNote reads its octave the same way.
  QStringList shown[2];
  for (const char* octave : {"4294967300", "4"}) {
    TScriptFixture f;
    ASSERT_EQ(f.RunBody(QStringLiteral("ResetRelativeNote(%1); Alert(NoteToCharRelative(72));").arg(octave)),
              QString());
    shown[octave[1] ? 0 : 1] = f.Shown();
  }
  EXPECT_EQ(shown[0], shown[1]);
  EXPECT_EQ(shown[1], QStringList{QStringLiteral("<d")});
}

TEST(ScriptBindings, RelativeNotesFollowTheOctaveAndEveryRunStartsUnset) {
  TScriptFixture f;
  ASSERT_EQ(f.RunBody(QStringLiteral(
                "ResetRelativeNote(4);"
                "Alert(NoteToCharRelative(60) + ' ' + NoteToCharRelative(36) + ' ' + NoteToCharRelative(36) + ' ' +"
                "      NoteToCharRelative(72));")),
            QString());
  EXPECT_EQ(f.Shown(), QStringList{QStringLiteral("d >>d d <<<d")});
  EXPECT_EQ(f.notes.RelativeOctave(), 5);
  // The next run starts without a relative octave again.
  EXPECT_EQ(f.RunBody(QStringLiteral("Alert(NoteToCharRelative(60));")),
            QStringLiteral("エラーコード:4(ERR_NOINITOCTAVES)\r\n相対オクターブ数値が初期化されていません。"));
}

TEST(ScriptBindings, NoteTypeWritesTakeTheLowByteAndIgnoreUnknownNotations) {
  TScriptFixture f;
  ASSERT_EQ(f.RunBody(QStringLiteral(
                "NoteType := America; Alert(IntToStr(NoteType) + NoteToChar(60));"
                "NoteType := 7; Alert(IntToStr(NoteType) + NoteToChar(60));"
                "NoteType := 256 + Dotch; Alert(IntToStr(NoteType) + NoteToChar(70));"
                "NoteType := -1; Alert(IntToStr(NoteType));")),
            QString());
  EXPECT_EQ(f.Shown(), (QStringList{QStringLiteral("1o5c"), QStringLiteral("1o5c"), QStringLiteral("2o5b"),
                                    QStringLiteral("2")}));
  EXPECT_EQ(f.notes.NoteType(), 2);
}

TEST(ScriptBindings, SelectionObjectsReadAndChangeTheDocument) {
  TScriptFixture f;
  f.doc.SetText(QStringLiteral("ドレミfa\nsol"));
  ASSERT_EQ(f.RunBody(QStringLiteral(
                "SelStart := 0; SelLength := 5; Alert(SelText);"
                "Alert(IntToStr(SelStart) + ',' + IntToStr(SelLength));"
                "SelStart := 3; SelLength := 4; Alert(IntToStr(Length(SelText)) + ':' + SelText);"
                "SelText := 'X';"
                "Alert(IntToStr(SelStart) + ',' + IntToStr(SelLength));")),
            QString());
  EXPECT_EQ(f.Shown(), (QStringList{QStringLiteral("ドレミfa"), QStringLiteral("0,5"),
                                    QStringLiteral("5:fa\r\ns"), QStringLiteral("4,0")}));
  EXPECT_EQ(f.doc.Text(), QStringLiteral("ドレミXol"));
}

TEST(ScriptBindings, SelectionWritesStayInsideTheText) {
  TScriptFixture f;
  f.doc.SetText(QStringLiteral("abcdef"));
  ASSERT_EQ(f.RunBody(QStringLiteral(
                "SelStart := 100; Alert(IntToStr(SelStart));"
                "SelStart := -4; Alert(IntToStr(SelStart));"
                "SelStart := 4; SelLength := -2; Alert(SelText);"
                "SelStart := 2; SelLength := 9223372036854775807; Alert(SelText);")),
            QString());
  EXPECT_EQ(f.Shown(), (QStringList{QStringLiteral("6"), QStringLiteral("0"), QStringLiteral("cd"),
                                    QStringLiteral("cdef")}));
}

TEST(ScriptBindings, InsertTextWrapsTheSelectionAndConvertedNotesReplaceIt) {
  TScriptFixture f;
  f.doc.SetText(QStringLiteral("o4drm sol\r\nend"));
  f.doc.SetSelection(0, 5);
  ASSERT_EQ(f.RunBody(QStringLiteral("insertText('[', ']'); SelText := ExchangeNoteType(SelText, Italy, America);")),
            QString());
  EXPECT_EQ(f.doc.Text(), QStringLiteral("[o4cde] sol\nend"));

  // Without a selection the caret ends between the two texts.
  TScriptFixture g;
  g.doc.SetText(QStringLiteral("ab"));
  g.doc.SetSelection(1, 1);
  ASSERT_EQ(g.RunBody(QStringLiteral("insertText('{' + Crlf, '}'); SelText := 'x';")), QString());
  EXPECT_EQ(g.doc.Text(), QStringLiteral("a{\nx}b"));
}

TEST(ScriptBindings, UpdateSuspendsTheDocumentUntilWrittenOrTheRunEnds) {
  TScriptFixture f;
  ASSERT_EQ(f.RunBody(QStringLiteral(
                "Alert(IntToStr(Update)); Update := 0; Alert(IntToStr(Update));"
                "Update := 5; Alert(IntToStr(Update)); Update := 0;")),
            QString());
  EXPECT_EQ(f.Shown(), (QStringList{QStringLiteral("-1"), QStringLiteral("0"), QStringLiteral("-1")}));
  EXPECT_FALSE(f.doc.UpdateLocked()) << "a completed run resumes updates";

  // A failed run must not leave the document frozen either.
  EXPECT_FALSE(f.RunBody(QStringLiteral("Update := 0; Error(99, 'x');")).isEmpty());
  EXPECT_FALSE(f.doc.UpdateLocked());
}

TEST(ScriptBindings, ReadOnlyNamesRefuseAssignment) {
  for (const char* name : {"Separator", "EditingFile", "Title", "Maxnote"}) {
    TScriptFixture f;
    const QString message = f.RunBody(QStringLiteral("%1 := %2;").arg(QString::fromUtf8(name),
                                                                      name[0] == 'M' ? "1" : "'x'"));
    EXPECT_TRUE(message.contains(QString::fromUtf8(name))) << name << " " << message.toStdString();
  }
}

TEST(ScriptBindings, SeparatorAndEditingFileReadTheProgramState) {
  TScriptFixture f;
  f.bindings.SetSeparatorSource([] { return QStringLiteral("／"); });
  f.doc.SetFileName(QStringLiteral("/home/user/曲/song.zmo"));
  ASSERT_EQ(f.RunBody(QStringLiteral("Alert(Separator + EditingFile);")), QString());
  EXPECT_EQ(f.Shown(), QStringList{QStringLiteral("／/home/user/曲/song.zmo")});

  TScriptFixture untitled;
  ASSERT_EQ(untitled.RunBody(QStringLiteral("Alert('[' + EditingFile + ']' + Separator);")), QString());
  EXPECT_EQ(untitled.Shown(), QStringList{QStringLiteral("[]|")});
}

TEST(ScriptBindings, PauseReturnsAtOnce) {
  TScriptFixture f;
  ASSERT_EQ(f.RunBody(QStringLiteral("Pause; Alert('after'); Pause;")), QString());
  EXPECT_EQ(f.Shown(), QStringList{QStringLiteral("after")});
}

TEST(ScriptBindings, AlertAndMessageBoxGoThroughThePrompt) {
  TScriptFixture f;
  f.prompt.messageAnswers = {pbOk, pbNo, pbRetry};
  ASSERT_EQ(f.RunBody(QStringLiteral(
                "Alert('注意' + Crlf + '二行目');"
                "Alert(IntToStr(MessageBox('続けますか', '確認', 4 + 32 + 256)));"
                "Alert(IntToStr(MessageBox('再試行', '', 5 + 16)));")),
            QString());
  ASSERT_EQ(f.prompt.asked.size(), 5u);
  EXPECT_EQ(f.prompt.asked[0].message.text, QStringLiteral("注意\r\n二行目"));
  EXPECT_EQ(f.prompt.asked[0].message.kind, TPromptKind::Information);
  EXPECT_EQ(f.prompt.asked[0].message.buttons, pbOk);
  const TMessageRequest& yesNo = f.prompt.asked[1].message;
  EXPECT_EQ(yesNo.caption, QStringLiteral("確認"));
  EXPECT_EQ(yesNo.buttons, pbYes | pbNo);
  EXPECT_EQ(yesNo.defaultButton, pbNo);
  EXPECT_EQ(yesNo.kind, TPromptKind::Confirmation);
  EXPECT_EQ(f.prompt.asked[2].message.text, QStringLiteral("7"));
  EXPECT_EQ(f.prompt.asked[3].message.buttons, pbRetry | pbCancel);
  EXPECT_EQ(f.prompt.asked[3].message.kind, TPromptKind::Error);
  EXPECT_EQ(f.prompt.asked[4].message.text, QStringLiteral("4"));
}

TEST(ScriptBindings, InputBoxAnswersTheTextOrTheDefault) {
  TScriptFixture f;
  f.prompt.inputAnswers = {TInputAnswer{true, QStringLiteral("入力")}, TInputAnswer{false, QStringLiteral("no")}};
  ASSERT_EQ(f.RunBody(QStringLiteral("Alert(InputBox('題', '名前', '既定') + InputBox('題', '名前', '既定'));")),
            QString());
  EXPECT_EQ(f.Shown(), QStringList{QStringLiteral("入力既定")});
  EXPECT_EQ(f.prompt.asked[0].input.prompt, QStringLiteral("名前"));
}

TEST(ScriptBindings, FormatDateTimeAndRandomReadTheClock) {
  TScriptFixture f;
  const QDateTime fixed(QDate(2019, 5, 1), QTime(13, 4, 5, 6), Qt::UTC);
  f.bindings.SetClock([fixed] { return fixed; });
  ASSERT_EQ(f.RunBody(QStringLiteral("Alert(FormatDateTime('gge年 yyyy/mm/dd hh:nn:ss.zzz ampm h'))"
                                     "; Alert(IntToStr(Random(1000)));")),
            QString());
  // Seed from 13:04:05.006 UTC: ((13*60+4)*60+5)*1000+6 = 47045006.
  const uint64_t seed = (47045006ull * 134775813ull + 1ull) & 0xFFFFFFFFull;
  EXPECT_EQ(f.Shown(), (QStringList{QStringLiteral("令和1年 2019/05/01 01:04:05.006 午後 13"),
                                    QString::number((1000ull * seed) >> 32)}));
}

TEST(ScriptBindings, RegisteredNamesAndPrototypesAreInPlace) {
  TScriptFixture f;
  EXPECT_EQ(f.engine.Define, std::vector<std::string>{"Orlenta"});
  ASSERT_EQ(f.engine.DeclarePrototype.size(), 16u);
  EXPECT_EQ(f.engine.DeclarePrototype[3], "procedure Alert(Prompt:String); index 3;");
  EXPECT_EQ(f.engine.DeclarePrototype[4], "function CharToNote(Note:String): Integer; index 0;");
  EXPECT_EQ(f.engine.DeclarePrototype[15],
            "function ExchangeNoteType(S:String;PrevType,ExchangeType:Integer):String; index 11;");
  struct Obj {
    const char* name;
    int index;
    bool readOnly;
  };
  for (const Obj& o : {Obj{"Separator", 0, true}, Obj{"EditingFile", 1, true}, Obj{"SelText", 2, false},
                       Obj{"SelStart", 3, false}, Obj{"SelLength", 4, false}, Obj{"NoteType", 5, false},
                       Obj{"Update", 6, false}}) {
    const TPPAValue* v = f.engine.FindValue(o.name);
    ASSERT_NE(v, nullptr) << o.name;
    EXPECT_TRUE(v->HostObject) << o.name;
    EXPECT_EQ(v->Index, o.index) << o.name;
    EXPECT_EQ(v->ReadOnly, o.readOnly) << o.name;
  }
  EXPECT_EQ(f.engine.FindValue("Update")->IntValue, -1);
  ASSERT_NE(f.engine.FindValue("Appdir"), nullptr);
  EXPECT_TRUE(f.engine.FindValue("Appdir")->ReadOnly);
}

TEST(ScriptBindings, ErrorMessagesForCodesNoRoutineProduces) {
  TScriptFixture f;
  EXPECT_EQ(Cp932::FromBytes(f.bindings.ErrorMessage(12)), QStringLiteral("エラーコード:12(未定義のエラー)"));
  EXPECT_EQ(Cp932::FromBytes(f.bindings.ErrorMessage(0)), QStringLiteral("エラーコード:0(ユーザー定義エラー)\r\n"));
}

TEST(ScriptBindings, ASecondRunCannotReplaceTheRunningScript) {
  TScriptFixture f;
  QString inner;
  // The inner attempt starts from a dialog shown while the outer run is active.
  struct ReentrantPrompt : TScriptedPrompt {
    TScriptFixture* fixture = nullptr;
    QString* inner = nullptr;
    TPromptButton Message(const TMessageRequest& r) override {
      *inner = fixture->Run(QStringLiteral("begin Alert('inner'); end."));
      return TScriptedPrompt::Message(r);
    }
  } reentrant;
  reentrant.fixture = &f;
  reentrant.inner = &inner;
  ASSERT_EQ(f.RunBody(QStringLiteral("Alert('outer'); Alert(Title);")), QString());
  EXPECT_EQ(inner, QStringLiteral("スクリプトは既に実行中です"));
  EXPECT_EQ(reentrant.MessageTexts(), (QStringList{QStringLiteral("outer"), QStringLiteral("Orlenta")}));
  std::string source;
  for (const std::string& line : f.engine.Source) source += line;
  EXPECT_NE(source.find("outer"), std::string::npos) << "the running script was replaced";
}

// ---------------------------------------------------------------------------
// The routine table and the engine agree

// One call of each routine with the arguments |args|, and what it shows: a
// value no other routine gives for those arguments, so a row whose Index
// led to another row's handler would show.
struct RoutineCase {
  const char* name;
  const char* args;     // the argument list of a good call
  const char* script;   // the statements run for it (UTF-8)
  const char* shown;    // what they show, or the message that ends the run
  bool endsRun;
};

const RoutineCase kRoutineCases[] = {
    {"insertText", "'<', '>'", "insertText('<', '>'); SelStart := 0; SelLength := 3; Alert(SelText);", "<>a", false},
    {"Error", "21, 'mine'", "Error(21, 'mine');", "エラーコード:21(ユーザー定義エラー)\r\nmine", true},
    {"ResetRelativeNote", "4", "ResetRelativeNote(4); Alert(NoteToCharRelative(72));", "<d", false},
    {"Alert", "'hello'", "Alert('hello');", "hello", false},
    {"CharToNote", "'o4d'", "Alert(IntToStr(CharToNote('o4d')));", "48", false},
    {"NoteToChar", "60", "Alert(NoteToChar(60));", "o5d", false},
    {"NoteToCharOctave", "4, 61", "Alert(NoteToCharOctave(4, 61));", "o4d+", false},
    {"NoteToCharRelative", "72", "ResetRelativeNote(3); Alert(NoteToCharRelative(72));", "<<d", false},
    {"NoteFlatSharp", "61", "Alert(IntToStr(NoteFlatSharp(61)));", "-1", false},
    {"Random", "1000", "Alert(IntToStr(Random(1000)));", nullptr, false},  // from the fixed clock, below
    {"Inc", "41", "Alert(IntToStr(Inc(41)));", "42", false},
    {"Dec", "41", "Alert(IntToStr(Dec(41)));", "40", false},
    {"IncParam", "40, 3", "Alert(IntToStr(IncParam(40, 3)));", "43", false},
    {"Replace", "'aXa', 'X', '-', 1", "Alert(Replace('aXa', 'X', '-', 1));", "a-a", false},
    {"FormatDateTime", "'yyyy'", "Alert(FormatDateTime('yyyy'));", "2019", false},
    {"ExchangeNoteType", "'drm', 0, 1", "Alert(ExchangeNoteType('drm', 0, 1));", "cde", false},
};

const RoutineCase* CaseFor(const std::string& upperName) {
  for (const RoutineCase& c : kRoutineCases)
    if (QString::fromLatin1(c.name).toUpper().toStdString() == upperName) return &c;
  return nullptr;
}

// A statement that calls |r| with the argument text |args| (nullptr: no
// argument list at all), in a program of its own.
std::string CallProgram(const TPPARoutine& r, const char* args) {
  const std::string call = r.Name + (args ? "(" + std::string(args) + ")" : std::string());
  if (!r.IsFunction) return "begin\r\n" + call + ";\r\nend.\r\n";
  const char* type = r.ResultType == ptString ? "String" : "Integer";
  return std::string("var r: ") + type + ";\r\nbegin\r\nr := " + call + ";\r\nend.\r\n";
}

// The message a program ends with on an engine that knows only |prototype|
// and whose host handles no routine: what the prototype alone refuses.
std::string PrototypeOnlyMessage(const std::string& prototype, const std::string& program) {
  TDiviZivova bare;
  bare.DeclarePrototype = {prototype};
  bare.SetSourceText(program);
  try {
    bare.Execute();
  } catch (const EVADError& e) {
    return e.what();
  }
  return {};
}

std::string BindingsMessage(const std::string& program) {
  TScriptFixture f;
  try {
    f.bindings.Run(program);
  } catch (const EVADError& e) {
    return e.what();
  }
  return {};
}

// The argument list |good| with its last argument repeated, or without it.
std::string OneMore(const std::string& good) { return good + ", " + good.substr(good.rfind(',') + 1); }
std::string OneFewer(const std::string& good) {
  const size_t comma = good.rfind(',');
  return comma == std::string::npos ? std::string() : good.substr(0, comma);
}

// |good| with its first argument of parameter type |type| replaced by a
// value the engine cannot read as that type.
std::string WrongType(const TPPARoutine& r, const std::string& good) {
  std::vector<std::string> args;
  size_t start = 0;
  // The good lists hold no comma inside a string.
  for (size_t comma; (comma = good.find(',', start)) != std::string::npos; start = comma + 1)
    args.push_back(good.substr(start, comma - start));
  args.push_back(good.substr(start));
  const uint8_t type = r.Params.front().second.Type;
  args.front() = type == ptString ? "1" : "1 + 'a'";
  std::string list;
  for (const std::string& a : args) list += (list.empty() ? "" : ",") + a;
  return list;
}

TEST(ScriptBindings, EveryRoutineRowIsRegisteredAndCalledByItsNameReachesItsOwnHandler) {
  TScriptFixture registered;
  ASSERT_EQ(registered.RunBody(QStringLiteral("Alert('registered');")), QString());
  const QDateTime fixed(QDate(2019, 5, 1), QTime(13, 4, 5, 6), Qt::UTC);
  // Seed from 13:04:05.006 UTC: ((13*60+4)*60+5)*1000+6 = 47045006.
  const uint64_t seed = (47045006ull * 134775813ull + 1ull) & 0xFFFFFFFFull;
  const QString random = QString::number((1000ull * seed) >> 32);

  std::vector<std::string> covered;
  for (const std::string& line : registered.engine.DeclarePrototype) {
    const TPPARoutine row = TDiviZivova::ParsePrototype(line);
    // The engine holds the row's routine as the row declares it.
    const TPPARoutine* held =
        row.IsFunction ? registered.engine.FindFunction(row.Name) : registered.engine.FindProcedure(row.Name);
    ASSERT_NE(held, nullptr) << line;
    EXPECT_EQ(held->Index, row.Index) << line;
    EXPECT_EQ(held->ResultType, row.ResultType) << line;
    ASSERT_EQ(held->Params.size(), row.Params.size()) << line;
    for (size_t i = 0; i < row.Params.size(); ++i) EXPECT_EQ(held->Params[i].second.Type, row.Params[i].second.Type);

    const RoutineCase* c = CaseFor(row.Name);
    ASSERT_NE(c, nullptr) << "no case calls " << line;
    covered.push_back(row.Name);
    TScriptFixture f;
    f.doc.SetText(QStringLiteral("a"));
    f.bindings.SetClock([fixed] { return fixed; });
    const QString message = f.RunBody(QString::fromUtf8(c->script));
    const QString expected = c->shown ? QString::fromUtf8(c->shown) : random;
    if (c->endsRun) {
      EXPECT_EQ(message, expected) << c->script;
    } else {
      EXPECT_EQ(message, QString()) << c->script;
      EXPECT_EQ(f.Shown(), QStringList{expected}) << c->script;
    }
  }
  EXPECT_EQ(covered.size(), std::size(kRoutineCases)) << "a case names no routine";
}

TEST(ScriptBindings, WrongArgumentsGiveTheMessagesThePrototypeAloneGives) {
  // Today's texts for three of them, as users see them.
  EXPECT_EQ(BindingsMessage("begin\r\ninsertText('a');\r\nend.\r\n"), VADFormat(VADMsg::kSyntaxError, ""));
  EXPECT_EQ(BindingsMessage("begin\r\ninsertText(1, 'b');\r\nend.\r\n"), VADFormat(VADMsg::kSyntaxError, "1"));
  EXPECT_EQ(BindingsMessage("var s: String;\r\nbegin\r\ns := Replace('a', 'b', 'c', 1, 2);\r\nend.\r\n"),
            VADFormat(VADMsg::kSyntaxError, ","));

  TScriptFixture f;
  for (const std::string& line : f.engine.DeclarePrototype) {
    const TPPARoutine r = TDiviZivova::ParsePrototype(line);
    const RoutineCase* c = CaseFor(r.Name);
    ASSERT_NE(c, nullptr) << line;
    ASSERT_FALSE(r.Params.empty()) << line;
    const std::string good = c->args;
    struct Variant {
      const char* what;
      std::string program;
      bool handlerRunsFirst;  // the extra argument is found after the call
    };
    const Variant variants[] = {
        {"no argument list", CallProgram(r, nullptr), false},
        {"one argument too few", CallProgram(r, OneFewer(good).c_str()), false},
        {"one argument too many", CallProgram(r, OneMore(good).c_str()), true},
        {"an argument of the wrong type", CallProgram(r, WrongType(r, good).c_str()), false},
    };
    // What the good call alone ends with (Error and an unset relative
    // octave end the run from the handler).
    const std::string goodEnd = BindingsMessage(CallProgram(r, c->args));
    for (const Variant& v : variants) {
      const std::string message = BindingsMessage(v.program);
      const std::string refused = PrototypeOnlyMessage(line, v.program);
      ASSERT_FALSE(refused.empty()) << v.what << ": " << v.program;
      // A handler that ends the run itself does so before the extra argument
      // is reached.
      EXPECT_EQ(message, v.handlerRunsFirst && !goodEnd.empty() ? goodEnd : refused) << v.what << ": " << v.program;
    }
  }
}

}  // namespace
