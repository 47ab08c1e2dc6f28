// The button grid as the user meets it: clicks on cells, blank cells and
// margins, the sunken look of a pressed cell, what is drawn and what is not.

#include "midi/widgets/ManyBtn.h"

#include <QAccessible>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

struct Click {
  int cell;
  QString caption;
  Qt::KeyboardModifiers modifiers;
};

struct ManyBtnWidget : ::testing::Test {
  ManyBtnWidget() {
    grid.resize(205, 197);
    grid.SetCells(8);
    for (int n = 1; n <= 7; ++n) grid.PutCaption(n, QStringLiteral("楽器%1").arg(n));  // cell 8 blank
    grid.SetCells(8);
    grid.OnMouseDown = [this](Qt::MouseButton, Qt::KeyboardModifiers modifiers, QPoint) {
      clicks.push_back({grid.CurrentCell(), grid.Caption(), modifiers});
    };
    grid.show();
  }

  QPoint Centre(int n) const { return grid.CellRect(n).center(); }

  // Pixels of |area| in the picture that are none of the colours a cell
  // without text is made of: the caption's pixels.
  int TextPixels(const QRect& area) {
    const QImage image = grid.Bitmap().toImage();
    const std::set<QRgb> plain = {grid.palette().color(QPalette::Button).rgb(),
                                  grid.palette().color(QPalette::Light).rgb(),
                                  grid.palette().color(QPalette::Dark).rgb(), grid.BackColor().rgb()};
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        if (!plain.count(image.pixel(x, y))) ++count;
    return count;
  }

  QRgb Pixel(int x, int y) const { return grid.Bitmap().toImage().pixel(x, y); }

  TManyBtn grid;
  std::vector<Click> clicks;
};

TEST_F(ManyBtnWidget, ClickOnACellMakesItCurrentBeforeTheEvent) {
  QTest::mouseClick(&grid, Qt::LeftButton, Qt::ShiftModifier, Centre(3));
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].cell, 3);
  EXPECT_EQ(clicks[0].caption, QStringLiteral("楽器3"));
  EXPECT_EQ(clicks[0].modifiers, Qt::ShiftModifier);
  EXPECT_EQ(grid.CurrentCell(), 3);
}

TEST_F(ManyBtnWidget, BlankCellsMarginsAndOutsideDoNothing) {
  grid.SelectCell(2);
  grid.SetCols(2);
  grid.resize(207, 199);  // cells 103 × 49: a margin of one pixel right and three below
  const QPoint points[] = {Centre(8), QPoint(206, 5), QPoint(5, 197), QPoint(-3, 5), QPoint(5, 400)};
  for (QPoint at : points) {
    QTest::mousePress(&grid, Qt::LeftButton, {}, at);
    for (int n = 1; n <= 8; ++n) EXPECT_FALSE(grid.IsDrawnPressed(n)) << at.x() << "," << at.y();
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, at);
  }
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(grid.CurrentCell(), 2);
}

TEST_F(ManyBtnWidget, APressedCellLooksSunkenOnlyWhileHeld) {
  const QRect cell = grid.CellRect(2);
  const QRgb light = grid.palette().color(QPalette::Light).rgb();
  const QRgb shadow = grid.palette().color(QPalette::Dark).rgb();
  ASSERT_EQ(Pixel(cell.left(), cell.top()), light);  // raised: lit from the top left

  QTest::mousePress(&grid, Qt::LeftButton, {}, Centre(2));
  EXPECT_TRUE(grid.IsDrawnPressed(2));
  EXPECT_EQ(Pixel(cell.left(), cell.top()), shadow);
  EXPECT_EQ(Pixel(cell.right(), cell.bottom()), light);
  QTest::mouseRelease(&grid, Qt::LeftButton, {}, Centre(2));
  EXPECT_FALSE(grid.IsDrawnPressed(2));
  EXPECT_EQ(Pixel(cell.left(), cell.top()), light);

  // Leaving the cell with the button held raises it too.
  QTest::mousePress(&grid, Qt::LeftButton, {}, Centre(2));
  QTest::mouseMove(&grid, Centre(4));
  EXPECT_FALSE(grid.IsDrawnPressed(2));
  QTest::mouseRelease(&grid, Qt::LeftButton, {}, Centre(4));
  EXPECT_EQ(grid.CurrentCell(), 2);
}

TEST_F(ManyBtnWidget, RadioModeKeepsTheLastClickedCellPressed) {
  grid.SetAllowRadio(true);
  EXPECT_TRUE(grid.IsDrawnPressed(1));
  QTest::mouseClick(&grid, Qt::LeftButton, {}, Centre(5));
  EXPECT_TRUE(grid.IsDrawnPressed(5));
  EXPECT_FALSE(grid.IsDrawnPressed(1));
  grid.SelectCell(6);
  EXPECT_TRUE(grid.IsDrawnPressed(6));
  EXPECT_FALSE(grid.IsDrawnPressed(5));
  grid.SetAllowRadio(false);
  EXPECT_FALSE(grid.IsDrawnPressed(6));
}

