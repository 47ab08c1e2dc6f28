// Input: byte 0 the options, byte 1 the number of patterns (low three bits,
// plus one), then each pattern as a length byte (low three bits) and its
// bytes, then the text.  The engine must report exactly what the naive
// search reports, and the colouring scanner must colour the text as painting
// every piece in turn does.  The text sits at the very end of its own heap
// block, so a read past the range end is caught.

#include "editor/ColorScanner.h"
#include "editor/EBM.h"
#include "oracle.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int options = data[0] & 3;
  std::size_t count = (data[1] & 7) + 1;
  std::size_t at = 2;
  std::vector<std::string> patterns;
  while (count-- > 0 && at < size) {
    const std::size_t len = data[at++] & 7;
    const std::size_t take = std::min(len, size - at);
    patterns.emplace_back(reinterpret_cast<const char*>(data + at), take);
    at += take;
  }
  const std::size_t n = std::min<std::size_t>(size - at, 4096);
  std::unique_ptr<char[]> text(new char[n + 1]);  // never empty
  std::memcpy(text.get(), data + at, n);
  const std::string_view view(text.get(), n);

  TEBMSearch engine;
  engine.SetPatterns(patterns);
  engine.SetOptions(options);
  engine.SetRange(text.get(), text.get() + n);
  std::vector<oracle::Hit> got;
  while (engine.Search()) {
    got.push_back({static_cast<std::size_t>(engine.FoundPos() - text.get()), engine.FoundIndex()});
    if (got.size() > 8 * n + 8) std::abort();
  }
  if (got != oracle::AllHits(view, patterns, options & 1, options & 2)) std::abort();

  static TColorScanner scanner;
  std::vector<TColorScanner::ColorIndex> colors;
  scanner.ScanLine(view, colors);
  if (colors != oracle::LineColors(view)) std::abort();
  return 0;
}
