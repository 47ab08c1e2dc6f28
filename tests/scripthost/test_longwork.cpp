// Bindings that work through a long text take time in proportion to it and
// answer the stop request while they work: FormatDateTime once took
// minutes for a format of a quarter of a million letters, and nothing could
// stop it meanwhile.

#include "HangGuard.h"
#include "ScriptFixture.h"
#include "vad/VADMessages.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <chrono>

namespace {

const QString kStopped = Cp932::FromBytes(VADMsg::kStopped);
// Wednesday 1 May 2019 13:04:05.006, the first day of the Reiwa era.
const QDateTime kFixed(QDate(2019, 5, 1), QTime(13, 4, 5, 6));

// |text| as a script string literal.
QString Literal(QString text) { return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }

TEST(ScriptLongWork, LongFormatsAreWrittenInLinearTime) {
  // Each piece is repeated until the format holds at least 256 Ki
  // characters; every repetition must give the piece's own text.
  const struct {
    const char* piece;
    const char* text;
  } cases[] = {
      {"c", "2019/05/01 13:04:05"},
      {"x", "x"},
      {"yyyy/mm/dd ", "2019/05/01 "},
      {"h:nn am/pm ", "1:04 pm "},
      {"ddd ", "水 "},
      {"gg e ", "令和 1 "},
      {"tt|", "13:04:05|"},
      {"'yy'", "yy"},
      {"ドレミ", "ドレミ"},
  };
  THangGuard guard(std::chrono::seconds(60), "FormatDateTime with long formats");
  for (const auto& c : cases) {
    const QString piece = QString::fromUtf8(c.piece);
    int doublings = 0;
    while ((piece.size() << doublings) < 262144) ++doublings;
    TScriptFixture f;
    f.bindings.SetClock([] { return kFixed; });
    const QString script = QStringLiteral("var s: String; i: Integer;\nbegin\n  s := %1;\n"
                                          "  for i := 1 to %2 do s := s + s;\n  SelText := FormatDateTime(s);\nend.")
                               .arg(Literal(piece))
                               .arg(doublings);
    ASSERT_EQ(f.Run(script), QString()) << c.piece;
    EXPECT_TRUE(f.doc.Text() == QString::fromUtf8(c.text).repeated(qsizetype(1) << doublings)) << c.piece;
  }
}

TEST(ScriptLongWork, ReplaceWithALongAlmostRepeatedPatternTakesLinearTime) {
  // Four megabytes of "a" and a pattern of two megabytes of "a" and a "b".
  THangGuard guard(std::chrono::seconds(60), "Replace with a long pattern");
  TScriptFixture f;
  ASSERT_EQ(f.Run(QStringLiteral(
                "var s, p, r: String; i: Integer;\nbegin\n"
                "  s := 'a'; for i := 1 to 22 do s := s + s; p := Copy(s, 1, 2097152) + 'b';\n"
                "  Alert(IntToStr(Length(Replace(s, p, 'X', -1))));\n"
                "  r := Replace(s + 'b' + s + 'b', p, 'X', -1);\n"
                "  Alert(IntToStr(Length(r)) + ' ' + IntToStr(Pos('X', r)) + ' ' + Copy(r, 2097152, 3));\nend.")),
            QString());
  EXPECT_EQ(f.Shown(), (QStringList{QStringLiteral("4194304"), QStringLiteral("4194306 2097153 aXa")}));
}

// Bindings whose message processing asks for the stop once the script has
// reached Pause, which comes right before the call under test.
class TStoppingBindings : public TScriptBindings {
 public:
  using TScriptBindings::TScriptBindings;
  int stopsAsked = 0;

  void PauseProc() override {
    armed_ = true;
    TScriptBindings::PauseProc();
  }
  void ProcessMessages() override {
    if (!armed_) return;
    ++stopsAsked;
    Engine().Stop();
  }

 private:
  bool armed_ = false;
};

TEST(ScriptLongWork, BindingsStopWhileTheyWorkThroughALongText) {
  // s: 4 MiB of "a", x: of "x", c: 256 Ki "c" (a format giving 5 MB), q: a
  // quoted text of 512 KiB; the document holds 4 Mi characters for the
  // selection read.  A binding that did not look at the stop request would
  // finish, and the next statement would change the document or show 'never'.
  const struct {
    const char* call;
    bool bigDocument;
  } cases[] = {
      {"SelText := FormatDateTime(c)", false},
      {"SelText := FormatDateTime(q)", false},
      {"SelText := Replace(s, 'b', 'c', -1)", false},
      {"SelText := Replace(s, Copy(s, 1, 2097152) + 'b', 'c', -1)", false},
      {"i := CharToNote(x); SelText := 'changed'", false},
      {"SelText := ExchangeNoteType(s, America, Dotch)", false},
      {"SelText := s", false},
      {"insertText(s, '')", false},
      {"s := SelText; Alert('never')", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    TScriptedPrompt prompt;
    TDiviZivova engine;
    Music::TNoteConverter notes;
    TScriptTextBuffer doc(c.bigDocument ? QString(qsizetype(1) << 22, u'a') : QStringLiteral("abc"));
    const QString before = doc.Text();
    TStoppingBindings bindings(engine, notes);
    bindings.SetDocument(&doc);
    bindings.SetClock([] { return kFixed; });
    const QString script = QStringLiteral(
                               "var s, x, c, q: String; i: Integer;\nbegin\n"
                               "  s := 'a'; x := 'x'; c := 'c';\n"
                               "  for i := 1 to 22 do begin s := s + s; x := x + x end;\n"
                               "  for i := 1 to 18 do c := c + c;\n"
                               "  q := '''' + Copy(s, 1, 524288) + '''';\n"
                               "  SelLength := 99999999;\n  Pause;\n  %1;\nend.")
                               .arg(QString::fromUtf8(c.call));
    QString outcome;
    try {
      bindings.Run(Cp932::ToBytes(script));
    } catch (const EVADError& e) {
      outcome = Cp932::FromBytes(e.what());
    }
    EXPECT_EQ(outcome, kStopped);
    EXPECT_EQ(bindings.stopsAsked, 1);
    EXPECT_TRUE(doc.Text() == before);
    EXPECT_TRUE(prompt.MessageTexts().isEmpty());
  }
}

}  // namespace
