#pragma once
// Conversions and byte-string helpers of the script language.  Strings are
// code page 932 bytes; letter-case changes touch ASCII letters only and
// never a byte of a double-byte character.  The helpers that walk a whole
// script string take a poll, called every megabyte or so, so that a run can
// be stopped while they work through a long one.

#include "vad/VADTypes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Is |byte| the first byte of a double-byte code page 932 character?
constexpr bool VADIsLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

std::string VADUpper(std::string_view s, const TVADPoll& poll = {});
std::string VADLower(std::string_view s, const TVADPoll& poll = {});

// Optional leading blanks, an optional sign, then decimal digits, or hex
// digits after "$" or "0x"; nothing after; within the signed 64-bit range.
bool VADStrToInt(std::string_view s, int64_t& value, const TVADPoll& poll = {});
// Decimal notation with optional sign, fraction and exponent ("." as the
// decimal point), blanks allowed around it.  Infinite results are refused.
bool VADStrToFloat(std::string_view s, double& value, const TVADPoll& poll = {});
// General format with 15 significant digits: 0.1, 100, 1E20, 1.5E-5.
std::string VADFloatToStr(double value);

// 1-based byte position of the first occurrence of |sub| in |s| that starts
// on a character boundary; 0 when none or either is empty.  Linear in both
// lengths (TVADFinder).
int64_t VADPos(std::string_view sub, std::string_view s, const TVADPoll& poll = {});

std::string_view VADTrim(std::string_view s, const TVADPoll& poll = {});
std::string_view VADTrimLeft(std::string_view s, const TVADPoll& poll = {});
std::string_view VADTrimRight(std::string_view s, const TVADPoll& poll = {});

// Splits a command line into arguments by the rules Windows programs use:
// blanks and tabs outside double quotes separate; backslashes are literal
// except before a double quote (2n of them and a quote give n backslashes
// and open or close a quoted part, 2n + 1 give n backslashes and a literal
// quote); "" inside a quoted part is one literal quote.  A double-byte
// character is copied whole, so its trail byte is never a backslash.
// Nothing is expanded and no shell ever runs.
std::vector<std::string> VADSplitCommandLine(std::string_view cmdLine);

// Splits a text into lines at CR LF, CR or LF, as a line list loads a file.
std::vector<std::string> VADSplitLines(std::string_view text);
