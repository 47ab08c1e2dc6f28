#pragma once
// Reference answers for the search engine and the colouring, written the
// slow and obvious way so the fast code can be checked against them.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace oracle {

struct Hit {
  std::size_t pos;
  int index;
  bool operator==(const Hit&) const = default;
};

inline unsigned char Upper(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }

// Character starts of |text| read from its first byte: a lead byte with a
// valid second byte makes one double-byte character.
inline std::vector<bool> CharStarts(std::string_view text) {
  std::vector<bool> starts(text.size(), false);
  for (std::size_t i = 0; i < text.size();) {
    starts[i] = true;
    const auto c = static_cast<unsigned char>(text[i]);
    const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    if (lead && i + 1 < text.size()) {
      const auto t = static_cast<unsigned char>(text[i + 1]);
      if ((t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFC)) {
        i += 2;
        continue;
      }
    }
    ++i;
  }
  return starts;
}

// Every occurrence, by last byte, shortest first; of equal patterns the one
// with the highest number.
inline std::vector<Hit> AllHits(std::string_view text, const std::vector<std::string>& patterns,
                                bool ignore_case, bool verified) {
  std::vector<Hit> hits;
  const auto starts = CharStarts(text);
  std::size_t max_len = 0;
  for (const auto& p : patterns) max_len = std::max(max_len, p.size());
  std::vector<std::vector<std::size_t>> by_length(max_len + 1);
  for (std::size_t i = 0; i < patterns.size(); ++i) by_length[patterns[i].size()].push_back(i);
  for (std::size_t end = 0; end < text.size(); ++end) {
    for (std::size_t len = 1; len <= max_len && len <= end + 1; ++len) {
      const std::size_t pos = end + 1 - len;
      int found = -1;
      for (std::size_t i : by_length[len]) {
        const std::string& p = patterns[i];
        bool same = true;
        for (std::size_t k = 0; k < len && same; ++k) {
          auto a = static_cast<unsigned char>(text[pos + k]);
          auto b = static_cast<unsigned char>(p[k]);
          if (ignore_case) a = Upper(a), b = Upper(b);
          same = a == b;
        }
        if (same) found = static_cast<int>(i);
      }
      if (found >= 0 && (!verified || starts[pos])) hits.push_back({pos, found});
    }
  }
  return hits;
}

// The colour of every byte of a line: each piece painted over the earlier
// ones, in report order.  Colour codes as TColorScanner: 0 text, 1 + i
// category i, 15 + n member n.
inline std::vector<std::uint8_t> LineColors(std::string_view line) {
  static const std::vector<std::string> patterns = {
      "*HEAD\"", "*TEXT\"", "*STOP\"", "*MARK\"", "*FONT\"", "*WAVE\"", "*FING\"", "*DRUM\"", "*ROOM\"",
      "(", "[", "{", "${", "'", ";", "#", "@"};
  static const std::string closers = ")]}}'";
  static const std::string members = "ABCDEFGHIJKLMNOZ ";
  std::vector<std::uint8_t> colors(line.size(), 0);
  const auto first = [&](std::size_t from, char closer) {
    std::size_t i = from;
    while (i < line.size() && line[i] != '\r' && (closer == 0 || line[i] != closer)) ++i;
    return i < line.size() ? i + 1 : line.size();
  };
  for (const Hit& hit : AllHits(line, patterns, false, true)) {
    std::size_t end;
    std::uint8_t color = static_cast<std::uint8_t>(1 + hit.index);
    if (hit.index <= 8) {
      end = first(hit.pos + 6, '"');
    } else if (hit.index <= 13) {
      end = first(hit.pos + 1, closers[static_cast<std::size_t>(hit.index - 9)]);
    } else if (hit.index == 14) {
      end = first(hit.pos + 1, 0);
    } else {
      if (hit.pos + 1 >= line.size()) continue;
      const std::size_t n = members.find(line[hit.pos + 1]);
      if (n == std::string::npos) continue;
      color = static_cast<std::uint8_t>(15 + n + 1);
      end = first(hit.pos + 2, 0);
    }
    for (std::size_t i = hit.pos; i < end; ++i) colors[i] = color;
  }
  return colors;
}

}  // namespace oracle
