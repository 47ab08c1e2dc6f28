// The button grid's rules without a window: geometry, hit tests, the Cells
// setter, caption generators, the caption list's safe reads, where captions
// go and the font size fitting.  Nothing here needs a display.

#include "midi/widgets/ManyBtnModel.h"

#include "HangGuard.h"

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

TManyBtnModel Grid(int width, int height, int cells, int cols) {
  TManyBtnModel grid;
  grid.SetSize(width, height);
  EXPECT_TRUE(grid.SetCells(cells));
  EXPECT_TRUE(grid.SetCols(cols));
  return grid;
}

TEST(ManyBtnModel, CellGeometry) {
  const struct {
    int width, height, cells, cols;
    int cellWidth, cellHeight, rows;
    int n;
    QRect rect;
  } cases[] = {
      {205, 197, 8, 1, 205, 24, 8, 8, QRect(0, 168, 205, 24)},     // the instrument grid
      {269, 113, 12, 2, 134, 18, 6, 12, QRect(134, 90, 134, 18)},  // the drum grid
      {269, 113, 12, 2, 134, 18, 6, 3, QRect(0, 18, 134, 18)},
      {100, 50, 7, 3, 33, 16, 3, 7, QRect(0, 32, 33, 16)},  // a last row only partly filled
      {10, 10, 1, 1, 10, 10, 1, 1, QRect(0, 0, 10, 10)},
  };
  for (const auto& c : cases) {
    const TManyBtnModel grid = Grid(c.width, c.height, c.cells, c.cols);
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " cells " << c.cells << " cols " << c.cols);
    EXPECT_EQ(grid.CellWidth(), c.cellWidth);
    EXPECT_EQ(grid.CellHeight(), c.cellHeight);
    EXPECT_EQ(grid.Rows(), c.rows);
    EXPECT_EQ(grid.CellRect(c.n), c.rect);
  }
  // The margin the division leaves: one pixel right and five below.
  EXPECT_EQ(Grid(269, 113, 12, 2).GridRect(), QRect(0, 0, 268, 108));
}

TEST(ManyBtnModel, HitTestFindsOnlyCellsWithCaptions) {
  TManyBtnModel grid = Grid(269, 113, 12, 2);
  for (int n = 1; n <= 11; ++n) grid.PutCaption(n, QString::number(n));  // cell 12 stays blank
  const struct {
    int x, y, cell;
  } cases[] = {
      {0, 0, 1},      {133, 0, 1},   {134, 0, 2},     {267, 17, 2},
      {0, 18, 3},     {133, 107, 11},
      {134, 107, 0},  // cell 12, which has no caption
      {268, 0, 0},    // the margin right of the grid
      {10, 108, 0},   // the margin below
      {10, 112, 0},   {-1, 5, 0},    {5, -1, 0},      // outside, left and above
      {300, 5, 0},    {5, 500, 0},   // outside, right and below
  };
  for (const auto& c : cases) EXPECT_EQ(grid.CellAt(c.x, c.y), c.cell) << c.x << "," << c.y;
}

TEST(ManyBtnModel, CellsWithoutRoomAreNeverHit) {
  // Narrower than its columns and lower than its rows: cells of no size.
  for (QSize size : {QSize(1, 100), QSize(100, 1), QSize(0, 0)}) {
    TManyBtnModel grid = Grid(size.width(), size.height(), 4, 2);
    for (int n = 1; n <= 4; ++n) grid.PutCaption(n, QStringLiteral("x"));
    EXPECT_EQ(grid.CellAt(0, 0), 0);
    EXPECT_EQ(grid.CellIndexAt(0, 0), 0);
  }
}

TEST(ManyBtnModel, CellsSetterRules) {
  const struct {
    int cells, current, set;
    int expectCells, expectCurrent;
    bool accepted;
  } cases[] = {
      {8, 1, 5001, 8, 1, false},  // out of range: nothing
      {8, 5, 0, 8, 1, false},     // refused, but the test against the current cell came first
      {8, 5, -3, 8, 1, false},
      {8, 5, 3, 3, 1, true},      // shrinking below the current cell
      {8, 5, 5, 5, 5, true},
      {8, 5, 5000, 5000, 5, true},
      {8, 5, 8, 8, 5, true},      // the same value: accepted (the way to redraw)
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cells << " cells, current " << c.current << ", set " << c.set);
    TManyBtnModel grid = Grid(100, 100, c.cells, 1);
    for (int n = 1; n <= c.cells; ++n) grid.PutCaption(n, QString::number(n));
    ASSERT_TRUE(grid.SelectCell(c.current));
    EXPECT_EQ(grid.SetCells(c.set), c.accepted);
    EXPECT_EQ(grid.Cells(), c.expectCells);
    EXPECT_EQ(grid.CurrentCell(), c.expectCurrent);
    EXPECT_EQ(grid.Captions().Count(), c.expectCells);
    // Growing appends blank cells, shrinking keeps the first captions.
    EXPECT_EQ(grid.CaptionOf(1), QStringLiteral("1"));
    EXPECT_EQ(grid.CaptionOf(c.expectCells), c.expectCells <= c.cells ? QString::number(c.expectCells) : QString());
  }
}

