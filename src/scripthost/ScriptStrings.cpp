#include "ScriptStrings.h"

#include "Codec.h"


namespace ScriptStrings {

std::string Replace(std::string_view text, std::string_view find, std::string_view replacement,
                    bool replaceAll) {
  if (find.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  bool replaced = false;
  while (i < text.size()) {
    if ((!replaced || replaceAll) && text.compare(i, find.size(), find) == 0) {
      out.append(replacement);
      i += find.size();
      replaced = true;
      continue;
    }
    // Step over a whole character so the next try starts on a boundary.
    const size_t width =
        Cp932::IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
    out.append(text.substr(i, width));
    i += width;
  }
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
