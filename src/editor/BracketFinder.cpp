#include "editor/BracketFinder.h"

#include "editor/ColorScanner.h"

#include <algorithm>

namespace {

using TRange = TBracketFinder::TRange;

constexpr int kCommandCount = 9;     // patterns 0 … 8 of the colouring
constexpr int kCommandLength = 6;    // "*HEAD\""

// Does a command's opening ("*TEXT\"" …) start at |at|?
bool CommandAt(std::u16string_view line, std::size_t at) {
  if (line.size() - at < static_cast<std::size_t>(kCommandLength)) return false;
  const auto& patterns = TColorScanner::PatternTexts();
  for (int p = 0; p < kCommandCount; ++p) {
    const std::string_view pattern = patterns[static_cast<std::size_t>(p)];
    if (std::equal(pattern.begin(), pattern.end(), line.begin() + static_cast<std::ptrdiff_t>(at),
                   [](char a, char16_t b) { return static_cast<char16_t>(static_cast<unsigned char>(a)) == b; }))
      return true;
  }
  return false;
}

void Add(std::vector<TRange>& ranges, int begin, int end) {
  if (!ranges.empty() && begin <= ranges.back().end) {
    ranges.back().end = std::max(ranges.back().end, end);
    return;
  }
  ranges.push_back({begin, end});
}

// Counts |same| up and |partner| down from |from| in |direction| (+1 or -1),
// stepping over the quiet ranges; the index where the count reaches zero,
// else -1.
int Scan(std::u16string_view line, const std::vector<TRange>& quiet, int from, int direction, char16_t same,
         char16_t partner, int& depth) {
  const int n = static_cast<int>(line.size());
  if (direction > 0) {
    std::size_t r = 0;
    for (int i = std::max(from, 0); i < n; ++i) {
      while (r < quiet.size() && quiet[r].end <= i) ++r;
      if (r < quiet.size() && quiet[r].begin <= i) {
        i = quiet[r].end - 1;
        continue;
      }
      const char16_t c = line[static_cast<std::size_t>(i)];
      if (c == same) ++depth;
      else if (c == partner && --depth == 0) return i;
    }
  } else {
    int r = static_cast<int>(quiet.size()) - 1;
    for (int i = std::min(from, n - 1); i >= 0; --i) {
      while (r >= 0 && quiet[static_cast<std::size_t>(r)].begin > i) --r;
      if (r >= 0 && quiet[static_cast<std::size_t>(r)].end > i) {
        i = quiet[static_cast<std::size_t>(r)].begin;
        continue;
      }
      const char16_t c = line[static_cast<std::size_t>(i)];
      if (c == same) ++depth;
      else if (c == partner && --depth == 0) return i;
    }
  }
  return -1;
}

bool Quiet(const std::vector<TRange>& quiet, int at) {
  for (const TRange& r : quiet) {
    if (r.begin > at) return false;
    if (at < r.end) return true;
  }
  return false;
}

}  // namespace

char16_t TBracketFinder::Partner(char16_t c) {
  switch (c) {
    case u'(': return u')';
    case u')': return u'(';
    case u'[': return u']';
    case u']': return u'[';
    case u'{': return u'}';
    case u'}': return u'{';
    default: return 0;
  }
}

void TBracketFinder::QuietRanges(std::u16string_view line, std::vector<TRange>& ranges) {
  ranges.clear();
  const std::size_t n = line.size();
  // Everything from the first ";" on is comment, so only command texts that
  // start before it matter.
  const std::size_t comment = std::min(line.find(u';'), n);
  for (std::size_t star = line.find(u'*'); star < comment; star = line.find(u'*', star + 1)) {
    if (!CommandAt(line, star)) continue;
    // Up to and including the closing quote (or a stray carriage return),
    // else to the end of the line.
    std::size_t end = line.find_first_of(u"\"\r", star + kCommandLength);
    end = end < n ? end + 1 : n;
    Add(ranges, static_cast<int>(star), static_cast<int>(end));
  }
  if (comment < n) Add(ranges, static_cast<int>(comment), static_cast<int>(n));
}

TBracketFinder::TResult TBracketFinder::Find(TLines& lines, int caretLine, int caretColumn, const TLimits& limits) {
  TResult result;
  const int lineCount = lines.Count();
  if (caretLine < 0 || caretLine >= lineCount || caretColumn < 0) return result;
  const int length = lines.Length(caretLine);
  if (caretColumn > length) return result;
  // A long line is read around the caret only.
  int offset = 0;
  int end = length;
  if (length > limits.longLine) {
    offset = std::max(0, caretColumn - limits.longLine);
    end = std::min(length, caretColumn + limits.longLine);
  }
  std::u16string_view text = lines.Text(caretLine, offset, end);
  const bool cutBefore = offset > 0;
  const bool cutAfter = offset + static_cast<int>(text.size()) < length;

  std::vector<TRange> quiet;
  QuietRanges(text, quiet);
  const int column = caretColumn - offset;
  const auto bracketAt = [&](int i) {
    return i >= 0 && i < static_cast<int>(text.size()) && Partner(text[static_cast<std::size_t>(i)]) != 0 &&
           !Quiet(quiet, i);
  };
  int at = bracketAt(column) ? column : bracketAt(column - 1) ? column - 1 : -1;
  if (at < 0) return result;

  const char16_t same = text[static_cast<std::size_t>(at)];
  const char16_t partner = Partner(same);
  const int direction = IsOpening(same) ? 1 : -1;
  result.line = caretLine;
  result.column = at + offset;

  const auto matched = [&](int line, int partnerColumn) {
    result.state = TState::kMatched;
    result.partnerLine = line;
    result.partnerColumn = partnerColumn;
    return result;
  };

  int depth = 1;
  if (int found = Scan(text, quiet, at + direction, direction, same, partner, depth); found >= 0)
    return matched(caretLine, found + offset);
  if (direction > 0 ? cutAfter : cutBefore) return result;  // the rest of the line was not read

  long long budget = limits.characters;
  for (int step = 1; step <= limits.lines; ++step) {
    const int line = caretLine + direction * step;
    if (line < 0 || line >= lineCount) {
      result.state = TState::kUnmatched;
      return result;
    }
    const int size = lines.Length(line);
    if (size > limits.longLine) return result;
    budget -= static_cast<long long>(size) + 1;
    if (budget < 0) return result;
    text = lines.Text(line, 0, size);
    QuietRanges(text, quiet);
    const int from = direction > 0 ? 0 : static_cast<int>(text.size()) - 1;
    if (int found = Scan(text, quiet, from, direction, same, partner, depth); found >= 0)
      return matched(line, found);
  }
  return result;
}