TEST(ManyBtnModel, SelectCellAndColsIgnoreImpossibleValues) {
  TManyBtnModel grid = Grid(100, 100, 4, 2);
  EXPECT_FALSE(grid.SelectCell(0));
  EXPECT_FALSE(grid.SelectCell(5));
  EXPECT_EQ(grid.CurrentCell(), 1);
  EXPECT_TRUE(grid.SelectCell(4));
  EXPECT_EQ(grid.CurrentCell(), 4);
  EXPECT_FALSE(grid.SetCols(0));
  EXPECT_FALSE(grid.SetCols(-1));
  EXPECT_EQ(grid.Cols(), 2);
}

TEST(ManyBtnModel, CaptionsListAndCaptionSetter) {
  TManyBtnModel grid;
  EXPECT_EQ(grid.Cells(), 1);
  EXPECT_EQ(grid.Captions().Count(), 1);  // one empty caption at first

  grid.SetAutoCaption(acNumber);
  grid.SetCaptions({});
  EXPECT_EQ(grid.Cells(), 1);
  EXPECT_EQ(grid.Captions().Lines(), QStringList{QString()});
  EXPECT_EQ(grid.AutoCaption(), acNone);

  // The list decides the cell count, beyond the Cells setter's range too.
  QStringList many;
  for (int i = 0; i < 5003; ++i) many << QString::number(i);
  grid.SetCaptions(many);
  EXPECT_EQ(grid.Cells(), 5003);

  grid.SetCaptions({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
  ASSERT_TRUE(grid.SelectCell(2));
  grid.SetAutoCaption(acAbcBig);
  grid.SetCaption(QStringLiteral("z"));
  EXPECT_EQ(grid.Captions().Lines(), (QStringList{QStringLiteral("A"), QStringLiteral("z"), QStringLiteral("C")}));
  EXPECT_EQ(grid.Caption(), QStringLiteral("z"));
  EXPECT_EQ(grid.AutoCaption(), acNone);
}

TEST(CaptionStrings, ReadsOutsideTheListAreEmptyAndInsertsOnlyWithin) {
  TCaptionStrings list(QStringList{QStringLiteral("a"), QStringLiteral("b")});
  EXPECT_EQ(list.At(-1), QString());
  EXPECT_EQ(list.At(2), QString());
  EXPECT_EQ(list.At(1), QStringLiteral("b"));
  EXPECT_FALSE(list.Insert(3, QStringLiteral("x")));
  EXPECT_FALSE(list.Insert(-1, QStringLiteral("x")));
  EXPECT_TRUE(list.Insert(2, QStringLiteral("c")));  // at the end
  EXPECT_TRUE(list.Insert(0, QStringLiteral("0")));
  EXPECT_EQ(list.Lines(), (QStringList{QStringLiteral("0"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
  list.Delete(9);
  list.Put(9, QStringLiteral("x"));
  EXPECT_EQ(list.Count(), 4);
  list.Delete(0);
  EXPECT_EQ(list.Count(), 3);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.At(0), QString());
}

TEST(AutoCaption, GeneratorsCountOnFromTheFirstCaption) {
  const QString none;
  const struct {
    TAutoCaption kind;
    QString first;
    int cells;
    QStringList expected;
  } cases[] = {
      {acAbcBig, "X", 5, {"X", "Y", "Z", none, none}},
      {acAbcBig, "q", 2, {"A", "B"}},  // not a capital: from "A"
      {acAbcSmall, "y", 3, {"y", "z", none}},
      {acAbcSmall, "", 2, {"a", "b"}},
      {acNumber, "10", 3, {"10", "11", "12"}},
      {acNumber, "-1", 3, {"-1", "0", "1"}},
      {acNumber, "ten", 2, {"1", "2"}},
      {acNumber, "2147483647", 2, {"2147483647", "2147483648"}},  // counts on, never wraps
      {acHKana, "か", 3, {"か", "き", "く"}},
      {acHKana, "ん", 2, {"ん", "が"}},   // the voiced syllables follow the plain ones
      {acHKana, "ぽ", 2, {"ぽ", none}},   // the 71st is the last
      {acHKana, "X", 2, {"あ", "い"}},
      {acKKana, "ヲ", 3, {"ヲ", "ン", "ガ"}},
      {acKKana, "あ", 1, {"ア"}},          // hiragana is not in the katakana sequence
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.kind) << " from " << c.first.toStdString());
    TCaptionStrings captions(QStringList{c.first, QStringLiteral("old")});
    AutoCaption::Generate(c.kind, captions, c.cells);
    EXPECT_EQ(captions.Lines(), c.expected);
  }
  TCaptionStrings kept(QStringList{QStringLiteral("x"), QStringLiteral("y")});
  AutoCaption::Generate(acNone, kept, 5);
  EXPECT_EQ(kept.Lines(), (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
}

TEST(AutoCaption, KanaSequencesRunInStep) {
  // Hiragana and katakana sit 0x60 apart in Unicode: a letter missing or out
  // of place in one sequence breaks the pairing.
  const QString hira = AutoCaption::Hiragana(), kata = AutoCaption::Katakana();
  ASSERT_EQ(hira.size(), 71);
  ASSERT_EQ(kata.size(), 71);
  for (int i = 0; i < 71; ++i) EXPECT_EQ(kata.at(i).unicode(), hira.at(i).unicode() + 0x60) << i;
  EXPECT_EQ(hira.left(5), QStringLiteral("あいうえお"));
  EXPECT_EQ(hira.mid(43, 3), QStringLiteral("わをん"));
}

TEST(ManyBtnModel, CaptionGoesInTheMiddleOrNowhere) {
  const TManyBtnModel grid = Grid(205, 197, 8, 1);  // cells 205 × 24: margins 13 across, 1 down
  const struct {
    int n, textWidth, fontHeight;
    bool pressed;
    std::optional<QPoint> origin;
  } cases[] = {
      {1, 100, 14, false, QPoint(52, 5)},
      {1, 100, 14, true, QPoint(53, 6)},     // sunken by one pixel
      {2, 100, 14, false, QPoint(52, 29)},
      {1, 192, 14, false, QPoint(6, 5)},      // exactly the margin
      {1, 193, 14, false, std::nullopt},      // too wide: not drawn at all
      {1, 100, 24, false, std::nullopt},      // too high
      {1, 100, 23, false, QPoint(52, 0)},
      {1, 202, 10, true, std::nullopt},
      {1, 100, 21, true, QPoint(52, 1)},      // only 3 pixels to spare: not moved
  };
  for (const auto& c : cases) {
    EXPECT_EQ(grid.CaptionOrigin(c.n, c.textWidth, c.fontHeight, c.pressed), c.origin)
        << c.n << " " << c.textWidth << "x" << c.fontHeight << (c.pressed ? " pressed" : "");
  }
}

TEST(ManyBtnModel, FitFontSizeGrowsShrinksAndRespectsTheHeight) {
  // A made-up font: each character is as wide as the size, the line a
  // quarter higher than the size.
  int calls = 0;
  const TManyBtnModel::TMeasure measure = [&calls](int size, const QString& text) {
    ++calls;
    return QSize(size * int(text.size()), size + size / 4);
  };
  TManyBtnModel grid = Grid(205, 197, 2, 1);  // cells 205 × 98
  grid.SetCaptions({QStringLiteral("ab"), QStringLiteral("abcd")});
  grid.SetSize(205, 197);
  // Grows while more than 13 + 2 pixels are free: 4 × 48 = 192 leaves 13.
  // The height 60 leaves 38 of 98: enough.
  EXPECT_EQ(grid.FitFontSize(10, measure), 48);
  EXPECT_EQ(grid.FitFontSize(-10, measure), 48);  // a negative size counts as positive
  // Shrinks while fewer than 13 are free.
  EXPECT_EQ(grid.FitFontSize(60, measure), 48);

  // Low cells: cut to the height that leaves 24 / 15 + 3 pixels, 20.
  grid.SetSize(205, 48);  // cells 205 × 24
  EXPECT_EQ(grid.FitFontSize(10, measure), 16);

  // Every caption empty: the font stays.
  grid.SetCaptions({QString(), QString()});
  EXPECT_EQ(grid.FitFontSize(10, measure), std::nullopt);

  // A caption that does not grow with the font stops at the limit instead
  // of running forever.
  grid.SetCaptions({QStringLiteral("\u200b")});
  grid.SetSize(205, 2000);
  calls = 0;
  const THangGuard guard(std::chrono::seconds(30), "fitting a caption of zero width");
  const auto zeroWidth = [&calls](int size, const QString&) {
    ++calls;
    return QSize(0, size);
  };
  const auto size = grid.FitFontSize(10, zeroWidth);
  ASSERT_TRUE(size.has_value());
  EXPECT_LE(*size, TManyBtnModel::kMaxFitSize);
  EXPECT_LT(calls, 3 * TManyBtnModel::kMaxFitSize);
}

}  // namespace
