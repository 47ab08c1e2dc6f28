#pragma once
// Renders the built-in synthesizer into a WAV file in real time, instead of
// playing it: a thread produces one audio period whenever a period of wall
// clock time has passed, so notes land in the file where they were played.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

struct _fluid_synth_t;
class TWavWriter;

class TSynthRenderer {
 public:
  // Starts rendering |synth| into |writer| (both must outlive this object).
  TSynthRenderer(_fluid_synth_t* synth, TWavWriter* writer, int sampleRate, int periodSize);
  // Renders up to the present moment, stops and updates the file's header.
  ~TSynthRenderer();
  // Wall-clock time of the first rendered frame.
  std::chrono::steady_clock::time_point Origin() const { return start_; }
  TSynthRenderer(const TSynthRenderer&) = delete;
  TSynthRenderer& operator=(const TSynthRenderer&) = delete;

 private:
  void Run();

  _fluid_synth_t* synth_;
  TWavWriter* writer_;
  int sampleRate_;
  int periodSize_;
  // Time zero of the file's timeline: taken before the thread starts, so a
  // late-scheduled thread cannot shift notes earlier than they were played.
  std::chrono::steady_clock::time_point start_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread thread_;
};
