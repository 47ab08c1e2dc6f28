// Syntax colouring in the editor: every construct in its colour as formats
// of the visible lines, characters (not bytes) coloured for Japanese text,
// one paint per character, on/off and new colours at once, only the visible
// lines scanned, and hostile text coloured without harm.
#include "common/Codec.h"
#include "editor/widgets/Coloring.h"
#include "editor/widgets/NuvoEdit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <cstdlib>

namespace {

// Distinct colours, so a colour tells which category or member it is:
// category i is (i + 1, 0, 200), member n is (0, n, 200).
TCategoryColors TestCategories() {
  TCategoryColors c{};
  for (int i = 0; i < kCategoryCount; ++i) c[static_cast<std::size_t>(i)] = ColorFromRgb(i + 1, 0, 200);
  return c;
}
TMemberColors TestMembers() {
  TMemberColors m{};
  for (int n = 1; n <= kMemberColorCount; ++n) m[static_cast<std::size_t>(n)] = ColorFromRgb(0, n, 200);
  return m;
}

// One character per character of the line, as in the scanner's tests:
// '.' no format; categories HTSMFWGDR([{$'; members a … o, z, '_'.
char Code(const QColor& color) {
  if (!color.isValid()) return '.';
  if (color.blue() != 200) return '?';
  if (color.green() == 0 && color.red() >= 1 && color.red() <= 15) return "HTSMFWGDR([{$';"[color.red() - 1];
  if (color.red() == 0 && color.green() >= 1 && color.green() <= 17) return "abcdefghijklmnoz_"[color.green() - 1];
  return '?';
}

std::string Codes(const QTextBlock& block) {
  std::string codes(static_cast<std::size_t>(block.length() - 1), '.');
  for (const auto& range : block.layout()->formats()) {
    for (int i = range.start; i < range.start + range.length; ++i) {
      if (i < 0 || i >= static_cast<int>(codes.size())) return "range outside the line";
      codes[static_cast<std::size_t>(i)] = Code(range.format.foreground().color());
    }
  }
  return codes;
}

class ColoringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    edit.resize(640, 480);
    edit.show();
    coloring.SetColors(TestCategories(), TestMembers());
  }

  // Paints the editor as it would appear on screen.
  QImage Paint() { return edit.viewport()->grab().toImage(); }

  void Show(const QString& text) {
    edit.NewText(text);
    Paint();
  }

  std::string Line(int number) { return Codes(edit.document()->findBlockByNumber(number)); }

  TNuvoEdit edit;
  TColoring coloring{&edit};
};

TEST_F(ColoringTest, EveryConstructInItsColour) {
  // Lines as the editor holds them; Japanese characters count one.
  struct Case {
    QString line;
    std::string codes;
  } cases[] = {
      {u"*HEAD\"曲名\"o4c"_qs, "HHHHHHHHH..."},
      {u"*TEXT\"歌詞;あ\"c"_qs, "TTTTTTTT;;;;"},
      {u"*STOP\"\" *MARK\"1\" *FONT\"x"_qs, "SSSSSSS.MMMMMMMM.FFFFFFF"},
      {u"*WAVE\"1\"*FING\"2\"*DRUM\"3\"*ROOM\"4\""_qs, "WWWWWWWWGGGGGGGGDDDDDDDDRRRRRRRR"},
      {u"(a(b)c)d [ceg]"_qs, "(((((....[[[[["},
      {u"{abc}2 ${x}"_qs, "{{{{{..$$$$"},
      {u"'C'cd'G'e"_qs, "'''''''''"},
      {u"cde ;コメント (x)"_qs, "....;;;;;;((("},
      {u"@A o4c"_qs, "aaaaaa"},
      {u"#Z cd @ e"_qs, "zzzzzz___"},
      {u"@1 c @a #b"_qs, ".........."},
      {u"ァ@A ー"_qs, ".aaaa"},  // ァ ends in '@': only the real one declares
      {u"ーc] ボc}"_qs, "......."},  // ー ends in '[', ボ in '{': no piece
      {u"[a‐]b]"_qs, "[[[..."},  // ‐ ends in ']', which closes the piece
  };
  QString text;
  for (const auto& c : cases) text += c.line + u'\n';
  Show(text);
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
    EXPECT_EQ(Line(i), cases[i].codes) << cases[i].line.toStdString();
}

