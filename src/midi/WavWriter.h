#pragma once
// A 16-bit stereo PCM WAV file that grows while it is written.  The header's
// sizes are brought up to date on demand, so the file is playable at any
// moment, also when the program ends without closing it.

#include <cstdint>
#include <cstdio>
#include <string>

class TWavWriter {
 public:
  TWavWriter() = default;
  ~TWavWriter();
  TWavWriter(const TWavWriter&) = delete;
  TWavWriter& operator=(const TWavWriter&) = delete;

  // Creates (or truncates) |path|.  False when it cannot be written.
  bool Open(const std::string& path, int sampleRate);
  bool IsOpen() const { return file_ != nullptr; }
  const std::string& Path() const { return path_; }
  // Appends |frames| interleaved left/right frames.
  void Write(const int16_t* interleaved, size_t frames);
  // Writes the current sizes into the header and flushes.
  void UpdateHeader();
  void Close();
  uint64_t FramesWritten() const { return frames_; }

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  uint64_t frames_ = 0;
  int sampleRate_ = 0;
};