TEST_F(ManyBtnWidget, ACaptionThatDoesNotFitIsNotDrawnButStillClicks) {
  QFont font = grid.font();
  font.setPixelSize(13);
  grid.setFont(font);
  ASSERT_GT(TextPixels(grid.CellRect(1)), 0);

  grid.PutCaption(1, QString(60, u'W'));
  grid.SetCells(grid.Cells());
  EXPECT_EQ(TextPixels(grid.CellRect(1)), 0);
  QTest::mouseClick(&grid, Qt::LeftButton, {}, Centre(1));
  ASSERT_EQ(clicks.size(), 1u);

  // A font higher than the cells draws no caption anywhere.
  font.setPixelSize(60);
  grid.setFont(font);
  EXPECT_EQ(TextPixels(grid.rect()), 0);
}

TEST_F(ManyBtnWidget, CaptionsChangedInPlaceShowAfterSettingCellsToItself) {
  const int before = TextPixels(grid.CellRect(8));
  ASSERT_EQ(before, 0);
  grid.PutCaption(8, QStringLiteral("名称不明"));
  EXPECT_EQ(TextPixels(grid.CellRect(8)), 0);  // not yet drawn
  grid.SetCells(grid.Cells());
  EXPECT_GT(TextPixels(grid.CellRect(8)), 0);
  QTest::mouseClick(&grid, Qt::LeftButton, {}, Centre(8));
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].cell, 8);
}

TEST_F(ManyBtnWidget, MarginEraseChoosesTheMarginColour) {
  grid.resize(205, 203);  // cells 205 × 25: a margin of three pixels below
  grid.SetBackColor(QColor(255, 0, 0));
  const QRgb face = grid.palette().color(QPalette::Button).rgb();
  const QPoint margin(5, 201), blankCell = Centre(8);
  grid.SetMarginErase(true);
  EXPECT_EQ(Pixel(margin.x(), margin.y()), face);
  EXPECT_EQ(Pixel(blankCell.x(), blankCell.y()), qRgb(255, 0, 0));
  grid.SetMarginErase(false);
  EXPECT_EQ(Pixel(margin.x(), margin.y()), qRgb(255, 0, 0));
}

TEST_F(ManyBtnWidget, FittedFontFillsTheCellWidth) {
  grid.SetCaptions({QStringLiteral("あ"), QStringLiteral("ぱぴぷぺぽ"), QStringLiteral("い")});
  ASSERT_EQ(grid.Cells(), 3);
  const int width = QFontMetrics(grid.font()).horizontalAdvance(QStringLiteral("ぱぴぷぺぽ"));
  const int margin = grid.CellWidth() / 15;
  EXPECT_LE(width, grid.CellWidth() - margin);
  EXPECT_GT(width, grid.CellWidth() - margin - 2 - QFontMetrics(grid.font()).averageCharWidth() * 5);
  EXPECT_LE(QFontMetrics(grid.font()).height(), grid.CellHeight());
  EXPECT_GT(TextPixels(grid.CellRect(2)), 0);
}

TEST_F(ManyBtnWidget, GeneratedCaptionsAreDrawnAndClickable) {
  grid.PutCaption(1, QStringLiteral("X"));
  grid.SetCells(5);
  grid.SetIsAutoCaption(acAbcBig);
  EXPECT_EQ(grid.Captions().Lines(),
            (QStringList{QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z"), QString(), QString()}));
  grid.ClickCell(3);
  grid.ClickCell(4);  // blank
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].caption, QStringLiteral("Z"));
}

TEST_F(ManyBtnWidget, CellsAreAccessibleButtonsThatPress) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&grid);
  ASSERT_NE(face, nullptr);
  ASSERT_EQ(face->childCount(), 8);
  QAccessibleInterface* third = face->child(2);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->role(), QAccessible::Button);
  EXPECT_EQ(third->text(QAccessible::Name), QStringLiteral("楽器3"));
  EXPECT_EQ(face->indexOfChild(third), 2);
  EXPECT_TRUE(face->child(7)->state().disabled);  // the blank cell
  ASSERT_NE(third->actionInterface(), nullptr);
  third->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  face->child(7)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].cell, 3);
}

TEST_F(ManyBtnWidget, KeyboardMovesTheCurrentCellAndClicksIt) {
  EXPECT_EQ(grid.focusPolicy(), Qt::TabFocus);  // a click never takes the focus from a text box
  grid.SetCols(2);
  grid.setFocus();
  QTest::keyClick(&grid, Qt::Key_Right);
  QTest::keyClick(&grid, Qt::Key_Down);
  EXPECT_EQ(grid.CurrentCell(), 4);
  EXPECT_TRUE(clicks.empty());  // moving does not click
  QTest::keyClick(&grid, Qt::Key_Space, Qt::ShiftModifier);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].cell, 4);
  EXPECT_EQ(clicks[0].modifiers, Qt::ShiftModifier);
  QTest::keyClick(&grid, Qt::Key_End);  // cell 8 has no caption: Enter does nothing
  QTest::keyClick(&grid, Qt::Key_Return);
  EXPECT_EQ(clicks.size(), 1u);
  QTest::keyClick(&grid, Qt::Key_Down);  // past the edge: stays
  EXPECT_EQ(grid.CurrentCell(), 8);
  QTest::keyClick(&grid, Qt::Key_Home);
  QTest::keyClick(&grid, Qt::Key_Up);
  EXPECT_EQ(grid.CurrentCell(), 1);
}

}  // namespace
