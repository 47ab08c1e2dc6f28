#include "midi/SynthRenderer.h"

#include "midi/WavWriter.h"

#include "midi/FluidApi.h"

#include <chrono>
#include <vector>

TSynthRenderer::TSynthRenderer(fluid_synth_t* synth, TWavWriter* writer, int sampleRate, int periodSize)
    : synth_(synth),
      writer_(writer),
      sampleRate_(sampleRate),
      periodSize_(periodSize),
      start_(std::chrono::steady_clock::now()) {
  thread_ = std::thread([this] { Run(); });
}

TSynthRenderer::~TSynthRenderer() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
  writer_->UpdateHeader();
}

void TSynthRenderer::Run() {
  using Clock = std::chrono::steady_clock;
  const auto start = start_;
  const auto period = std::chrono::nanoseconds(int64_t{1000000000} * periodSize_ / sampleRate_);
  std::vector<int16_t> buffer(static_cast<size_t>(periodSize_) * 2);
  uint64_t rendered = 0;
  auto lastHeader = start;
  auto renderUntilNow = [&] {
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    const auto due = static_cast<uint64_t>(elapsed * sampleRate_);
    while (rendered + static_cast<uint64_t>(periodSize_) <= due) {
      Fluid().fluid_synth_write_s16(synth_, periodSize_, buffer.data(), 0, 2, buffer.data(), 1, 2);
      writer_->Write(buffer.data(), static_cast<size_t>(periodSize_));
      rendered += static_cast<uint64_t>(periodSize_);
    }
  };
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stop_) {
    lock.unlock();
    renderUntilNow();
    // Keep the header current about once a second, so a program that is
    // killed still leaves a playable file.
    if (Clock::now() - lastHeader > std::chrono::seconds(1)) {
      writer_->UpdateHeader();
      lastHeader = Clock::now();
    }
    lock.lock();
    const auto next = start + period * static_cast<int64_t>(rendered / static_cast<uint64_t>(periodSize_) + 1);
    wake_.wait_until(lock, next, [this] { return stop_; });
  }
  lock.unlock();
  renderUntilNow();
}
