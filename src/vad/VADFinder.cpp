#include "vad/VADFinder.h"

#include "vad/VADConvert.h"
#include "vad/VADPollCounter.h"

#include <algorithm>
#include <functional>

namespace {

// The start of the maximal suffix of |p| in the order |less| gives bytes
// (npos standing for -1: arithmetic on it wraps on purpose), and that
// suffix's period.
template <class Less>
size_t MaxSuffix(const unsigned char* p, size_t m, Less less, size_t& period, TVADPollCounter& tick) {
  size_t start = TVADFinder::npos;
  size_t j = 0, k = 1, per = 1;
  while (j + k < m) {
    const unsigned char a = p[j + k];
    const unsigned char b = p[start + k];
    if (less(a, b)) {
      j += k;
      k = 1;
      per = j - start;
    } else if (a == b) {
      if (k != per) {
        ++k;
      } else {
        j += per;
        k = 1;
      }
    } else {
      start = j++;
      k = per = 1;
    }
    tick.Step();
  }
  period = per;
  return start;
}

const unsigned char* Bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

}  // namespace

TVADFinder::TVADFinder(std::string_view pattern, const TVADPoll& poll) : pattern_(pattern) {
  const unsigned char* p = Bytes(pattern_);
  const size_t m = pattern_.size();
  TVADPollCounter tick(poll);
  size_t forwardPeriod = 1, backwardPeriod = 1;
  const size_t forward = MaxSuffix(p, m, std::less<unsigned char>(), forwardPeriod, tick);
  const size_t backward = MaxSuffix(p, m, std::greater<unsigned char>(), backwardPeriod, tick);
  // The later of the two maximal suffixes gives a critical position.
  if (backward + 1 < forward + 1) {
    suffix_ = forward + 1;
    period_ = forwardPeriod;
  } else {
    suffix_ = backward + 1;
    period_ = backwardPeriod;
  }
  // The pattern has period period_ when u is repeated period_ bytes later.
  periodic_ = suffix_ + period_ <= m;
  for (size_t i = 0; i < suffix_ && periodic_; ++i, tick.Step()) periodic_ = p[i] == p[i + period_];
}

size_t TVADFinder::Find(std::string_view text, size_t from, const TVADPoll& poll) const {
  const unsigned char* p = Bytes(pattern_);
  const unsigned char* t = Bytes(text);
  const size_t m = pattern_.size();
  const size_t n = text.size();
  if (m == 0 || from > n || n - from < m) return npos;
  TVADPollCounter tick(poll);
  // Every occurrence is found, each starting on a boundary or not; the
  // boundaries are walked to only as far as the occurrences reach.
  size_t boundary = from;
  const auto onBoundary = [&](size_t at) {
    while (boundary < at) {
      boundary += VADIsLeadByte(t[boundary]) && boundary + 1 < n ? 2 : 1;
      tick.Step();
    }
    return boundary == at;
  };
  size_t j = from;
  if (periodic_) {
    // Bytes of the pattern's start known to match after a shift by the period.
    size_t memory = 0;
    while (j <= n - m) {
      size_t i = std::max(suffix_, memory);
      while (i < m && p[i] == t[i + j]) ++i, tick.Step();
      if (i >= m) {
        i = suffix_ - 1;
        while (memory < i + 1 && p[i] == t[i + j]) --i, tick.Step();
        if (i + 1 < memory + 1 && onBoundary(j)) return j;
        j += period_;
        memory = m - period_;
      } else {
        j += i - suffix_ + 1;
        memory = 0;
      }
      tick.Step();
    }
  } else {
    // Two occurrences lie further apart than the longer half.
    const size_t shift = std::max(suffix_, m - suffix_) + 1;
    while (j <= n - m) {
      size_t i = suffix_;
      while (i < m && p[i] == t[i + j]) ++i, tick.Step();
      if (i >= m) {
        i = suffix_ - 1;
        while (i != npos && p[i] == t[i + j]) --i, tick.Step();
        if (i == npos && onBoundary(j)) return j;
        j += shift;
      } else {
        j += i - suffix_ + 1;
      }
      tick.Step();
    }
  }
  return npos;
}
