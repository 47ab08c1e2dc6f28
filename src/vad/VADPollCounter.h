#pragma once
// Counts the steps of a long walk over a text and calls the poll after every
// so many of them, so that a routine working through a large string answers
// a stop request within a millisecond or so without paying for a poll on
// every character.

#include "vad/VADTypes.h"

#include <cstddef>
#include <cstdint>

class TVADPollCounter {
 public:
  // About a millisecond of a plain byte loop.
  static constexpr uint32_t kByteSteps = uint32_t(1) << 20;

  explicit TVADPollCounter(const TVADPoll& poll, uint32_t steps = kByteSteps)
      : poll_(poll), steps_(steps), left_(steps) {}
  TVADPollCounter(const TVADPollCounter&) = delete;
  TVADPollCounter& operator=(const TVADPollCounter&) = delete;

  void Step() {
    if (--left_ == 0) Fire();
  }
  // |n| steps at once (a piece copied or converted in one go).
  void Add(size_t n) {
    if (n >= left_) Fire();
    else left_ -= uint32_t(n);
  }

 private:
  void Fire() {
    left_ = steps_;
    if (poll_) poll_();
  }

  const TVADPoll& poll_;
  uint32_t steps_;
  uint32_t left_;
};
