// Long lines: wherever the caret goes and whatever is typed, the characters
// shown have the colours a scan of the whole line gives them, although a
// long line gets colours only around the part shown; an edit colours its
// line as part of the edit, so Qt lays the line out once per key; and a long
// line keeps its laid-out glyphs only while it is shown.
#include "WidgetActions.h"
#include "common/Codec.h"
#include "editor/widgets/Coloring.h"
#include "editor/widgets/NuvoEdit.h"
#include "editor/widgets/ScriptedProgress.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <cstdlib>
#include <functional>
#include <random>

namespace {

// Zelmo text with a coloured run every few characters, Japanese characters
// (whose second bytes look like '@', '[' and '{'), a character code page 932
// cannot hold (two UTF-16 units) and unclosed openers.
QString BusyLine(int repeats) {
  const QString piece = u"@A c(de)[ceg] 'C' *TEXT\"歌;あ\" {ab}${1} ァ@Bー😀 (f "_qs;
  QString line;
  line.reserve(piece.size() * repeats);
  for (int i = 0; i < repeats; ++i) line += piece;
  return line;
}

class LongLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    edit.resize(640, 480);
    edit.show();
  }

  void Paint() { edit.viewport()->grab(); }

  void GoTo(int position) {
    edit.SetSelection(position, position);
    Paint();
  }

  // Compares the colours of |first| … |last| of |block| with those of the
  // whole line's scan; returns the number compared.
  int ExpectColoursRight(const QTextBlock& block, int first, int last, const std::string& where) {
    const auto wanted = coloring.FormatsFor(block.text());
    const auto shown = block.layout()->formats();
    int compared = 0;
    for (int i = std::max(0, first); i <= last && i < block.length() - 1; ++i, ++compared) {
      if (ColourAt(shown, i) != ColourAt(wanted, i)) {
        ADD_FAILURE() << where << ": character " << i << " of line " << block.blockNumber();
        return compared;
      }
    }
    return compared;
  }
  // The same for a stretch that lies wholly inside the line: every character
  // of it is compared.
  void ExpectStretchColoursRight(const QTextBlock& block, int first, int last, const std::string& where) {
    EXPECT_EQ(ExpectColoursRight(block, first, last, where), last - first + 1) << where << ": the line is shorter";
  }

  // Every character of the caret's line inside the viewport.
  void ExpectShownColoursRight(const std::string& where) {
    const QTextCursor caret = edit.textCursor();
    const int y = edit.cursorRect().center().y();
    const int first = edit.cursorForPosition(QPoint(0, y)).positionInBlock();
    const int last = edit.cursorForPosition(QPoint(edit.viewport()->width() - 1, y)).positionInBlock();
    const int compared = ExpectColoursRight(caret.block(), first, last, where);

    // The viewport shows a good stretch of the line (unless it ends there).
    EXPECT_GT(compared, std::min(40, caret.block().length() - 1 - first)) << where;
  }

  TNuvoEdit edit;
  TColoring coloring{&edit};
};

TEST_F(LongLineTest, ShownColoursAreRightWhereverTheCaretGoes) {
  const QString line = BusyLine(5000);  // 240 000 characters
  const int n = static_cast<int>(line.size());
  edit.NewText(line + u"\nshort (line)\n"_qs);
  Paint();
  ExpectShownColoursRight("at the start");
  const QTextBlock block = edit.document()->firstBlock();
  // Only around the part shown: far fewer runs than the whole line has.
  EXPECT_LT(block.layout()->formats().size(), coloring.FormatsFor(line).size() / 10);

  for (int at : {n / 2, n - 10, n / 3 + 1, 3, n * 4 / 5, n * 3 / 5}) {
    GoTo(at);
    ExpectShownColoursRight("caret at " + std::to_string(at));
  }
  // Scrolled with the scroll bar, the caret staying where it was.
  edit.horizontalScrollBar()->setValue(edit.horizontalScrollBar()->maximum() / 3);
  Paint();
  const int y = edit.cursorRect(QTextCursor(block)).center().y();
  const int first = edit.cursorForPosition(QPoint(0, y)).positionInBlock();
  EXPECT_GT(first, 10000);
  EXPECT_GT(ExpectColoursRight(block, first, first + 60, "scrolled"), 50);
}

TEST_F(LongLineTest, TypingColoursTheLineAsPartOfTheEdit) {
  edit.NewText(BusyLine(3000));
  GoTo(80000);
  // No paint between the key and the check: the edit itself coloured the
  // line, before Qt laid it out.
  QTest::keyClick(edit.viewport(), Qt::Key_Semicolon);
  const QTextBlock block = edit.textCursor().block();
  ExpectStretchColoursRight(block, 79900, 80100, "after ';'");
  QTest::keyClick(edit.viewport(), Qt::Key_Backspace);
  ExpectStretchColoursRight(block, 79900, 80100, "after backspace");
  QTest::keyClicks(edit.viewport(), QStringLiteral("(ab"));
  ExpectStretchColoursRight(block, 79900, 80100, "after \"(ab\"");
  edit.undo();
  ExpectStretchColoursRight(block, 79900, 80100, "after undo");
  Paint();
  ExpectShownColoursRight("painted");
}

