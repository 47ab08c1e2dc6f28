#pragma once
// Diagnostic trace of the output: when ORLENTA_MIDI_TRACE names a file, each
// short message sent to the open port is appended to it as one line of hex
// bytes ("90 3C 64"), so a headless run shows exactly what a device received.

#include "midi/MIDIPort.h"

#include <cstdio>
#include <memory>
#include <string>

class TTracePort : public TMIDIPort {
 public:
  // Appends to |path|; if it cannot be opened the trace is simply off.
  TTracePort(std::unique_ptr<TMIDIPort> inner, const std::string& path);
  ~TTracePort() override;

  void ShortMsg(uint32_t message) override;
  void Reset() override;

  // "90 3C 64": the bytes the message really has on the wire.
  static std::string FormatLine(uint32_t message);

 private:
  std::unique_ptr<TMIDIPort> inner_;
  std::FILE* file_ = nullptr;
};

// |port| wrapped in a trace when ORLENTA_MIDI_TRACE is set, else |port| itself.
std::unique_ptr<TMIDIPort> WrapWithTrace(std::unique_ptr<TMIDIPort> port);
