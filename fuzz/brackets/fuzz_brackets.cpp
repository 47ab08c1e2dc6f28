// Lines made of brackets, comment marks, command openings and quotes, a
// caret and limits from the input.  The finder gives what a plain reading of
// its rules gives: every character marked comment or command text one by
// one, then the brackets counted outward from the caret's bracket, line by
// line, within the same limits.  Its quiet ranges are in order, disjoint
// and mark exactly those characters, and it asks only for parts of lines
// that exist.
// Input: bytes 0-6 caret and limits, then the text ("\n" between lines).

#include "FuzzInput.h"
#include "editor/BracketFinder.h"

#include <string>
#include <vector>

namespace {

using TResult = TBracketFinder::TResult;
using TState = TBracketFinder::TState;

const char16_t* const kCommands[] = {u"*HEAD\"", u"*TEXT\"", u"*STOP\"", u"*MARK\"", u"*FONT\"",
                                     u"*WAVE\"", u"*FING\"", u"*DRUM\"", u"*ROOM\""};

struct TLinesInMemory : TBracketFinder::TLines {
  std::vector<std::u16string> lines;
  std::u16string piece;  // a copy, so a read past the part asked for is caught
  int Count() const override { return int(lines.size()); }
  int Length(int line) override {
    FUZZ_CHECK(line >= 0 && line < Count());
    return int(lines[size_t(line)].size());
  }
  std::u16string_view Text(int line, int begin, int end) override {
    FUZZ_CHECK(line >= 0 && line < Count() && 0 <= begin && begin <= end && end <= Length(line));
    piece.assign(lines[size_t(line)], size_t(begin), size_t(end - begin));
    piece.shrink_to_fit();
    return piece;
  }
};

std::vector<bool> PlainQuiet(std::u16string_view line) {
  const size_t n = line.size();
  std::vector<bool> quiet(n, false);
  size_t comment = line.find(u';');
  if (comment == line.npos) comment = n;
  for (size_t i = comment; i < n; ++i) quiet[i] = true;
  for (size_t star = 0; star < comment; ++star) {
    bool command = false;
    for (const char16_t* c : kCommands) command = command || line.substr(star, 6) == c;
    if (!command) continue;
    size_t end = star + 6;
    while (end < n && line[end] != u'"' && line[end] != u'\r') ++end;
    end = end < n ? end + 1 : n;
    for (size_t i = star; i < end; ++i) quiet[i] = true;
  }
  return quiet;
}

// Counts from |from| in |direction|; the partner's index or -1.
int PlainScan(std::u16string_view line, int from, int direction, char16_t same, char16_t partner, int& depth) {
  const std::vector<bool> quiet = PlainQuiet(line);
  for (int i = from; i >= 0 && i < int(line.size()); i += direction) {
    if (quiet[size_t(i)]) continue;
    if (line[size_t(i)] == same) ++depth;
    else if (line[size_t(i)] == partner && --depth == 0) return i;
  }
  return -1;
}

TResult Plain(const std::vector<std::u16string>& lines, int caretLine, int caretColumn,
              const TBracketFinder::TLimits& limits) {
  TResult result;
  if (caretLine < 0 || caretLine >= int(lines.size()) || caretColumn < 0) return result;
  const std::u16string& whole = lines[size_t(caretLine)];
  const int length = int(whole.size());
  if (caretColumn > length) return result;
  int offset = 0, end = length;
  if (length > limits.longLine) {
    offset = std::max(0, caretColumn - limits.longLine);
    end = std::min(length, caretColumn + limits.longLine);
  }
  const std::u16string_view text = std::u16string_view(whole).substr(size_t(offset), size_t(end - offset));
  const std::vector<bool> quiet = PlainQuiet(text);
  const int column = caretColumn - offset;
  auto bracketAt = [&](int i) {
    return i >= 0 && i < int(text.size()) && TBracketFinder::Partner(text[size_t(i)]) != 0 && !quiet[size_t(i)];
  };
  const int at = bracketAt(column) ? column : bracketAt(column - 1) ? column - 1 : -1;
  if (at < 0) return result;
  const char16_t same = text[size_t(at)];
  const char16_t partner = TBracketFinder::Partner(same);
  const int direction = TBracketFinder::IsOpening(same) ? 1 : -1;
  result.line = caretLine;
  result.column = at + offset;
  int depth = 1;
  if (const int found = PlainScan(text, at + direction, direction, same, partner, depth); found >= 0) {
    result.state = TState::kMatched;
    result.partnerLine = caretLine;
    result.partnerColumn = found + offset;
    return result;
  }
  if (direction > 0 ? end < length : offset > 0) return result;
  long long budget = limits.characters;
  for (int step = 1; step <= limits.lines; ++step) {
    const int line = caretLine + direction * step;
    if (line < 0 || line >= int(lines.size())) {
      result.state = TState::kUnmatched;
      return result;
    }
    const std::u16string& next = lines[size_t(line)];
    if (int(next.size()) > limits.longLine) return result;
    budget -= (long long)next.size() + 1;
    if (budget < 0) return result;
    const int from = direction > 0 ? 0 : int(next.size()) - 1;
    if (const int found = PlainScan(next, from, direction, same, partner, depth); found >= 0) {
      result.state = TState::kMatched;
      result.partnerLine = line;
      result.partnerColumn = found;
      return result;
    }
  }
  return result;
}

bool Same(const TResult& a, const TResult& b) {
  return a.state == b.state && a.line == b.line && a.column == b.column && a.partnerLine == b.partnerLine &&
         a.partnerColumn == b.partnerColumn;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzInput in(data, size);
  const int caretLine = int(in.Int(-1, 40));
  const int caretColumn = int(in.Int(-1, 300));
  TBracketFinder::TLimits limits;
  const uint8_t choice = in.Byte();
  if (choice & 1) {
    limits.lines = int(in.Int(0, 12));
    limits.characters = int(in.Int(0, 400));
    limits.longLine = int(in.Int(0, 80));
  } else {
    in.Byte(), in.Byte(), in.Byte();
  }

  // The text: mostly the characters that matter, now and then a whole command opening.
  static const std::u16string kAlphabet = u"()[]{}(){};\"*\r a\n\n";
  TLinesInMemory lines;
  lines.lines.emplace_back();
  while (!in.Empty()) {
    const uint8_t b = in.Byte();
    if (b >= 0xF0) {
      lines.lines.back() += kCommands[b % 9];
      continue;
    }
    const char16_t c = kAlphabet[b % kAlphabet.size()];
    if (c == u'\n') lines.lines.emplace_back();
    else lines.lines.back() += (b >= 0xE0 ? u'\u3042' : c);
  }

  for (const std::u16string& line : lines.lines) {
    std::vector<TBracketFinder::TRange> ranges;
    TBracketFinder::QuietRanges(line, ranges);
    std::vector<bool> marked(line.size(), false);
    int previousEnd = -1;
    for (const auto& r : ranges) {
      FUZZ_CHECK(r.begin > previousEnd && r.begin < r.end && r.end <= int(line.size()));
      for (int i = r.begin; i < r.end; ++i) marked[size_t(i)] = true;
      previousEnd = r.end;
    }
    FUZZ_CHECK(marked == PlainQuiet(line));
  }

  const TResult got = TBracketFinder::Find(lines, caretLine, caretColumn, limits);
  FUZZ_CHECK(Same(got, Plain(lines.lines, caretLine, caretColumn, limits)));
  return 0;
}
