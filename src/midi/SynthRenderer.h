#pragma once
// Renders the built-in synthesizer into a WAV file in real time, instead of
// playing it: a thread produces one audio period whenever a period of the
// clock's time has passed, so notes land in the file where they were played.

#include "midi/SynthClock.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

struct _fluid_synth_t;
class TWavWriter;

class TSynthRenderer {
 public:
  // Starts rendering |synth| into |writer| as |clock| goes on (all three
  // must outlive this object).
  TSynthRenderer(_fluid_synth_t* synth, TWavWriter* writer, int sampleRate, int periodSize, TSynthClock& clock);
  // Renders up to the present moment, stops and updates the file's header.
  ~TSynthRenderer();
  // The clock's time of the first rendered frame.
  TSynthClock::TimePoint Origin() const { return start_; }
  TSynthRenderer(const TSynthRenderer&) = delete;
  TSynthRenderer& operator=(const TSynthRenderer&) = delete;

 private:
  void Run();
  // Renders every whole period that is due by the clock.
  void RenderUntilNow();
  // The frames |elapsed| holds, and the time that |frames| take (exact
  // integer arithmetic: the next period's time is always when it is due).
  uint64_t FramesIn(std::chrono::nanoseconds elapsed) const;
  std::chrono::nanoseconds TimeOf(uint64_t frames) const;

  _fluid_synth_t* synth_;
  TWavWriter* writer_;
  int sampleRate_;
  int periodSize_;
  TSynthClock& clock_;
  // Time zero of the file's timeline: taken before the thread starts, so a
  // late-scheduled thread cannot shift notes earlier than they were played.
  TSynthClock::TimePoint start_;
  uint64_t rendered_ = 0;  // frames, touched by one thread at a time
  std::atomic<bool> stop_{false};
  std::thread thread_;
};
