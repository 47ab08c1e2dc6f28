// Line numbers and the bracket partner, as the user reaches them: the two
// items of the tool menu, the caret moved by key presses, the marks the
// editor shows, and the switches kept in "Orlenta.env" across a restart.

#include "MainWindowFixture.h"

#include "commands/CommandIds.h"
#include "editor/widgets/BracketHighlight.h"
#include "editor/widgets/LineGutter.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <algorithm>
#include <vector>

namespace {

// A marked bracket: where, and whether it has a partner.
struct TMark {
  int position;
  bool matched;
  bool operator==(const TMark&) const = default;
};

void PrintTo(const TMark& m, std::ostream* out) { *out << (m.matched ? "pair@" : "unmatched@") << m.position; }

// Where the text starts right of the editor's frame.
int TextLeft(const TNuvoEdit* edit) { return edit->viewport()->geometry().left() - edit->contentsRect().left(); }

class BracketsGutterTest : public MainWindowFixture {
 protected:
  // The item as the tool menu holds it.
  QAction* ToolItem(QLatin1String id) {
    QAction* item = form->MenuItem(id);
    EXPECT_NE(item, nullptr);
    EXPECT_TRUE(form->Menu(CommandId::ToolMenu)->actions().contains(item));
    EXPECT_TRUE(item->isCheckable());
    return item;
  }

  // The marks as the editor shows them once it is back in its event loop.
  std::vector<TMark> Marks() const {
    QCoreApplication::processEvents();
    std::vector<TMark> marks;
    for (const QTextEdit::ExtraSelection& s : form->Edit->extraSelections()) {
      if (!s.format.hasProperty(TBracketHighlight::kMarkProperty)) continue;
      EXPECT_EQ(s.cursor.selectionEnd() - s.cursor.selectionStart(), 1);
      const QColor background = s.format.background().color();
      EXPECT_TRUE(background == TBracketHighlight::MatchedColor() ||
                  background == TBracketHighlight::UnmatchedColor());
      marks.push_back({s.cursor.selectionStart(), background == TBracketHighlight::MatchedColor()});
    }
    std::sort(marks.begin(), marks.end(), [](const TMark& a, const TMark& b) { return a.position < b.position; });
    return marks;
  }

