// The command texts of the special-syntax palette and the macro scan, on
// their own: the marquee's edges and the scan's rules.
#include "common/Codec.h"
#include "palettes/CommandText.h"
#include "palettes/MacroScan.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

QStringList Lines(const QString& text) {
  QStringList lines = text.split(QStringLiteral("\r\n"));
  EXPECT_TRUE(lines.last().isEmpty()) << "every line ends in CR LF";
  lines.removeLast();
  return lines;
}

TEST(CommandText, PlainCommandsAreStarredWithTheContentQuoted) {
  EXPECT_EQ(CommandText("HEAD", "題名", "_8", wkNone), QStringLiteral("*HEAD\"題名\""));
  EXPECT_EQ(CommandText("HEAD", "", "", wkNone), QStringLiteral("*HEAD\"\""));
  // The wipe and the suffix belong to TEXT and MARK only.
  EXPECT_EQ(CommandText("FONT", "Arial,1", "_8", wkMarqueeLeft), QStringLiteral("*FONT\"Arial,1\""));
  EXPECT_EQ(CommandText("TEXT", "さくら", "_8", wkNone), QStringLiteral("*TEXT\"さくら\"_8"));
  EXPECT_EQ(CommandText("MARK", "A", "", wkNone), QStringLiteral("*MARK\"A\""));
}

TEST(CommandText, MarqueeToTheRightCountsCodePage932Bytes) {
  const QStringList abc = Lines(CommandText("TEXT", "abc", "", wkMarqueeRight));
  ASSERT_EQ(abc.size(), 124);
  EXPECT_EQ(abc.first(), QStringLiteral("*TEXT\" abc\""));
  EXPECT_EQ(abc.last(), QStringLiteral("*TEXT\"") + QString(124, u' ') + QStringLiteral("abc\""));
  EXPECT_EQ(Lines(CommandText("MARK", "x", "_4", wkMarqueeRight)).first(), QStringLiteral("*MARK\" x\"_4"));
  const struct {
    QString content;
    int lines;
  } cases[] = {
      {QString(126, u'a'), 1},  {QString(127, u'a'), 0}, {QString(300, u'a'), 0},
      {QString(63, u'あ'), 1},  // 126 bytes
      {QString(64, u'あ'), 0},  // 128 bytes, though 64 characters
      {QString(), 127},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content.size());
    const QString text = CommandText("TEXT", c.content, "", wkMarqueeRight);
    if (c.lines == 0)
      EXPECT_TRUE(text.isEmpty());
    else
      EXPECT_EQ(Lines(text).size(), c.lines);
  }
}

TEST(CommandText, MarqueeToTheLeftStepsWholeCharacters) {
  EXPECT_EQ(Lines(CommandText("TEXT", "あいう", "_8", wkMarqueeLeft)),
            (QStringList{"*TEXT\"あいう\"_8", "*TEXT\"いう\"_8", "*TEXT\"う\"_8"}));
  EXPECT_EQ(Lines(CommandText("MARK", "aあb", "", wkMarqueeLeft)),
            (QStringList{"*MARK\"aあb\"", "*MARK\"あb\"", "*MARK\"b\""}));
  // A character outside the basic plane is one step too.
  const QString face = QString::fromUcs4(U"x😀");
  EXPECT_EQ(Lines(CommandText("TEXT", face, "", wkMarqueeLeft)).size(), 2);
  EXPECT_TRUE(CommandText("TEXT", "", "_8", wkMarqueeLeft).isEmpty());
}

TEST(CommandText, MarqueeToTheLeftCutsTheRestAtWholeCharactersWithin999Bytes) {
  // 1 + 1200 bytes: the first line holds 999 of them exactly.
  const QString odd = QStringLiteral("a") + QString(600, u'あ');
  const QStringList oddLines = Lines(CommandText("TEXT", odd, "", wkMarqueeLeft));
  ASSERT_EQ(oddLines.size(), 601);
  EXPECT_EQ(oddLines[0], QStringLiteral("*TEXT\"a") + QString(499, u'あ') + u'"');
  // 1200 bytes of double-byte characters: 999 would split one, so 998.
  const QStringList even = Lines(CommandText("TEXT", QString(600, u'あ'), "", wkMarqueeLeft));
  ASSERT_EQ(even.size(), 600);
  EXPECT_EQ(even[0], QStringLiteral("*TEXT\"") + QString(499, u'あ') + u'"');
  EXPECT_EQ(Cp932::EncodedSize(even[0]), 7 + 998);
  EXPECT_EQ(even[599], QStringLiteral("*TEXT\"あ\""));
}

QStringList Scan(const QString& text) {
  TMacroScan scan(text);
  scan.ScanAll();
  EXPECT_TRUE(scan.Done());
  return scan.Definitions();
}

TEST(MacroScan, FindsDefinitionsAsTheLanguageMarksThem) {
  const struct {
    const char* text;
    QStringList found;
  } cases[] = {
      {"${a}", {}},
      {"$a{x}$b{y}", {"$a{x}"}},
      {"$a{x} $b{y}", {"$a{x}", "$b{y}"}},
      {"$a{x}\n$b{y}", {"$a{x}", "$b{y}"}},
      {"$abc", {}},
      {"$a{x} $b{y", {"$a{x}"}},
      {"cde ${a} $m{\ncd ${a}e\n} fg", {"$m{\ncd ${a}"}},
      {"$}", {"$}"}},
      {"${", {}},
      {"$", {}},
      {"", {}},
      {"$$a{x}", {"$$a{x}"}},
      {"${a}${b} $c{d}", {"$c{d}"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Scan(QString::fromUtf8(c.text)), c.found);
  }
  EXPECT_EQ(MacroName(QStringLiteral("$melody{cde}")), QStringLiteral("melody"));
  EXPECT_EQ(MacroName(QStringLiteral("${a}")), QString());
  EXPECT_EQ(MacroName(QStringLiteral("$abc}")), QString());
}

TEST(MacroScan, PiecesFindWhatOneRunFinds) {
  QRandomGenerator random(12);
  const char16_t alphabet[] = u"$${}} ab\n";
  for (int round = 0; round < 200; ++round) {
    QString text;
    const int length = int(random.bounded(200));
    for (int i = 0; i < length; ++i) text += QChar(alphabet[random.bounded(9)]);
    const QStringList whole = Scan(text);
    TMacroScan pieces(text);
    const qsizetype piece = 1 + random.bounded(7);
    int steps = 0;
    while (pieces.ScanTo(pieces.Position() + piece)) ASSERT_LT(++steps, 1000);
    EXPECT_EQ(pieces.Definitions(), whole) << text.toStdString();
  }
}

}  // namespace
