#pragma once
// Colouring files ("*.zcl"): a colour set the user saves from the settings
// dialog and loads back later.  An INI file in code page 932 with one
// section "Coloring":
//
//   "0"  the editor's text colour      "1"  its background colour
//   "2" … "14"  the colours of categories 0 … 12 (HEADコマンド … 再現マクロ${})
//   "MC1" … "MC17"  the member colours A … O, Z and the blank
//
// The last two categories (コード記号'' and 一行コメント;～) are not part of the
// file, for compatibility with the files other installations write.  Values
// are written as "$00" and the colour in upper-case hexadecimal (at least six
// digits); they are read as decimal numbers or as "$" hexadecimal.

#include "common/Result.h"
#include "editor/ColorTables.h"

#include <QString>

#include <array>

// The seventeen colours the settings dialog edits, indexed as its list:
// 0 text, 1 background, 2 … 16 categories 0 … 14.
constexpr int kWorkingColorCount = 17;
using TWorkingColors = std::array<int, kWorkingColorCount>;

struct TColoringSet {
  TWorkingColors Colors{};
  TMemberColors Members{};
};

class TColoringFile {
 public:
  static QString SectionName() { return QStringLiteral("Coloring"); }
  // How many working colours the file holds (0 … 14).
  static constexpr int kStoredColors = 15;

  // The file's text for one colour: "$00" + upper-case hex, six digits at least.
  static QString FormatColor(int color);

  // Writes |set| into |path|: the file is read first, so sections and keys
  // of other programs survive; then it is written atomically.  Fails with a
  // Japanese message when the file cannot be read or written; the file is
  // then as it was.
  static TResult Save(const QString& path, const TColoringSet& set);

  // Reads |path| into |set|.  A missing key reads as black.  A value that is
  // not a colour (not a number, negative, beyond 24 bits and not a system
  // colour) ends the loading with a failure and a Japanese message; what was read before
  // it stays in |set|.  A file that cannot be read, or that has no
  // "Coloring" section at all (not a colouring file), changes nothing and
  // fails with a message.  Colours 15 and 16 are never touched.
  static TResult Load(const QString& path, TColoringSet& set);
};
