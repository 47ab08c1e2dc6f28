// The escapes of one-line texts: each flag, their order, and round trips.

#include "common/Escape.h"

#include <gtest/gtest.h>

namespace {

const QString kNul(QChar(u'\0'));

TEST(CommonEscape, EachFlagAndTheOrder) {
  struct Case {
    QString text;
    int flags;
    QString escaped;
  } cases[] = {
      {QStringLiteral("[c e g]"), efBrackets, QStringLiteral("&scl;c e g&scg;")},
      {QStringLiteral("*TEXT\"a\""), efQuote, QStringLiteral("*TEXT&quot;a&quot;")},
      {QStringLiteral("a&b<c>\"d\""), efMarkup, QStringLiteral("a&amp;b&lt;c&gt;&quot;d&quot;")},
      {QStringLiteral("a\r\nb\tc") + kNul, efControl, QStringLiteral("a\\nb\\tc\\l")},
      {QStringLiteral("a\nb"), efControl, QStringLiteral("a\nb")},  // only CR LF is a line break here
      // "&" is escaped first, so the "&" of "&scl;" and "&quot;" stays as it is.
      {QStringLiteral("&[\""), efMarkup | efBrackets | efQuote,
       QStringLiteral("&amp;&scl;&quot;")},
      {QStringLiteral("[\"]"), efBrackets | efQuote, QStringLiteral("&scl;&quot;&scg;")},
      {QStringLiteral("plain"), 0, QStringLiteral("plain")},
      {QStringLiteral("&scl;"), efBrackets, QStringLiteral("&scl;")},
  };
  for (const Case& c : cases) EXPECT_EQ(EscapeText(c.text, c.flags), c.escaped) << c.text.toStdString();
}

TEST(CommonEscape, Unescape) {
  struct Case {
    QString text;
    int flags;
    QString plain;
  } cases[] = {
      {QStringLiteral("&scl;C&scg;&scl;"), efBrackets, QStringLiteral("[C][")},
      {QStringLiteral("&quot;&amp;"), efQuote, QStringLiteral("\"&amp;")},
      {QStringLiteral("&lt;&gt;&quot;&amp;"), efMarkup, QStringLiteral("<>\"&")},
      // "&amp;" resolves last, so an escaped "&lt;" stays "&lt;".
      {QStringLiteral("&amp;lt;"), efMarkup, QStringLiteral("&lt;")},
      {QStringLiteral("x\\ny\\t\\l"), efControl, QStringLiteral("x\r\ny\t") + kNul},
      {QStringLiteral("\\n\\n"), efControl, QStringLiteral("\r\n\r\n")},
      {QStringLiteral("&scl;"), efMarkup, QStringLiteral("&scl;")},
  };
  for (const Case& c : cases) EXPECT_EQ(UnescapeText(c.text, c.flags), c.plain) << c.text.toStdString();
}

TEST(CommonEscape, RoundTrips) {
  const QString texts[] = {
      QStringLiteral("*TEXT\"[曲] <a & b>\"\r\n\tend") + kNul,
      QStringLiteral("&amp; &scl; &quot;"),  // texts that already look escaped
      QStringLiteral("あ\"い\"う"),
      QString(),
  };
  for (int flags : {int(efBrackets), int(efQuote), int(efMarkup), efBrackets | efQuote, efMarkup | efBrackets,
                    efMarkup | efBrackets | efQuote, efMarkup | efControl}) {
    for (const QString& text : texts) {
      // Text that already holds escape-looking words only survives when "&"
      // itself is escaped.
      if (!(flags & efMarkup) && text.contains(u'&')) continue;
      EXPECT_EQ(UnescapeText(EscapeText(text, flags), flags), text) << flags << " " << text.toStdString();
    }
  }
}

// What a question shows of a long text: its beginning and "…", never half
// of a character outside the basic plane.
TEST(CommonEscape, ShortenedForDisplay) {
  const struct {
    const char16_t* text;
    int maxChars;
    const char16_t* shown;
  } cases[] = {
      {u"abc", 3, u"abc"},
      {u"abcd", 3, u"abc…"},
      {u"", 3, u""},
      {u"ab\U0001D11Ecd", 3, u"ab…"},  // a pair that would be cut is left out
      {u"a\U0001D11Ecd", 3, u"a\U0001D11E…"},
      {u"abc", 0, u"abc"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ShortenForDisplay(QString::fromUtf16(c.text), c.maxChars), QString::fromUtf16(c.shown))
        << QString::fromUtf16(c.text).toStdString() << " " << c.maxChars;
}

}  // namespace
