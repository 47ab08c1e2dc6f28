#pragma once
// TColorScanner: the colour of every byte of one line of Zelmo source, as a
// colour index (which category colour, which member colour, or the plain
// text colour), so it does not depend on the colour values themselves.
//
// The pieces: each occurrence of the seventeen patterns below, found by a
// TEBMSearch in verified, case-sensitive mode, starts a piece whose end
// depends on the pattern (the closing quote of a command, the closing
// bracket of an opener, the rest of the line for comments and declarations).
// A byte's colour is that of the last piece, in the engine's report order,
// that covers it; bytes no piece covers keep the text colour.  Computing
// that directly (painting each piece over the earlier ones) costs the sum of
// the piece lengths, which is quadratic on a long line of unclosed openers;
// here the pieces are applied last-first and each byte is coloured once.
//
// Standard library only.

#include "editor/EBM.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

class TColorScanner {
 public:
  using ColorIndex = std::uint8_t;

  static constexpr int kCategoryCount = 15;  // patterns 0 ... 14
  static constexpr int kMemberCount = 17;    // "ABCDEFGHIJKLMNOZ "
  static constexpr int kPatternCount = 17;
  static constexpr int kFingerPattern = 15;  // "#"
  static constexpr int kMemberPattern = 16;  // "@"

  // Colour indexes: 0 the text colour, then the categories, then members.
  static constexpr ColorIndex kText = 0;
  static constexpr ColorIndex Category(int index) { return static_cast<ColorIndex>(1 + index); }
  static constexpr ColorIndex Member(int n) { return static_cast<ColorIndex>(kCategoryCount + n); }
  static constexpr bool IsCategory(ColorIndex c) { return c >= 1 && c <= kCategoryCount; }
  static constexpr bool IsMember(ColorIndex c) {
    return c > kCategoryCount && c <= kCategoryCount + kMemberCount;
  }
  static constexpr int CategoryOf(ColorIndex c) { return c - 1; }  // 0 ... 14
  static constexpr int MemberOf(ColorIndex c) { return c - kCategoryCount; }  // 1 ... 17

  // The seventeen patterns in their order; a pattern's number is its
  // category (and colour index) for 0 ... 14.
  static const std::array<std::string_view, kPatternCount>& PatternTexts();
  // The member characters; "@" or "#" followed by the n-th of them (from 1)
  // takes member colour n.
  static constexpr std::string_view kMemberLetters = "ABCDEFGHIJKLMNOZ ";

  TColorScanner();

  // Colours the bytes of one line (code page 932, without its line break;
  // a carriage return inside it ends pieces as a line break would).
  // |colors| is resized to line.size().  Any bytes are accepted; nothing
  // outside |line| is read.
  void ScanLine(std::string_view line, std::vector<ColorIndex>& colors);

 private:
  struct Piece {
    std::uint32_t begin;  // first byte
    std::uint32_t end;    // one past the last byte
    ColorIndex color;
  };

  // First position >= from holding |target| (or a carriage return), else
  // the line length.  Queries arrive almost in increasing order, so the last
  // answer is reused and the line is searched about once per target.
  class NextByte {
   public:
    void Reset(std::string_view line, char target);
    std::size_t From(std::size_t from);

   private:
    std::size_t Find(std::size_t from) const;
    std::string_view line_;
    char target_ = 0;
    std::size_t asked_ = 0;   // the last query
    std::size_t answer_ = 0;  // its answer
    bool valid_ = false;
  };

  void CollectPieces(std::string_view line);
  void PaintPieces(std::size_t length, std::vector<ColorIndex>& colors);

  TEBMSearch engine_;
  std::vector<Piece> pieces_;
  std::vector<std::uint32_t> next_free_;  // painting: next uncoloured byte
  // Closing bytes: '"' for commands, ')' ']' '}' '\'' for openers, and a
  // carriage return alone for comments and declarations.
  enum { kQuote, kParen, kBracket, kBrace, kApostrophe, kLineEnd, kFinderCount };
  std::array<NextByte, kFinderCount> finders_;
};
