#pragma once
// A synthesizer clock that moves only when told, for tests and measurements
// that must not depend on the machine's speed.  Advance() returns once every
// renderer following the clock has rendered up to the new time, so a message
// sent after it lands exactly at that time in the file.

#include "midi/SynthClock.h"

#include <set>

class TManualSynthClock : public TSynthClock {
 public:
  TimePoint Now() override;
  void WaitUntil(TimePoint until, const std::atomic<bool>& stop) override;
  void Wake() override;
  void Attach() override;
  void Detach() override;

  // Moves the time on by |step| and waits for the renderers to catch up.
  void Advance(std::chrono::nanoseconds step);

 private:
  // Every follower waits for a time still to come.
  bool CaughtUp() const;

  std::mutex mutex_;
  std::condition_variable changed_;
  TimePoint now_{};
  int followers_ = 0;
  // The times the waiting followers wait for.
  std::multiset<TimePoint> waits_;
};