  // Puts |text| (with "|" where the caret goes) into the editor and moves
  // the caret there with the arrow keys, from the end of the text.
  void PlaceCaret(const QString& marked) {
    const int caret = static_cast<int>(marked.indexOf(u'|'));
    QString text = marked;
    text.remove(caret, 1);
    form->Edit->NewText(text);
    QTest::keyClick(form->Edit, Qt::Key_End, Qt::ControlModifier);
    for (int i = 0; i < text.size() - caret; ++i) QTest::keyClick(form->Edit, Qt::Key_Left);
    ASSERT_EQ(form->Edit->textCursor().position(), caret);
  }
};

TEST_F(BracketsGutterTest, BothAreOffByDefault) {
  Start();
  EXPECT_FALSE(ToolItem(CommandId::LineNumbersOnOff)->isChecked());
  EXPECT_FALSE(ToolItem(CommandId::BracketsOnOff)->isChecked());
  EXPECT_FALSE(form->Edit->findChild<TLineGutter*>()->isVisibleTo(form.get()));
  PlaceCaret(QStringLiteral("(c)|"));
  EXPECT_TRUE(Marks().empty());
  EXPECT_EQ(TextLeft(form->Edit), 0);
}

TEST_F(BracketsGutterTest, TheBracketAtTheCaretAndItsPartner) {
  Start();
  ToolItem(CommandId::BracketsOnOff)->trigger();
  ASSERT_TRUE(form->Edit->findChild<TBracketHighlight*>()->Enabled());
  struct Case {
    const char* what;
    const char* text;  // "|" is the caret
    std::vector<TMark> marks;
  };
  const Case cases[] = {
      {"closing bracket left of the caret", "(c d e)|", {{0, true}, {6, true}}},
      {"opening bracket under the caret", "|(c (d) e)", {{0, true}, {8, true}}},
      {"the bracket under the caret comes first", "{[c e g] (d f)|}", {{0, true}, {14, true}}},
      {"nested pairs of one kind", "((c)(d)|x)", {{4, true}, {6, true}}},
      {"over several lines", "(c\nd\ne|)\n)", {{0, true}, {6, true}}},
      {"chord in tuplet in macro", "{(c [|e g])}", {{4, true}, {8, true}}},
      {"recall macro", "${a}|", {{1, true}, {3, true}}},
      {"not next to a bracket", "(c d|e)", {}},
      {"opening bracket without partner", "(|c d", {{0, false}}},
      {"closing bracket without partner", "c\nd)|", {{3, false}}},
      {"each kind is counted on its own", "( [ )|", {{0, true}, {4, true}}},
      {"the broken one is the one marked", "( [| )", {{2, false}}},
      {"a bracket in a comment is not matched", "c ; (|d", {}},
      {"brackets in a comment are skipped", "(c ; ) d\ne)|", {{0, true}, {10, true}}},
      {"brackets in a command's text are skipped", "(*TEXT\"a)b\" c)|", {{0, true}, {13, true}}},
      {"a bracket in a command's text is not matched", "*TEXT\"(|a)\"", {}},
      {"a command's text without closing quote ends with its line", "(*HEAD\"x)\n)|", {{0, true}, {10, true}}},
      {"\";\" in a command's text starts a comment, as the colouring shows", "*TEXT\"a;b\" (c)|", {}},
      {"letter case makes the command", "*text\"(a|)\"", {{6, true}, {8, true}}},
      {"full-width brackets are text", "(あ（[い]）う)|", {{0, true}, {8, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlaceCaret(QString::fromUtf8(c.text));
    EXPECT_EQ(Marks(), c.marks) << c.text;
  }

  // The marks follow the caret and the typing.
  PlaceCaret(QStringLiteral("(c d|"));
  EXPECT_EQ(Marks(), (std::vector<TMark>{}));
  QTest::keyClick(form->Edit, Qt::Key_ParenRight);
  EXPECT_EQ(Marks(), (std::vector<TMark>{{0, true}, {4, true}}));
  QTest::keyClick(form->Edit, Qt::Key_Backspace);
  EXPECT_EQ(Marks(), (std::vector<TMark>{}));
  QTest::keyClick(form->Edit, Qt::Key_Home);
  EXPECT_EQ(Marks(), (std::vector<TMark>{{0, false}}));

  // Switched off, the marks go; other extra selections stay.
  QTextEdit::ExtraSelection other;
  other.cursor = QTextCursor(form->Edit->document());
  other.cursor.setPosition(1);
  other.cursor.setPosition(2, QTextCursor::KeepAnchor);
  other.format.setBackground(Qt::yellow);
  form->Edit->setExtraSelections(form->Edit->extraSelections() << other);
  ToolItem(CommandId::BracketsOnOff)->trigger();
  EXPECT_EQ(Marks(), (std::vector<TMark>{}));
  ASSERT_EQ(form->Edit->extraSelections().size(), 1);
  EXPECT_EQ(form->Edit->extraSelections()[0].cursor.selectionStart(), 1);
}

TEST_F(BracketsGutterTest, TheSwitchesSurviveARestart) {
  Start();
  ToolItem(CommandId::LineNumbersOnOff)->trigger();
  ToolItem(CommandId::BracketsOnOff)->trigger();
  auto* gutter = form->Edit->findChild<TLineGutter*>();
  EXPECT_TRUE(gutter->isVisibleTo(form.get()));
  EXPECT_EQ(TextLeft(form->Edit), gutter->StripWidth());
  ASSERT_TRUE(form->close());  // the close writes the settings
  const QByteArray written = ReadAll(home.filePath(QStringLiteral("Orlenta.env")));
  EXPECT_TRUE(written.contains("[Editor]\r\n")) << written.toStdString();
  EXPECT_TRUE(written.contains("\r\nLineNumbers=1\r\nBracketMatch=1\r\n")) << written.toStdString();

  form.reset();
  Start();
  EXPECT_TRUE(form->MenuItem(CommandId::LineNumbersOnOff)->isChecked());
  EXPECT_TRUE(form->MenuItem(CommandId::BracketsOnOff)->isChecked());
  EXPECT_TRUE(form->Edit->findChild<TLineGutter*>()->isVisibleTo(form.get()));
  PlaceCaret(QStringLiteral("[c e]|"));
  EXPECT_EQ(Marks(), (std::vector<TMark>{{0, true}, {4, true}}));

  // Off again, and stored so.
  form->MenuItem(CommandId::LineNumbersOnOff)->trigger();
  EXPECT_EQ(TextLeft(form->Edit), 0);
  ASSERT_TRUE(form->SaveUpdate());
  form.reset();
  Start();
  EXPECT_FALSE(form->MenuItem(CommandId::LineNumbersOnOff)->isChecked());
  EXPECT_FALSE(form->Edit->findChild<TLineGutter*>()->isVisibleTo(form.get()));
  EXPECT_TRUE(form->MenuItem(CommandId::BracketsOnOff)->isChecked());
}

}  // namespace
