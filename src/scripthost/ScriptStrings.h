#pragma once
// String and number helpers of the script bindings that need no document:
// Replace, Random and the 64-bit counters.  Strings are code page 932 bytes.

#include "vad/VADTypes.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ScriptStrings {

// |text| with |find| replaced by |replacement|: every occurrence when
// |replaceAll|, else the first.  Exact comparison; a match starts only at a
// character boundary (never on the second byte of a double-byte
// character); the search goes on after each inserted text; an empty
// |find| changes nothing.  Time grows with the lengths of |text| and
// |find| added, never their product; |poll| is called every megabyte or so
// of the walk.
std::string Replace(std::string_view text, std::string_view find, std::string_view replacement,
                    bool replaceAll);
// The same into |out|, unless the result would be longer than |maxLength|
// bytes: then false, with nothing built.  The length is counted first, so
// a result that is too long costs no memory.
bool Replace(std::string_view text, std::string_view find, std::string_view replacement, bool replaceAll,
             size_t maxLength, std::string& out, const TVADPoll& poll = {});
// The length of Replace's result (saturating at the largest uint64_t).
uint64_t ReplacedLength(std::string_view text, std::string_view find, std::string_view replacement,
                        bool replaceAll, const TVADPoll& poll = {});

// The seed Random draws from for a time of day in universal time.
uint32_t RandomSeed(int hours, int minutes, int seconds, int milliseconds);
// A number 0 … max − 1 drawn from |seed|, where |max| is read as an
// unsigned 32-bit number (its low 32 bits, so 4294967297 counts as 1 and
// -1 as 4294967295); 0 when that number is 0.
int64_t Random(int64_t max, uint32_t seed);

// A 64-bit argument as the 32-bit number the routines work on: its low 32
// bits read as a signed number, as the engine's own routines read theirs.
int32_t Arg32(int64_t value);

// Two's-complement addition on all 64 bits (Inc, Dec, IncParam).
int64_t WrappingAdd(int64_t a, int64_t b);

}  // namespace ScriptStrings
