#pragma once
// Bounds the recursion of the evaluators and the statement executor, so that
// no script can overflow the stack: past the limit the run ends with an error.

#include "vad/VADError.h"
#include "vad/VADMessages.h"

#include <string>

class TVADDepthGuard {
 public:
  TVADDepthGuard(int& depth, int limit) : depth_(depth) {
    if (++depth_ > limit) {
      --depth_;
      VADRaise(VADMsg::kTooDeep, std::to_string(limit));
    }
  }
  ~TVADDepthGuard() { --depth_; }
  TVADDepthGuard(const TVADDepthGuard&) = delete;
  TVADDepthGuard& operator=(const TVADDepthGuard&) = delete;

 private:
  int& depth_;
};
