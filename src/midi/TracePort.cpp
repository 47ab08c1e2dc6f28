#include "midi/TracePort.h"

#include <cstdlib>

TTracePort::TTracePort(std::unique_ptr<TMIDIPort> inner, const std::string& path)
    : inner_(std::move(inner)), file_(std::fopen(path.c_str(), "ab")) {}

TTracePort::~TTracePort() {
  inner_.reset();
  if (file_) std::fclose(file_);
}

std::string TTracePort::FormatLine(uint32_t message) {
  static const char kHex[] = "0123456789ABCDEF";
  const int length = ShortMessageLength(static_cast<uint8_t>(message & 0xFF));
  std::string line;
  for (int i = 0; i < (length == 0 ? 3 : length); ++i) {
    const uint8_t byte = static_cast<uint8_t>(message >> (8 * i));
    if (i) line += ' ';
    line += kHex[byte >> 4];
    line += kHex[byte & 0x0F];
  }
  return line;
}

void TTracePort::ShortMsg(uint32_t message) {
  if (file_) {
    const std::string line = FormatLine(message) + "\n";
    std::fwrite(line.data(), 1, line.size(), file_);
    // Flushed per line so the trace is complete even if the program dies.
    std::fflush(file_);
  }
  inner_->ShortMsg(message);
}

void TTracePort::Reset() { inner_->Reset(); }

std::unique_ptr<TMIDIPort> WrapWithTrace(std::unique_ptr<TMIDIPort> port) {
  const char* path = std::getenv("ORLENTA_MIDI_TRACE");
  if (!port || !path || !*path) return port;
  return std::make_unique<TTracePort>(std::move(port), path);
}