// Random typing, deleting, line splits and joins, undo and redo and caret
// jumps on long lines: after each repaint the characters shown have the
// colours of the line's current text.
TEST_F(LongLineTest, ShownColoursFollowEveryEdit) {
  edit.NewText(BusyLine(800) + u'\n' + BusyLine(700));
  const QString inserts[] = {u"("_qs, u")"_qs, u";"_qs, u"@"_qs, u"A"_qs, u"\""_qs, u"'"_qs,
                             u"ァ"_qs, u"😀"_qs, u"*HEAD\""_qs, u"$"_qs, u"{"_qs, u"}"_qs, u"\n"_qs};
  std::srand(7);
  for (int step = 0; step < 60; ++step) {
    QTextCursor cursor = edit.textCursor();
    const int size = edit.document()->characterCount() - 1;
    switch (std::rand() % 6) {
      case 0: edit.undo(); break;
      case 1: edit.redo(); break;
      case 2:  // jump
        GoTo(std::rand() % (size + 1));
        break;
      case 3:
        cursor.setPosition(std::min(size, cursor.position() + 1 + std::rand() % 3), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        edit.setTextCursor(cursor);
        break;
      default:
        cursor.insertText(inserts[std::rand() % std::size(inserts)]);
        edit.setTextCursor(cursor);
        break;
    }
    edit.ensureCursorVisible();
    Paint();
    ExpectShownColoursRight("step " + std::to_string(step));
    if (HasFailure()) return;
  }
}

TEST_F(LongLineTest, ALongLineKeepsItsGlyphsOnlyWhileShown) {
  QString text = BusyLine(400) + u'\n';
  for (int i = 0; i < 300; ++i) text += u"o4 c(de)\n"_qs;
  edit.NewText(text);
  Paint();
  const auto kept = [&](int number) { return edit.document()->findBlockByNumber(number).layout()->cacheEnabled(); };
  EXPECT_TRUE(kept(0));
  EXPECT_FALSE(kept(1));  // a short line has nothing worth keeping
  edit.moveCursor(QTextCursor::End);
  Paint();
  EXPECT_FALSE(kept(0));
  edit.moveCursor(QTextCursor::Start);
  Paint();
  EXPECT_TRUE(kept(0));
  ExpectShownColoursRight("back at the start");
}

// A line wider than Qt can measure in one row (beyond about 33 million
// pixels its width turns negative: it could be neither shown nor scrolled)
// is shown wrapped at the editor's width, so every part of it can be
// reached; a document without such a line is not wrapped.
TEST_F(LongLineTest, ALineTooWideForOneRowIsShownWrapped) {
  // 700 000 tabs of eight cells each: some 38 million pixels.
  const QString wide = QString(700000, u'\t') + u"(end)"_qs;
  edit.NewText(u"o4 c\n"_qs + wide + u"\nlast"_qs);
  EXPECT_TRUE(edit.WrappedForWidth());
  edit.SetSelection(4 + 1 + 700000 + 2, 4 + 1 + 700000 + 2);  // inside "(end)"
  Paint();
  EXPECT_TRUE(edit.viewport()->rect().intersects(edit.cursorRect())) << "the caret is out of sight";
  ExpectStretchColoursRight(edit.textCursor().block(), 700000, 700004, "the end of the wide line");

  edit.NewText(BusyLine(100));
  EXPECT_FALSE(edit.WrappedForWidth());
  EXPECT_EQ(edit.lineWrapMode(), QPlainTextEdit::NoWrap);
  // Pasted in, the line wraps the document as soon as the edit is done.
  edit.moveCursor(QTextCursor::End);
  edit.textCursor().insertText(wide);
  QApplication::processEvents();
  EXPECT_TRUE(edit.WrappedForWidth());
}

// A file larger than one piece decodes piece by piece to exactly the text a
// decoding of the whole gives: no double-byte character, no CR LF pair and
// no undecodable byte is cut at a piece's end.
TEST(LargeFileLoad, PiecesDecodeAsTheWhole) {
  QTemporaryDir dir;
  std::mt19937 random(11);
  const auto pick = [&](std::initializer_list<unsigned char> bytes) {
    return static_cast<char>(*(bytes.begin() + random() % bytes.size()));
  };
  struct Kind {
    const char* name;
    std::function<char()> next;
  } kinds[] = {
      {"any bytes", [&] { return static_cast<char>(random()); }},
      // Line ends, lead bytes and the trail bytes that look like syntax.
      {"line ends and lead bytes", [&] { return pick({'\r', '\n', 0x81, 0x83, 0xE0, '@', '[', 'a', ' ', 0x40, 0xFC}); }},
      // Double-byte characters only: no place to cut for a long way.
      {"Japanese only", [&] { return pick({0x82, 0x83, 0x89}); }},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    QByteArray bytes(TNuvoEdit::kLoadPiece * 5 / 2, Qt::Uninitialized);
    for (char& b : bytes) b = kind.next();
    const QString path = dir.filePath(QStringLiteral("f.zmo"));
    WriteAll(path, bytes);
    TScriptedProgress progress;
    TNuvoEdit edit;
    ASSERT_TRUE(edit.LoadFromFile(path));
    EXPECT_TRUE(edit.toPlainText() == Cp932::DecodeLines(bytes));
    EXPECT_EQ(progress.lastDone, bytes.size());
    EXPECT_FALSE(edit.Modified());
  }
}

}  // namespace
