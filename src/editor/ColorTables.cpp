#include "editor/ColorTables.h"

namespace {

constexpr TCategoryColors kCategoryDefaults = {
    0x800000,  // *HEAD"   navy
    0x000080,  // *TEXT"   maroon
    0x0000FF,  // *STOP"   red
    0x000000,  // *MARK"   black
    0xFF0000,  // *FONT"   blue
    0xFF0000,  // *WAVE"
    0xFF0000,  // *FING"
    0xFF0000,  // *DRUM"
    0xFF0000,  // *ROOM"
    0xFF00FF,  // (        magenta
    0xFF00FF,  // [
    0xFF00FF,  // {
    0x0000FF,  // ${       red
    0xFF00FF,  // '
    0xC0C0C0,  // ;        silver
};

constexpr TMemberColors kMemberDefaults = {
    0,         // unused
    0x6000FF,  // A
    0x6080FF,  // B
    0x40C0FF,  // C
    0x80FFFF,  // D
    0x40FFC0,  // E
    0x40FF20,  // F
    0x00C000,  // G
    0x408040,  // H
    0xA0C000,  // I
    0xFFE000,  // J
    0xFFA000,  // K
    0xFF6020,  // L
    0xFF60A0,  // M
    0xFF60FF,  // N
    0xC020FF,  // O
    0x4060A0,  // Z
    0x808080,  // blank
};

}  // namespace

TCategoryColors DefaultCategoryColors() { return kCategoryDefaults; }

TMemberColors DefaultMemberColors() { return kMemberDefaults; }

int MemberColorIndex(char16_t c) {
  for (int i = 0; i < kMemberColorCount; ++i)
    if (char16_t(kMemberString[i]) == c) return i + 1;
  return 0;
}

QString CategoryCaption(int index) {
  static const char16_t* const kCaptions[kCategoryCount] = {
      u"HEADコマンド", u"TEXTコマンド", u"STOPコマンド", u"MARKコマンド", u"FONTコマンド",
      u"WAVEコマンド", u"FINGコマンド", u"DRUMコマンド", u"ROOMコマンド", u"連符記号()",
      u"和音記号[]",   u"無名マクロ{}", u"再現マクロ${}", u"コード記号''", u"一行コメント;\uFF5E",
  };
  if (index < 0 || index >= kCategoryCount) return QString();
  return QString::fromUtf16(kCaptions[index]);
}

QString MemberColorsCaption() { return QString::fromUtf16(u"メンバ\uFF65フィンガー宣言"); }
