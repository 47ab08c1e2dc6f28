// The help search: Japanese terms found inside words, one form for
// full-width and half-width letters, line breaks of the page source, the
// order of the hits, the ranges marked on a shown page, and the table of
// contents read from the contents page.
#include "platform/HelpIndex.h"

#include <gtest/gtest.h>

namespace {

QString Html(const char* title, const char* body) {
  return QStringLiteral("<html><head><title>%1</title><style>p{color:red}</style></head><body>%2</body></html>")
      .arg(QString::fromUtf8(title), QString::fromUtf8(body));
}

QStringList Urls(const QList<THelpIndex::Hit>& hits) {
  QStringList urls;
  for (const auto& h : hits) urls.append(h.url);
  return urls;
}

THelpIndex SmallHelp() {
  THelpIndex index;
  index.AddPage(QStringLiteral("a.html"),
                Html("鍵盤モード", "<p>文字キーが鍵盤になります。Shift を押しながら弾くと音名をそう入します。</p>"));
  index.AddPage(QStringLiteral("b.html"),
                Html("MIDIキーボード", "<p>MIDI キーボードの鍵\n盤を弾くと、音が鳴ります。鍵盤モードでは書き込みます。</p>"));
  index.AddPage(QStringLiteral("c.html"), Html("検索", "<p>Ctrl+F で文字列を探します。&lt;置換&gt; は Ctrl+H。</p>"));
  return index;
}

}  // namespace

TEST(HelpIndex, FindsJapaneseTermsInsideTheTextOfEveryPageHoldingThem) {
  const THelpIndex index = SmallHelp();
  struct Case {
    const char* query;
    QStringList urls;  // in the expected order
  } cases[] = {
      // Inside words, no blanks: the title holder first, then by count.
      {"鍵盤", {QStringLiteral("a.html"), QStringLiteral("b.html")}},
      // A line break of the source inside a word is no gap.
      {"鍵盤を弾く", {QStringLiteral("b.html")}},
      // Every term must be there; full-width blank between terms.
      {"鍵盤\u3000Shift", {QStringLiteral("a.html")}},
      {"鍵盤 検索", {}},
      // Letter case and full-width letters are one form.
      {"ｍｉｄｉ", {QStringLiteral("b.html")}},
      {"ctrl+h", {QStringLiteral("c.html")}},
      // Entities are read as the characters they stand for.
      {"<置換>", {QStringLiteral("c.html")}},
      // What is not shown is not found: tags, the style sheet, the head.
      {"color", {}},
      {"html", {}},
      {"", {}},
      {"   ", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Urls(index.Search(QString::fromUtf8(c.query))), c.urls) << c.query;
}

TEST(HelpIndex, HitsQuoteThePageAsWrittenAroundTheirFirstOccurrence) {
  const QList<THelpIndex::Hit> hits = SmallHelp().Search(QStringLiteral("midi"));
  ASSERT_EQ(hits.size(), 1);
  EXPECT_EQ(hits[0].title, QStringLiteral("MIDIキーボード"));
  EXPECT_EQ(hits[0].count, 1);
  EXPECT_TRUE(hits[0].snippet.contains(QStringLiteral("MIDI キーボード"))) << hits[0].snippet.toStdString();
}

TEST(HelpIndex, MarkedRangesArePositionsOfTheShownText) {
  // A shown page's text keeps its blanks; the ranges must cover the
  // original characters, also across a blank between Japanese words and
  // past a character outside the basic plane.
  const QString shown = QStringLiteral("😀鍵 盤モード、ＭＩＤＩ鍵盤と midi");
  const QList<THelpIndex::Range> ranges = THelpIndex::FindTerms(shown, THelpIndex::Terms(QStringLiteral("鍵盤 MIDI")));
  QStringList marked;
  for (const auto& r : ranges) marked.append(shown.mid(r.start, r.length));
  EXPECT_EQ(marked, (QStringList{QStringLiteral("鍵 盤"), QStringLiteral("ＭＩＤＩ鍵盤"), QStringLiteral("midi")}));
}

TEST(HelpIndex, PlainTextEndsBlocksAndKeepsLatinWordsApart) {
  const QString plain = THelpIndex::PlainText(
      QStringLiteral("<h1>見出し</h1><p>one<br>two <b>three</b>&amp;&#x41;&#66;</p><!-- hidden --><li>項目</li>"));
  EXPECT_EQ(THelpIndex::Normalize(plain), QStringLiteral("見出しone two three&ab項目"));
  EXPECT_EQ(THelpIndex::Title(Html("色分け &amp; 行番号", "")), QStringLiteral("色分け & 行番号"));
}

TEST(HelpIndex, ContentsAreTheNestedLinksBetweenTheMarks) {
  const QString html = QStringLiteral(
      "<a href=\"before.html\">外</a><!-- toc --><ul><li><a href=\"File.html\">ファイル</a>"
      "<ul><li><a href=\"File.html#save\">保存 <b>する</b></a></li></ul></li>"
      "<li><a href=\"script/Ref.html\">リファレンス</a></li></ul><!-- /toc --><a href=\"after.html\">外</a>");
  const QList<THelpIndex::Entry> entries = THelpIndex::Contents(html);
  ASSERT_EQ(entries.size(), 3);
  EXPECT_EQ(entries[0].title, QStringLiteral("ファイル"));
  EXPECT_EQ(entries[0].depth, 0);
  EXPECT_EQ(entries[1].title, QStringLiteral("保存 する"));
  EXPECT_EQ(entries[1].url, QStringLiteral("File.html#save"));
  EXPECT_EQ(entries[1].depth, 1);
  EXPECT_EQ(entries[2].url, QStringLiteral("script/Ref.html"));
  EXPECT_EQ(entries[2].depth, 0);
}
