// Texts the bindings build for scripts obey the engine's string limit: a
// text that would be longer ends the run with the engine's message, and is
// refused before it is built, so a runaway script cannot eat the memory.

#include "ScriptFixture.h"
#include "vad/VADMessages.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <sys/resource.h>

namespace {

const QString kTooLong = Cp932::FromBytes(VADMsg::kStringTooLong);

long PeakRssKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

TEST(ScriptStringLimit, ReplaceLoopEndsWithTheMessageBeforeEatingMemory) {
  // Each pass squares the length: 2, 4, 16, 256, 65536, then 4 GiB, which
  // is past the limit and must be refused before it is built.
  TScriptFixture f;
  const long before = PeakRssKiB();
  EXPECT_EQ(f.Run(QStringLiteral("var s: String;\nbegin\n  s := 'xx';\n"
                                 "  while True do s := Replace(s, 'x', s, -1);\nend.")),
            kTooLong);
  const long grownKiB = PeakRssKiB() - before;
  EXPECT_LT(grownKiB, 64 * 1024) << "peak memory grew by " << grownKiB << " KiB";
}

struct LimitCase {
  int repeat;          // s holds `repeat` copies of `piece`
  const char* piece;
  int document;        // the document holds this many "a" before the run
  const char* body;    // statements run after s is built
  const char* shown;   // what the last Alert showed, or nullptr when the run must end too long
};

TEST(ScriptStringLimit, EveryTextTheBindingsBuildStopsAtTheLimit) {
  // With a limit of 1000 bytes; FormatDateTime's "c" gives the 19 bytes
  // «2019/05/01 13:04:05» at the fixed clock.
  const LimitCase cases[] = {
      {500, "x", 0, "Alert(IntToStr(Length(Replace(s, 'x', 'xx', 1))));", "1000"},
      {501, "x", 0, "Alert(IntToStr(Length(Replace(s, 'x', 'xx', 1))));", nullptr},
      {400, "x", 0, "Alert(IntToStr(Length(Replace(s, 'x', s + s, 0))));", nullptr},
      {52, "c", 0, "Alert(IntToStr(Length(FormatDateTime(s))));", "988"},
      {53, "c", 0, "Alert(IntToStr(Length(FormatDateTime(s))));", nullptr},
      {500, "b", 0, "Alert(IntToStr(Length(ExchangeNoteType(s, Dotch, Italy))));", "1000"},
      {501, "b", 0, "Alert(IntToStr(Length(ExchangeNoteType(s, Dotch, Italy))));", nullptr},
      {0, "", 1000, "SelLength := 5000; Alert(IntToStr(Length(SelText)));", "1000"},
      {0, "", 1001, "SelLength := 5000; Alert(IntToStr(Length(SelText)));", nullptr},
      {0, "", 990, "SelLength := 11; SelText := 'bbbbbbbbbbb'; Alert('ok');", "ok"},
      {11, "b", 990, "SelText := s;", nullptr},
      {0, "", 994, "insertText('abc', 'def'); Alert('ok');", "ok"},
      {0, "", 995, "insertText('abc', 'def');", nullptr},
  };
  const QDateTime fixed(QDate(2019, 5, 1), QTime(13, 4, 5, 6));
  for (const LimitCase& c : cases) {
    TScriptFixture f;
    f.engine.MaxStringLength = 1000;
    f.bindings.SetClock([fixed] { return fixed; });
    const QString text(c.document, u'a');
    f.doc.SetText(text);
    const QString script = QStringLiteral("var s: String; i: Integer;\nbegin\n  s := '';\n"
                                          "  for i := 1 to %1 do s := s + '%2';\n  %3\nend.")
                               .arg(c.repeat)
                               .arg(QString::fromUtf8(c.piece), QString::fromUtf8(c.body));
    const QString outcome = f.Run(script);
    if (c.shown) {
      EXPECT_EQ(outcome, QString()) << c.body;
      EXPECT_EQ(f.Shown().value(0), QString::fromUtf8(c.shown)) << c.body;
    } else {
      EXPECT_EQ(outcome, kTooLong) << c.body;
      EXPECT_EQ(f.doc.Text(), text) << c.body;  // a refused change leaves the document alone
    }
  }
}

TEST(ScriptStringLimit, SelectedLineBreaksCountAsTheyAreHandedToTheScript) {
  // 334 lines of "a": 667 characters in the document, 1000 bytes with CR LF;
  // one more line break makes 1002.
  TScriptFixture f;
  f.engine.MaxStringLength = 1000;
  f.doc.SetText(QStringLiteral("a\n").repeated(333) + QStringLiteral("a"));
  EXPECT_EQ(f.RunBody(QStringLiteral("SelLength := 5000; Alert(IntToStr(Length(SelText)));")), QString());
  EXPECT_EQ(f.Shown(), QStringList{QStringLiteral("1000")});
  f.doc.SetText(QStringLiteral("a\n").repeated(334));
  EXPECT_EQ(f.RunBody(QStringLiteral("SelLength := 5000; Alert(IntToStr(Length(SelText)));")), kTooLong);
}

TEST(ScriptStringLimit, LongTextsConvertNotesAcrossPieces) {
  // Long texts are converted a piece at a time; a note name, a letter and
  // its "+", or a double-byte character never falls apart at a cut.
  const std::string a(size_t(1) << 20, 'c');
  const std::string texts[] = {
      a.substr(1) + "a+" + a + "a+",
      a.substr(2) + "a+a+" + a.substr(1) + "\x83\x41" "a+b",
      a + a + "a",
      "a+",
      "",
  };
  for (const std::string& text : texts) {
    TScriptFixture f;
    f.doc.SetText(Cp932::FromBytes(text));
    ASSERT_EQ(f.RunBody(QStringLiteral("SelLength := 9999999; SelText := ExchangeNoteType(SelText, America, Dotch);")),
              QString());
    const auto whole = Music::TNoteConverter::ExchangeNoteType(text, 1, 2);
    ASSERT_TRUE(whole.Ok());
    EXPECT_EQ(Cp932::ToBytes(f.doc.Text()), whole.Value) << text.size();
  }
}

}  // namespace
