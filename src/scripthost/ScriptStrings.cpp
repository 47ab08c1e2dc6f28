#include "scripthost/ScriptStrings.h"

#include "vad/VADFinder.h"

#include <limits>

namespace ScriptStrings {

namespace {

// Walks |text| as Replace does, calling |match| for each occurrence to
// replace and |keep| for each piece of text kept as it is.  Each search
// starts right after the previous occurrence, on a character boundary.
template <class Match, class Keep>
void Walk(std::string_view text, std::string_view find, bool replaceAll, Match match, Keep keep,
          const TVADPoll& poll) {
  size_t kept = 0;  // start of the text not yet handed to |keep|
  if (find.size() <= text.size()) {
    const TVADFinder finder(find, poll);
    do {
      const size_t at = finder.Find(text, kept, poll);
      if (at == TVADFinder::npos) break;
      keep(text.substr(kept, at - kept));
      match();
      kept = at + find.size();
    } while (replaceAll);
  }
  keep(text.substr(kept));
}

}  // namespace

uint64_t ReplacedLength(std::string_view text, std::string_view find, std::string_view replacement,
                        bool replaceAll, const TVADPoll& poll) {
  if (find.empty()) return text.size();
  uint64_t count = 0;
  Walk(text, find, replaceAll, [&] { ++count; }, [](std::string_view) {}, poll);
  // Each occurrence takes find.size() bytes of the text, so the text
  // without them cannot underflow; only the replacements can overflow.
  const uint64_t rest = uint64_t(text.size()) - count * find.size();
  constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
  if (!replacement.empty() && count > (kMax - rest) / replacement.size()) return kMax;
  return rest + count * replacement.size();
}

bool Replace(std::string_view text, std::string_view find, std::string_view replacement, bool replaceAll,
             size_t maxLength, std::string& out, const TVADPoll& poll) {
  const uint64_t length = ReplacedLength(text, find, replacement, replaceAll, poll);
  if (length > maxLength) return false;
  out.clear();
  out.reserve(size_t(length));
  if (find.empty()) {
    out.append(text);
    return true;
  }
  Walk(text, find, replaceAll, [&] { out.append(replacement); }, [&](std::string_view piece) { out.append(piece); },
       poll);
  return true;
}

std::string Replace(std::string_view text, std::string_view find, std::string_view replacement,
                    bool replaceAll) {
  std::string out;
  Replace(text, find, replacement, replaceAll, std::numeric_limits<size_t>::max(), out);
  return out;
}

uint32_t RandomSeed(int hours, int minutes, int seconds, int milliseconds) {
  const uint32_t seed =
      ((uint32_t(hours) * 60u + uint32_t(minutes)) * 60u + uint32_t(seconds)) * 1000u + uint32_t(milliseconds);
  return seed * 134775813u + 1u;
}

int64_t Random(int64_t max, uint32_t seed) {
  const uint64_t range = uint32_t(uint64_t(max));
  return int64_t((range * seed) >> 32);
}

int32_t Arg32(int64_t value) { return int32_t(uint32_t(uint64_t(value))); }

int64_t WrappingAdd(int64_t a, int64_t b) { return int64_t(uint64_t(a) + uint64_t(b)); }

}  // namespace ScriptStrings
