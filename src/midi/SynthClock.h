#pragma once
// The clock the synthesizer's file renderer follows.  The program renders
// against the steady clock, so a note lands in the file where it was played;
// tests hand in a clock they move themselves (TManualSynthClock), so what is
// rendered never depends on how busy the machine is.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

class TSynthClock {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  virtual ~TSynthClock() = default;

  virtual TimePoint Now() = 0;
  // Blocks the renderer until Now() reaches |until| or |stop| is set (seen
  // at the latest when Wake() is called after setting it).
  virtual void WaitUntil(TimePoint until, const std::atomic<bool>& stop) = 0;
  // Makes every WaitUntil look at its stop flag again.
  virtual void Wake() = 0;
  // A renderer starts (before its thread runs) and ends following the clock.
  virtual void Attach() {}
  virtual void Detach() {}
};

// Real time: std::chrono::steady_clock.
class TSteadySynthClock : public TSynthClock {
 public:
  TimePoint Now() override;
  void WaitUntil(TimePoint until, const std::atomic<bool>& stop) override;
  void Wake() override;

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
};
