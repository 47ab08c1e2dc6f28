#include "editor/ColorScanner.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

const std::array<std::string_view, TColorScanner::kPatternCount>& TColorScanner::PatternTexts() {
  static const std::array<std::string_view, kPatternCount> patterns = {
      "*HEAD\"", "*TEXT\"", "*STOP\"", "*MARK\"", "*FONT\"", "*WAVE\"",
      "*FING\"", "*DRUM\"", "*ROOM\"", "(",       "[",       "{",
      "${",      "'",       ";",       "#",       "@"};
  return patterns;
}

TColorScanner::TColorScanner() {
  std::vector<std::string> patterns;
  for (std::string_view p : PatternTexts()) patterns.emplace_back(p);
  engine_.SetPatterns(std::move(patterns));
  // Verified: a "[" or "@" that is the second byte of a Japanese character
  // starts nothing.  Letter case is respected ("*head\"" is not a command).
  engine_.SetOptions(TEBMSearch::kVerified);
  engine_.Prepare();
}

void TColorScanner::NextByte::Reset(std::string_view line, char target) {
  line_ = line;
  target_ = target;
  valid_ = false;
}

std::size_t TColorScanner::NextByte::Find(std::size_t from) const {
  if (from >= line_.size()) return line_.size();
  const void* hit = std::memchr(line_.data() + from, target_, line_.size() - from);
  return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - line_.data()) : line_.size();
}

std::size_t TColorScanner::NextByte::From(std::size_t from) {
  if (!valid_) {
    answer_ = Find(from);
  } else if (from >= asked_) {
    // The last answer is the first hit at or after the last query, so it is
    // also the first at or after this one unless it lies before it.
    if (answer_ < from) answer_ = Find(from);
  } else {
    // A step back (a longer pattern ending on the same byte): only the few
    // bytes between the two queries are new.
    for (std::size_t i = from; i < asked_; ++i)
      if (line_[i] == target_) {
        answer_ = i;
        break;
      }
  }
  asked_ = from;
  valid_ = true;
  return answer_;
}

void TColorScanner::ScanLine(std::string_view line, std::vector<ColorIndex>& colors) {
  // Piece bounds are 32-bit; a longer line (which no editor shows) is
  // coloured over its first 4 GiB only.
  constexpr std::size_t kMaxLine = std::numeric_limits<std::uint32_t>::max() - 1;
  const std::string_view scanned = line.substr(0, std::min(line.size(), kMaxLine));
  CollectPieces(scanned);
  PaintPieces(scanned.size(), colors);
  colors.resize(line.size(), kText);
}

void TColorScanner::CollectPieces(std::string_view line) {
  pieces_.clear();
  static constexpr char kClosing[kFinderCount] = {'"', ')', ']', '}', '\'', '\r'};
  for (int f = 0; f < kFinderCount; ++f) finders_[static_cast<std::size_t>(f)].Reset(line, kClosing[f]);
  NextByte& line_end = finders_[kLineEnd];
  // The end of a piece: the first closing byte (or line end) at |from| or
  // later; the piece includes it.
  const auto piece_end = [&](int finder, std::size_t from) -> std::size_t {
    std::size_t end = line_end.From(from);
    if (finder != kLineEnd) end = std::min(end, finders_[static_cast<std::size_t>(finder)].From(from));
    return end < line.size() ? end + 1 : line.size();
  };

  const std::size_t n = line.size();
  engine_.SetRange(line.data(), line.data() + n);
  while (engine_.Search()) {
    const int index = engine_.FoundIndex();
    const auto start = static_cast<std::size_t>(engine_.FoundPos() - line.data());
    std::size_t end = 0;
    ColorIndex color = Category(index);
    if (index <= 8) {
      // "*HEAD\"" ...: up to the closing quote after the opening one.
      end = piece_end(kQuote, start + 6);
    } else if (index <= 13) {
      static constexpr int kOpenerFinder[] = {kParen, kBracket, kBrace, kBrace, kApostrophe};
      end = piece_end(kOpenerFinder[index - 9], start + 1);
    } else if (index == 14) {
      end = piece_end(kLineEnd, start + 1);  // a comment runs to the line end
    } else {
      // "#" or "@" followed by a member character declares that member for
      // the rest of the line; anything else ("@1", "#a") is not coloured.
      if (start + 1 >= n) continue;
      const std::size_t member = kMemberLetters.find(line[start + 1]);
      if (member == std::string_view::npos) continue;
      color = Member(static_cast<int>(member) + 1);
      end = piece_end(kLineEnd, start + 2);
    }
    pieces_.push_back({static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end), color});
  }
}

// Later pieces win.  Applying them last-first, each piece only fills bytes
// no later piece took; next_free_ links every coloured byte to the next one
// that may still be free (with path halving), so each byte is written once.
void TColorScanner::PaintPieces(std::size_t length, std::vector<ColorIndex>& colors) {
  colors.assign(length, kText);
  if (pieces_.empty()) return;
  next_free_.resize(length + 1);
  for (std::size_t i = 0; i <= length; ++i) next_free_[i] = static_cast<std::uint32_t>(i);
  const auto find = [this](std::uint32_t i) {
    while (next_free_[i] != i) {
      next_free_[i] = next_free_[next_free_[i]];
      i = next_free_[i];
    }
    return i;
  };
  for (auto piece = pieces_.rbegin(); piece != pieces_.rend(); ++piece) {
    for (std::uint32_t i = find(piece->begin); i < piece->end; i = find(i + 1)) {
      colors[i] = piece->color;
      next_free_[i] = i + 1;
    }
  }
}
