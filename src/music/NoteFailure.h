#pragma once
// How the note conversions report failure: a code instead of a result.
// The conversions never raise errors for these; the caller (the script
// bindings) turns the code into a message with the functions below.

#include <string>
#include <string_view>
#include <utility>

namespace Music {

inline constexpr int ERR_NONE = 0;
inline constexpr int ERR_OUTOFPARAM = 1;     // a numeric argument is out of range
inline constexpr int ERR_OUTOFNOTE = 2;      // note or octave outside the playable range
inline constexpr int ERR_INVALIDSTRING = 3;  // the text holds no note
inline constexpr int ERR_NOINITOCTAVES = 4;  // the relative octave has not been set

// "ERR_OUTOFNOTE" and so on for codes 1 … 4; empty for any other code.
std::string_view FailureIdentifier(int code);
// The user-facing message of codes 1 … 4 (code page 932); empty otherwise.
std::string_view FailureMessage(int code);

// A conversion's outcome: Value is meaningful only when Err is ERR_NONE.
template <class T>
struct TNoteResult {
  T Value{};
  int Err = ERR_NONE;

  bool Ok() const { return Err == ERR_NONE; }
  static TNoteResult Success(T value) { return TNoteResult{std::move(value), ERR_NONE}; }
  static TNoteResult Failure(int code) { return TNoteResult{T{}, code}; }
};

}  // namespace Music
