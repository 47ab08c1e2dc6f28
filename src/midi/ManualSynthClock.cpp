#include "midi/ManualSynthClock.h"

TSynthClock::TimePoint TManualSynthClock::Now() {
  std::lock_guard<std::mutex> lock(mutex_);
  return now_;
}

void TManualSynthClock::WaitUntil(TimePoint until, const std::atomic<bool>& stop) {
  std::unique_lock<std::mutex> lock(mutex_);
  const auto at = waits_.insert(until);
  changed_.notify_all();  // an Advance may be waiting for this follower
  changed_.wait(lock, [&] { return now_ >= until || stop.load(); });
  waits_.erase(at);
}

void TManualSynthClock::Wake() {
  { std::lock_guard<std::mutex> lock(mutex_); }
  changed_.notify_all();
}

void TManualSynthClock::Attach() {
  std::lock_guard<std::mutex> lock(mutex_);
  ++followers_;
}

void TManualSynthClock::Detach() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    --followers_;
  }
  changed_.notify_all();
}

void TManualSynthClock::Advance(std::chrono::nanoseconds step) {
  std::unique_lock<std::mutex> lock(mutex_);
  now_ += step;
  changed_.notify_all();
  changed_.wait(lock, [this] { return CaughtUp(); });
}

bool TManualSynthClock::CaughtUp() const {
  int ahead = 0;
  for (const TimePoint& until : waits_)
    if (until > now_) ++ahead;
  return ahead >= followers_;
}