// Pixels: a coloured piece is painted in its colour only, never over a
// first painting in the text colour (which would leave dark pixels).
TEST_F(ColoringTest, ColouredTextIsPaintedOnceInItsColour) {
  TCategoryColors categories = DefaultCategoryColors();
  categories[14] = ColorFromRgb(255, 0, 0);  // comments in pure red
  coloring.SetColors(categories, DefaultMemberColors());
  Show(QStringLiteral(";WWWWWWWWWWWWWWWWWWWW\nWWWWWWWWWWWWWWWWWWWWW\n"));
  const QImage image = Paint();
  const int lineHeight = edit.fontMetrics().height();
  const auto darkPixels = [&](int top) {
    int dark = 0, red = 0;
    for (int y = top; y < top + lineHeight && y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c.red() < 128 && c.green() < 128) ++dark;
        if (c.red() > 200 && c.green() < 100 && c.blue() < 100) ++red;
      }
    return std::pair(dark, red);
  };
  const QRect first = edit.cursorRect(QTextCursor(edit.document()->findBlockByNumber(0)));
  const QRect second = edit.cursorRect(QTextCursor(edit.document()->findBlockByNumber(1)));
  const auto [commentDark, commentRed] = darkPixels(first.top());
  const auto [plainDark, plainRed] = darkPixels(second.top());
  EXPECT_GT(plainDark, 50);   // the plain line is dark text
  EXPECT_EQ(plainRed, 0);
  EXPECT_GT(commentRed, 50);  // the comment is red …
  EXPECT_EQ(commentDark, 0);  // … and nothing dark underneath
}

TEST_F(ColoringTest, SwitchingOffAndOnRepaintsAtOnce) {
  Show(QStringLiteral("(abc)\n;x\n"));
  ASSERT_EQ(Line(0), "(((((");
  int paints = 0;
  struct Counter : QObject {
    int* count;
    explicit Counter(int* c) : count(c) {}
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) ++*count;
      return false;
    }
  } counter(&paints);
  edit.viewport()->installEventFilter(&counter);

  coloring.SetEnabled(false);
  EXPECT_FALSE(coloring.Enabled());
  QApplication::processEvents();
  EXPECT_GE(paints, 1);
  EXPECT_EQ(Line(0), ".....");
  EXPECT_EQ(Line(1), "..");

  paints = 0;
  coloring.SetEnabled(true);
  QApplication::processEvents();
  EXPECT_GE(paints, 1);
  EXPECT_EQ(Line(0), "(((((");
  EXPECT_EQ(Line(1), ";;");

  // New colours too.
  TCategoryColors categories = TestCategories();
  categories[9] = ColorFromRgb(0, 0, 200);  // '(' now has a colour no code knows
  paints = 0;
  coloring.SetColors(categories, TestMembers());
  QApplication::processEvents();
  EXPECT_GE(paints, 1);
  EXPECT_EQ(Line(0), "?????");
  EXPECT_EQ(coloring.CategoryColors()[9], ColorFromRgb(0, 0, 200));
  edit.viewport()->removeEventFilter(&counter);
}

TEST_F(ColoringTest, EditsRecolourTheirLine) {
  Show(QStringLiteral("cde (fg) a\n"));
  ASSERT_EQ(Line(0), "....((((..");
  QTextCursor cursor(edit.document()->findBlockByNumber(0));
  cursor.setPosition(2);
  edit.setTextCursor(cursor);
  QTest::keyClick(edit.viewport(), Qt::Key_Semicolon);
  Paint();
  EXPECT_EQ(Line(0), "..;;;((((;;");
  edit.undo();
  Paint();
  EXPECT_EQ(Line(0), "....((((..");
  // A change that keeps the line's length: "(" becomes "[".
  cursor.setPosition(4);
  cursor.setPosition(5, QTextCursor::KeepAnchor);
  cursor.insertText(QStringLiteral("["));
  Paint();
  EXPECT_EQ(Line(0), "....[[[[[[");
}

// Only what is shown is scanned, and an edit far down neither recolours
// nor re-lays-out the lines above.
TEST_F(ColoringTest, OnlyVisibleLinesAreColoured) {
  QString text;
  for (int i = 0; i < 20000; ++i) text += QStringLiteral("@A o4 [ceg] (abc) ;line\n");
  Show(text);
  const auto colored = [&](int number) {
    return !edit.document()->findBlockByNumber(number).layout()->formats().isEmpty();
  };
  EXPECT_TRUE(colored(0));
  EXPECT_TRUE(colored(edit.LastVisibleLine() - 1));
  EXPECT_FALSE(colored(5000));
  EXPECT_FALSE(colored(19999));

  edit.moveCursor(QTextCursor::End);
  Paint();
  EXPECT_TRUE(colored(19999));
  EXPECT_FALSE(colored(5000));

  QSignalSpy changes(edit.document(), &QTextDocument::contentsChange);
  QTest::keyClick(edit.viewport(), Qt::Key_ParenLeft);
  Paint();
  ASSERT_EQ(changes.count(), 1);
  // The change reported is the keystroke alone, not a range reaching back to
  // lines coloured earlier.
  EXPECT_EQ(changes.at(0).at(0).toInt(), edit.document()->characterCount() - 2);
  EXPECT_EQ(Line(20000), "(");
}

