#pragma once
// String and number helpers of the script bindings that need no document:
// Replace, Random and the 64-bit counters.  Strings are code page 932 bytes.

#include <cstdint>
#include <string>
#include <string_view>

namespace ScriptStrings {

// |text| with |find| replaced by |replacement|: every occurrence when
// |replaceAll|, else the first.  Exact comparison; a match starts only at a
// character boundary (never on the second byte of a double-byte
// character); the search goes on after each inserted text; an empty
// |find| changes nothing.
std::string Replace(std::string_view text, std::string_view find, std::string_view replacement,
                    bool replaceAll);

// The seed Random draws from for a time of day in universal time.
uint32_t RandomSeed(int hours, int minutes, int seconds, int milliseconds);
// A number 0 … max − 1 drawn from |seed|; 0 when |max| is 0 or negative.
// |max| above the 32-bit unsigned range counts as that range's top.
int64_t Random(int64_t max, uint32_t seed);

// A 64-bit argument as the 32-bit number the routines work on.  Values
// outside the 32-bit range saturate, so that a huge note stays huge (and
// is refused) instead of wrapping into the playable range.
int32_t Arg32(int64_t value);

// Two's-complement addition on all 64 bits (Inc, Dec, IncParam).
int64_t WrappingAdd(int64_t a, int64_t b);

}  // namespace ScriptStrings
