#pragma once
// Finds a byte string inside script strings (Pos, Replace) in time linear in
// both, whatever they hold.  Comparing the whole pattern again at every
// position of the text, as a plain search does, takes the product of their
// lengths when the pattern is long and the text repeats it almost (a
// million "a" and a pattern of half a million "a" and a "b").  The Two-Way
// algorithm of Crochemore and Perrin needs no table, so a long pattern costs
// no memory beyond itself.
//
// A match counts only where it starts on a character boundary: the second
// byte of a double-byte character never starts one.

#include "vad/VADTypes.h"

#include <cstddef>
#include <string_view>

class TVADFinder {
 public:
  static constexpr size_t npos = std::string_view::npos;

  // |pattern| is not copied and must outlive the finder; it may not be
  // empty.  Reading a long pattern calls |poll| now and then.
  explicit TVADFinder(std::string_view pattern, const TVADPoll& poll = {});

  // The start of the first occurrence of the pattern in |text| at or after
  // |from| that starts on a character boundary, characters being counted
  // from |from| on; npos when there is none.  |poll| is called every
  // megabyte or so of the walk.
  size_t Find(std::string_view text, size_t from, const TVADPoll& poll = {}) const;

 private:
  std::string_view pattern_;
  // The critical factorization: the pattern is u v with |u| == suffix_, and
  // period_ is the period of v (of the whole pattern when periodic_).
  size_t suffix_ = 0;
  size_t period_ = 1;
  bool periodic_ = false;
};
