#include "midi/SynthRenderer.h"

#include "midi/WavWriter.h"

#include "midi/FluidApi.h"

#include <chrono>
#include <vector>

TSynthRenderer::TSynthRenderer(fluid_synth_t* synth, TWavWriter* writer, int sampleRate, int periodSize,
                               TSynthClock& clock)
    : synth_(synth),
      writer_(writer),
      sampleRate_(sampleRate),
      periodSize_(periodSize),
      clock_(clock),
      start_(clock.Now()) {
  // Following from before the thread runs: a manual clock's Advance() then
  // waits for this renderer even when its thread has not started yet.
  clock_.Attach();
  thread_ = std::thread([this] {
    Run();
    clock_.Detach();
  });
}

TSynthRenderer::~TSynthRenderer() {
  stop_ = true;
  clock_.Wake();
  thread_.join();
  // The thread has ended: the rest is rendered here.
  RenderUntilNow();
  writer_->UpdateHeader();
}

void TSynthRenderer::RenderUntilNow() {
  const uint64_t due = FramesIn(clock_.Now() - start_);
  std::vector<int16_t> buffer(static_cast<size_t>(periodSize_) * 2);
  while (rendered_ + static_cast<uint64_t>(periodSize_) <= due) {
    Fluid().fluid_synth_write_s16(synth_, periodSize_, buffer.data(), 0, 2, buffer.data(), 1, 2);
    writer_->Write(buffer.data(), static_cast<size_t>(periodSize_));
    rendered_ += static_cast<uint64_t>(periodSize_);
  }
}

uint64_t TSynthRenderer::FramesIn(std::chrono::nanoseconds elapsed) const {
  if (elapsed.count() <= 0) return 0;
  using Wide = unsigned __int128;
  return static_cast<uint64_t>(Wide(uint64_t(elapsed.count())) * Wide(uint64_t(sampleRate_)) / Wide(1000000000u));
}

std::chrono::nanoseconds TSynthRenderer::TimeOf(uint64_t frames) const {
  // Rounded up, so that FramesIn(TimeOf(n)) is never short of n: the thread
  // woken at that time always finds its period due.
  using Wide = unsigned __int128;
  const Wide rate = Wide(uint64_t(sampleRate_));
  return std::chrono::nanoseconds(int64_t((Wide(frames) * Wide(1000000000u) + rate - 1) / rate));
}

void TSynthRenderer::Run() {
  auto lastHeader = start_;
  while (!stop_) {
    RenderUntilNow();
    // Keep the header current about once a second, so a program that is
    // killed still leaves a playable file.
    if (clock_.Now() - lastHeader > std::chrono::seconds(1)) {
      writer_->UpdateHeader();
      lastHeader = clock_.Now();
    }
    clock_.WaitUntil(start_ + TimeOf(rendered_ + static_cast<uint64_t>(periodSize_)), stop_);
  }
}
