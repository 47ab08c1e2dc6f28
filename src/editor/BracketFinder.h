#pragma once
// TBracketFinder: the partner of the bracket at the caret, for "()", "[]"
// and "{}".
//
// Brackets inside comments and inside the quoted texts of commands do not
// count, and the two are recognised as the colouring recognises them: a
// ";" starts a comment that runs to the end of its line (wherever it
// stands, even inside a command's text), and "*HEAD\"" … "*ROOM\"" start a
// command text that runs to the next double quote or the end of the line.
//
// Each kind of bracket is counted on its own, so in "( [ )" the round
// brackets are a pair and the "[" has no partner: the user sees which
// bracket is the broken one.
//
// The search is bounded, so that a caret move never reads a large document
// through: it reads at most Limits::lines lines and Limits::characters
// characters in its direction.  A partner beyond that is not looked for
// (the result is kNone, not kUnmatched); only a search that reached the
// start or end of the text, or the end of what the bracket encloses, calls
// a bracket unmatched.  A line longer than Limits::longLine is read only
// within that distance of the caret (on the caret's line; the part read is
// then taken as if the line began there) and ends the search elsewhere.
//
// Works on UTF-16 lines without their line breaks; standard library only.

#include <cstdint>
#include <string_view>
#include <vector>

class TBracketFinder {
 public:
  struct TLimits {
    int lines = 2000;              // lines read beyond the caret's, each way
    int characters = 1 << 18;      // characters read beyond the caret's line
    int longLine = 1 << 15;        // see above
  };

  enum class TState { kNone, kMatched, kUnmatched };

  struct TResult {
    TState state = TState::kNone;
    int line = -1;  // the bracket at the caret
    int column = -1;
    int partnerLine = -1;  // its partner, when kMatched
    int partnerColumn = -1;
  };

  // The text the finder reads, line by line (lines 0 … Count() - 1).
  class TLines {
   public:
    virtual ~TLines() = default;
    virtual int Count() const = 0;
    virtual int Length(int line) = 0;
    // Characters begin … end - 1 of |line| (0 <= begin <= end <= Length);
    // the view need only stay valid until the next call.  A long line is
    // asked for a part only, so it need not be copied whole.
    virtual std::u16string_view Text(int line, int begin, int end) = 0;
  };

  // The bracket right of the caret (the character the caret stands on),
  // else the one left of it, and its partner.
  static TResult Find(TLines& lines, int caretLine, int caretColumn, const TLimits& limits);
  static TResult Find(TLines& lines, int caretLine, int caretColumn) {
    return Find(lines, caretLine, caretColumn, TLimits{});
  }

  // Characters begin … end - 1 of a line.
  struct TRange {
    int begin = 0;
    int end = 0;
  };
  // The parts of |line| that are comment or command text, in order and
  // disjoint.
  static void QuietRanges(std::u16string_view line, std::vector<TRange>& ranges);

  // "(" → ")", ")" → "(" …; 0 for anything that is no bracket.
  static char16_t Partner(char16_t c);
  static bool IsOpening(char16_t c) { return c == u'(' || c == u'[' || c == u'{'; }
  static bool IsClosing(char16_t c) { return c == u')' || c == u']' || c == u'}'; }
};
