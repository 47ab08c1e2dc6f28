// The line-number gutter: what it paints after an edit and a scroll (only
// what changed), its numbers on the first row of wrapped lines, and its
// width and font following the editor.

#include "editor/widgets/LineGutter.h"
#include "editor/widgets/NuvoEdit.h"
#include "WaitForWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

namespace {

// Records the regions a widget is asked to paint.
class TPaintRecorder : public QObject {
 public:
  explicit TPaintRecorder(QWidget* widget) { widget->installEventFilter(this); }
  QRegion painted;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
    return false;
  }
};

QString Lines(int count, const QString& prefix = QStringLiteral("c d e f g ")) {
  QStringList lines;
  for (int i = 0; i < count; ++i) lines << prefix + QString::number(i + 1);
  return lines.join(u'\n');
}

class LineGutterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    flashTime_ = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);  // no blinking caret repaints
    edit.resize(500, 300);
    gutter = new TLineGutter(&edit);
  }
  void TearDown() override { QApplication::setCursorFlashTime(flashTime_); }
  int flashTime_ = 0;

  void Show() {
    edit.show();
    ASSERT_TRUE(WaitForWindowExposed(&edit));
    Settle();
  }
  static void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  // The rows of the strip that something other than the background
  // colour was drawn on.
  QList<int> InkedRows() {
    const QImage image = gutter->grab().toImage();
    const QRgb background = image.pixel(1, image.height() / 2);
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width() - 2; ++x)
        if (image.pixel(x, y) != background) {
          rows << y;
          break;
        }
    return rows;
  }
  // Where the text starts right of the editor's frame.
  int TextLeft() const { return edit.viewport()->geometry().left() - edit.contentsRect().left(); }
  QRect Row(int line) {
    const QRectF r = edit.LineRect(edit.document()->findBlockByNumber(line));
    return r.toAlignedRect();
  }

  TNuvoEdit edit;
  TLineGutter* gutter = nullptr;
};

TEST_F(LineGutterTest, TypingRepaintsOnlyTheChangedRowAndScrollingOnlyTheRowsComingIntoView) {
  edit.NewText(Lines(200));
  gutter->SetShown(true);
  Show();
  ASSERT_TRUE(gutter->isVisible());
  ASSERT_EQ(gutter->width(), gutter->StripWidth());
  const int rowHeight = Row(1).top() - Row(0).top();
  ASSERT_GT(rowHeight, 0);

  edit.MoveCaretToLine(4);
  Settle();
  TPaintRecorder recorder(gutter);
  QTest::keyClick(&edit, Qt::Key_X);
  Settle();
  const QRect typed = recorder.painted.boundingRect();
  EXPECT_FALSE(typed.isEmpty());
  EXPECT_TRUE(typed.intersects(Row(4))) << typed.y() << " " << Row(4).y();
  EXPECT_LE(typed.height(), rowHeight + 4);

  // Scrolling by two lines moves the pixels; the two rows coming in at the
  // bottom are painted.
  recorder.painted = {};
  edit.verticalScrollBar()->setValue(edit.verticalScrollBar()->value() + 2);
  Settle();
  const QRect scrolled = recorder.painted.boundingRect();
  EXPECT_FALSE(scrolled.isEmpty());
  EXPECT_LE(scrolled.height(), 2 * rowHeight + 4);
  EXPECT_GE(scrolled.bottom(), gutter->height() - rowHeight - 4);

  // Nothing happens, nothing is painted.
  recorder.painted = {};
  Settle();
  EXPECT_TRUE(recorder.painted.isEmpty());
}

TEST_F(LineGutterTest, AWrappedLineIsNumberedOnItsFirstRowOnly) {
  // Line 2 wraps over several rows, as the editor wraps too-wide lines.
  edit.setLineWrapMode(QPlainTextEdit::WidgetWidth);
  edit.setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  edit.NewText(QStringLiteral("c d e\n") + QString(400, u'c') + QStringLiteral("\nf g a"));
  gutter->SetShown(true);
  Show();
  const QTextBlock wrapped = edit.document()->findBlockByNumber(1);
  ASSERT_GE(wrapped.layout()->lineCount(), 3);
  const QList<int> inked = InkedRows();
  const auto inkIn = [&](int top, int bottom) {
    return std::any_of(inked.begin(), inked.end(), [&](int y) { return y >= top && y < bottom; });
  };
  const QRect second = Row(1);
  const int rowHeight = static_cast<int>(wrapped.layout()->lineAt(0).height());
  EXPECT_TRUE(inkIn(Row(0).top(), Row(0).top() + rowHeight));
  EXPECT_TRUE(inkIn(second.top(), second.top() + rowHeight));
  EXPECT_FALSE(inkIn(second.top() + rowHeight + 1, second.bottom() - 1)) << "rows 2 … of line 2 have numbers";
  EXPECT_TRUE(inkIn(Row(2).top(), Row(2).top() + rowHeight));
}

TEST_F(LineGutterTest, WidthFollowsTheDigitsAndTheEditorsFont) {
  edit.NewText(Lines(999));
  gutter->SetShown(true);
  Show();
  const int threeDigits = gutter->width();
  EXPECT_EQ(TextLeft(), threeDigits);
  // The thousandth line widens the strip by one digit.
  edit.moveCursor(QTextCursor::End);
  QTest::keyClick(&edit, Qt::Key_Return);
  Settle();
  const int digit = QFontMetrics(edit.font()).horizontalAdvance(u'9');
  EXPECT_EQ(gutter->width(), threeDigits + digit);
  EXPECT_EQ(TextLeft(), gutter->width());
  // The editor's font is the strip's font.
  QFont bigger = edit.font();
  bigger.setPixelSize(24);
  edit.setFont(bigger);
  Settle();
  EXPECT_EQ(gutter->font().pixelSize(), 24);
  EXPECT_GT(gutter->width(), threeDigits + digit);
  EXPECT_EQ(TextLeft(), gutter->width());
  // Off, the text gets its room back.
  gutter->SetShown(false);
  EXPECT_FALSE(gutter->isVisible());
  EXPECT_EQ(TextLeft(), 0);
}

}  // namespace
