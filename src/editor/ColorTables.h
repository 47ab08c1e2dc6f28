#pragma once
// The colours of syntax colouring: one per category of the fifteen scanner
// patterns 0 … 14, and one per member letter for "@" and "#" declarations.
// A colour is a 24-bit number with red in the low byte, then green, then
// blue (0x0000FF is red, 0xFF0000 is blue), as the settings file stores it.

#include <QString>

#include <array>

using TCategoryColors = std::array<int, 15>;
// Indexed 1 … 17 like the member string below; element 0 is not used.
using TMemberColors = std::array<int, 18>;

constexpr int kCategoryCount = 15;
constexpr int kMemberColorCount = 17;

// The characters a member colour belongs to: A … O (1 … 15), Z (16) and the
// blank (17).
constexpr char kMemberString[] = "ABCDEFGHIJKLMNOZ ";

// The default tables.
TCategoryColors DefaultCategoryColors();
TMemberColors DefaultMemberColors();

// 1 … 17 for a character of the member string, 0 for any other character.
int MemberColorIndex(char16_t c);

// The settings dialog's caption of category 0 … 14 (empty outside).
QString CategoryCaption(int index);
// The caption of the member colours' entry.
QString MemberColorsCaption();

// System colours: 0x80000000 + the desktop's colour index (window text 8,
// window 5 …); they follow the desktop's palette.  The dialogs offer them
// beside the fixed colours.
constexpr int kSystemColorBase = int(0x80000000u);
constexpr int kLastSystemColorIndex = 30;
constexpr bool IsSystemColor(int color) {
  return (unsigned(color) & 0xFFFFFF00u) == 0x80000000u && int(unsigned(color) & 0xFFu) <= kLastSystemColorIndex;
}
constexpr int SystemColor(int index) { return int(0x80000000u | unsigned(index)); }
constexpr int kWindowTextColor = SystemColor(8);  // the editor's default text colour
constexpr int kWindowColor = SystemColor(5);      // its default background
// A number that names a colour: 24-bit RGB or a system colour.
constexpr bool IsColorValue(int color) { return (color >= 0 && color <= 0xFFFFFF) || IsSystemColor(color); }

// Colour parts and construction in this byte order.
constexpr int ColorRed(int color) { return color & 0xFF; }
constexpr int ColorGreen(int color) { return (color >> 8) & 0xFF; }
constexpr int ColorBlue(int color) { return (color >> 16) & 0xFF; }
constexpr int ColorFromRgb(int red, int green, int blue) {
  return (red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16;
}