// One edit over thousands of lines (a replace-all) colours the lines on
// screen and the last one at once, before anything is painted, wherever the
// view stands in the changed range.
TEST_F(ColoringTest, AnEditOverManyLinesRecoloursTheShownAndTheLastAtOnce) {
  QString text;
  for (int i = 0; i < 3000; ++i) text += QStringLiteral("cde piano\n");
  for (int shownLine : {0, 1500, 2990}) {
    SCOPED_TRACE(shownLine);
    Show(text);
    QTextCursor at(edit.document()->findBlockByNumber(shownLine));
    edit.setTextCursor(at);
    edit.ensureCursorVisible();
    Paint();
    QTextCursor cursor(edit.document());
    cursor.beginEditBlock();
    for (int line = 2999; line >= 0; --line) {
      const int start = edit.document()->findBlockByNumber(line).position() + 4;
      cursor.setPosition(start);
      cursor.setPosition(start + 5, QTextCursor::KeepAnchor);
      cursor.insertText(QStringLiteral("(x);"));
    }
    cursor.endEditBlock();
    for (int line : {edit.FirstVisibleLine(), edit.LastVisibleLine() - 1, 2999}) {
      const QTextBlock block = edit.document()->findBlockByNumber(line);
      EXPECT_EQ(Codes(block), "....(((;") << "line " << line;
    }
  }
}

TEST_F(ColoringTest, HostileTextColoursWithoutHarm) {
  // Invalid code page 932, NUL bytes, a lone lead byte at a line end, an
  // emoji that code page 932 cannot hold, and a megabyte line.
  QByteArray bytes("(\x83\r\n@\0A\r\n[a\x81\r\n;\x83\x40\x40\r\n", 20);
  QString text = Cp932::Decode(bytes) + u"(😀\n;😀\n"_qs + QString(1 << 20, u'(') + u'\n';
  Show(text);
  EXPECT_EQ(Line(0), "((");
  EXPECT_EQ(Line(1), "...");
  EXPECT_EQ(Line(2), "[[[");
  EXPECT_EQ(Line(3), ";;;");
  EXPECT_EQ(Line(4), "(((");  // the emoji is two UTF-16 units, one colour
  EXPECT_EQ(Line(5), ";;;");
  const auto formats = edit.document()->findBlockByNumber(6).layout()->formats();
  ASSERT_EQ(formats.size(), 1);
  EXPECT_EQ(formats[0].length, 1 << 20);
}

// Random typing, deleting, line splits and joins, undo and redo: after each
// repaint every shown line has exactly the colours of its current text, so a
// line is never left with the colours of an earlier state.
TEST_F(ColoringTest, ShownLinesAlwaysMatchTheirText) {
  Show(QStringLiteral("@A (cde) [ceg]\n*TEXT\"あ;い\" 'C'\n${1} {ab}\n;note\n"));
  const QString inserts[] = {u"("_qs, u")"_qs, u";"_qs, u"@"_qs, u"A"_qs, u"\""_qs, u"'"_qs, u"\n"_qs,
                             u"ァ"_qs, u"ー"_qs, u"*HEAD\""_qs, u"$"_qs, u"{"_qs, u"}"_qs, u" "_qs};
  std::srand(42);
  for (int step = 0; step < 400; ++step) {
    QTextCursor cursor = edit.textCursor();
    const int size = edit.document()->characterCount() - 1;
    cursor.setPosition(size > 0 ? std::rand() % (size + 1) : 0);
    switch (std::rand() % 7) {
      case 0: edit.undo(); break;
      case 3:  // one character for another: the line keeps its length
        if (cursor.position() < size) {
          cursor.setPosition(cursor.position() + 1, QTextCursor::KeepAnchor);
          if (cursor.selectedText() != QChar::ParagraphSeparator) cursor.insertText(inserts[std::rand() % 7]);
        }
        break;
      case 1: edit.redo(); break;
      case 2:
        cursor.setPosition(std::min(size, cursor.position() + 1 + std::rand() % 4), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        break;
      default: cursor.insertText(inserts[std::rand() % std::size(inserts)]); break;
    }
    Paint();
    for (QTextBlock block = edit.document()->firstBlock(); block.isValid(); block = block.next())
      ASSERT_EQ(block.layout()->formats(), coloring.FormatsFor(block.text()))
          << "step " << step << " line " << block.blockNumber() << ": " << block.text().toStdString();
  }
}

TEST_F(ColoringTest, FormatsForMatchesTheScannerOnCharacters) {
  // A character that is two bytes takes one position.
  const auto ranges = coloring.FormatsFor(u"あ(い)う;え"_qs);
  ASSERT_EQ(ranges.size(), 2);
  EXPECT_EQ(ranges[0].start, 1);
  EXPECT_EQ(ranges[0].length, 3);
  EXPECT_EQ(ranges[1].start, 5);
  EXPECT_EQ(ranges[1].length, 2);
  EXPECT_TRUE(coloring.FormatsFor(QString()).isEmpty());
  EXPECT_TRUE(coloring.FormatsFor(u"plain text"_qs).isEmpty());
}

}  // namespace
