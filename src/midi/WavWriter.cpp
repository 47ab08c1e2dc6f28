#include "midi/WavWriter.h"

#include <array>
#include <cstring>
#include <limits>

namespace {

constexpr int kChannels = 2;
constexpr int kBytesPerSample = 2;
constexpr uint32_t kHeaderSize = 44;
constexpr uint64_t kFrameBytes = kChannels * kBytesPerSample;

void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

std::array<uint8_t, kHeaderSize> Header(int sampleRate, uint32_t dataBytes) {
  std::array<uint8_t, kHeaderSize> h{};
  std::memcpy(&h[0], "RIFF", 4);
  Put32(&h[4], 36 + dataBytes);
  std::memcpy(&h[8], "WAVEfmt ", 8);
  Put32(&h[16], 16);
  Put16(&h[20], 1);  // PCM
  Put16(&h[22], kChannels);
  Put32(&h[24], static_cast<uint32_t>(sampleRate));
  Put32(&h[28], static_cast<uint32_t>(sampleRate * kFrameBytes));
  Put16(&h[32], kFrameBytes);
  Put16(&h[34], 8 * kBytesPerSample);
  std::memcpy(&h[36], "data", 4);
  Put32(&h[40], dataBytes);
  return h;
}

}  // namespace

TWavWriter::~TWavWriter() { Close(); }

bool TWavWriter::Open(const std::string& path, int sampleRate) {
  Close();
  file_ = std::fopen(path.c_str(), "w+b");
  if (!file_) return false;
  path_ = path;
  frames_ = 0;
  sampleRate_ = sampleRate;
  const auto header = Header(sampleRate, 0);
  if (std::fwrite(header.data(), 1, header.size(), file_) != header.size()) {
    Close();
    return false;
  }
  return true;
}

void TWavWriter::Write(const int16_t* interleaved, size_t frames) {
  if (!file_) return;
  // A WAV file cannot describe more than 4 GiB of data; stop there rather
  // than write a header that lies (about six hours at 48 kHz).
  const uint64_t limit = (std::numeric_limits<uint32_t>::max() - 36) / kFrameBytes;
  if (frames_ + frames > limit) frames = static_cast<size_t>(limit - frames_);
  if (frames == 0) return;
  // Samples are little-endian on disk, as on every machine this runs on.
  const size_t written = std::fwrite(interleaved, kFrameBytes, frames, file_);
  frames_ += written;
}

void TWavWriter::UpdateHeader() {
  if (!file_) return;
  const auto header = Header(sampleRate_, static_cast<uint32_t>(frames_ * kFrameBytes));
  const long end = std::ftell(file_);
  std::fseek(file_, 0, SEEK_SET);
  std::fwrite(header.data(), 1, header.size(), file_);
  std::fseek(file_, end, SEEK_SET);
  std::fflush(file_);
}

void TWavWriter::Close() {
  if (!file_) return;
  UpdateHeader();
  std::fclose(file_);
  file_ = nullptr;
}
