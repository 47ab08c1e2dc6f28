#pragma once
// Code page 932 <-> Unicode for vadrun, without Qt, so that a plain script
// starts without loading it.  The tables are written at build time from the
// program's codec (common/Codec), so the results are exactly its own:
// undecodable bytes become code points of its raw-byte range and encode
// back to the same bytes, duplicate codes are written with their canonical
// code, and characters that have no code are written as "?".
// UTF-8 is what vadrun reads and writes on the console.

#include <string>
#include <string_view>

class TCp932Converter {
 public:
  // Bytes -> UTF-16 code units.  Never fails.
  static std::u16string Decode(std::string_view bytes);
  // UTF-16 -> bytes.  A character without a code (a surrogate pair counts
  // as one) becomes "?" and is counted in |unencodable| when given.
  static std::string Encode(std::u16string_view text, int* unencodable = nullptr);

  // Bytes -> UTF-8, for the console.
  static std::string ToUtf8(std::string_view bytes);
  // UTF-8 from the console -> bytes.  Malformed UTF-8 reads as U+FFFD, as
  // QString::fromUtf8 reads it, and so becomes "?".
  static std::string FromUtf8(std::string_view utf8);

  // UTF-8 -> UTF-16: each malformed sequence (a byte that cannot start
  // one, or a start whose sequence is cut short or not minimal) gives one
  // U+FFFD and reading goes on at the next byte.
  static std::u16string Utf8ToUtf16(std::string_view utf8);
};
