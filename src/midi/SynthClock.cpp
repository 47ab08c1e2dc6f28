#include "midi/SynthClock.h"

TSynthClock::TimePoint TSteadySynthClock::Now() { return std::chrono::steady_clock::now(); }

void TSteadySynthClock::WaitUntil(TimePoint until, const std::atomic<bool>& stop) {
  std::unique_lock<std::mutex> lock(mutex_);
  wake_.wait_until(lock, until, [&stop] { return stop.load(); });
}

void TSteadySynthClock::Wake() {
  // Taking the lock orders the caller's stop flag before a waiter's check:
  // a waiter either sees the flag or is already waiting for this notify.
  { std::lock_guard<std::mutex> lock(mutex_); }
  wake_.notify_all();
}
