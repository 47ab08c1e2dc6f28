// The colour tables: defaults given as red, green, blue parts must land in
// the right bytes, and member letters find their colours.

#include "editor/ColorTables.h"

#include <gtest/gtest.h>

namespace {

TEST(SettingsColorTables, MemberDefaultsMatchTheirRgbParts) {
  struct Rgb {
    int r, g, b;
  } parts[] = {
      {255, 0, 96},   {255, 128, 96}, {255, 192, 64}, {255, 255, 128}, {192, 255, 64}, {32, 255, 64},
      {0, 192, 0},    {64, 128, 64},  {0, 192, 160},  {0, 224, 255},   {0, 160, 255},  {32, 96, 255},
      {160, 96, 255}, {255, 96, 255}, {255, 32, 192}, {160, 96, 64},   {128, 128, 128},
  };
  const TMemberColors colors = DefaultMemberColors();
  for (int n = 1; n <= kMemberColorCount; ++n) {
    const Rgb& p = parts[n - 1];
    EXPECT_EQ(colors[size_t(n)], ColorFromRgb(p.r, p.g, p.b)) << "member " << n;
    EXPECT_EQ(ColorRed(colors[size_t(n)]), p.r) << n;
    EXPECT_EQ(ColorBlue(colors[size_t(n)]), p.b) << n;
  }
}

TEST(SettingsColorTables, CategoryDefaultsByName) {
  const int navy = ColorFromRgb(0, 0, 128), maroon = ColorFromRgb(128, 0, 0), red = ColorFromRgb(255, 0, 0);
  const int black = 0, blue = ColorFromRgb(0, 0, 255), magenta = ColorFromRgb(255, 0, 255);
  const int silver = ColorFromRgb(192, 192, 192);
  const TCategoryColors expected = {navy, maroon, red,     black,   blue,    blue,    blue,  blue,
                                    blue, magenta, magenta, magenta, red,    magenta, silver};
  EXPECT_EQ(DefaultCategoryColors(), expected);
}

TEST(SettingsColorTables, MemberLetters) {
  struct Case {
    char16_t c;
    int index;
  } cases[] = {{u'A', 1}, {u'O', 15}, {u'Z', 16}, {u' ', 17}, {u'P', 0}, {u'a', 0}, {u'1', 0}, {u'\0', 0}};
  for (const Case& c : cases) EXPECT_EQ(MemberColorIndex(c.c), c.index) << char(c.c);
}

TEST(SettingsColorTables, Captions) {
  EXPECT_EQ(CategoryCaption(0), QString::fromUtf8("HEADコマンド"));
  EXPECT_EQ(CategoryCaption(12), QString::fromUtf8("再現マクロ${}"));
  EXPECT_EQ(CategoryCaption(14), QString::fromUtf8("一行コメント;～"));
  EXPECT_TRUE(CategoryCaption(15).isEmpty());
  EXPECT_TRUE(CategoryCaption(-1).isEmpty());
  EXPECT_EQ(MemberColorsCaption(), QString::fromUtf8("メンバ･フィンガー宣言"));
}

}  // namespace
