#pragma once
// The process-wide history lists (search texts, composers, drum names...)
// empty for the life of the object, and emptied again at its end, so that
// one test's entries never show in the next test's combo boxes.

class TFreshHistory {
 public:
  TFreshHistory();
  ~TFreshHistory();
  TFreshHistory(const TFreshHistory&) = delete;
  TFreshHistory& operator=(const TFreshHistory&) = delete;
};
