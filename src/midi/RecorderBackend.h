#pragma once
// A backend for tests: every device opens (unless told to fail) and every
// short message and reset is kept, in order, with the device it went to.

#include "midi/MIDIPort.h"

#include <array>
#include <memory>
#include <vector>

struct TRecordedMessage {
  int deviceId = 0;
  uint32_t message = 0;
  bool reset = false;  // a port reset rather than a short message

  uint8_t Status() const { return message & 0xFF; }
  uint8_t Data1() const { return (message >> 8) & 0xFF; }
  uint8_t Data2() const { return (message >> 16) & 0xFF; }
  std::array<uint8_t, 3> Bytes() const { return {Status(), Data1(), Data2()}; }
};

class TRecorderBackend : public TMIDIBackend {
 public:
  // Devices -1 ... deviceCount-1 exist.
  explicit TRecorderBackend(int deviceCount = 1);

  std::unique_ptr<TMIDIPort> Open(int deviceId, int& errorCode) override;
  std::vector<TMIDIDeviceInfo> Devices() override;

  // Makes the next opens fail with |code| (NoError: open normally again).
  void FailOpensWith(int code) { failCode_ = code; }

  // Short messages only, in order (resets left out).
  std::vector<std::array<uint8_t, 3>> Messages() const;
  void Clear() { log.clear(); }

  std::vector<TRecordedMessage> log;
  int opens = 0;
  int closes = 0;
  int openPorts = 0;

 private:
  int deviceCount_;
  int failCode_ = MidiError::NoError;
};
