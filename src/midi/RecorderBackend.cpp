#include "midi/RecorderBackend.h"

namespace {

class TRecorderPort : public TMIDIPort {
 public:
  TRecorderPort(TRecorderBackend* owner, int deviceId) : owner_(owner), deviceId_(deviceId) {
    ++owner_->openPorts;
  }
  ~TRecorderPort() override {
    ++owner_->closes;
    --owner_->openPorts;
  }
  void ShortMsg(uint32_t message) override { owner_->log.push_back({deviceId_, message, false}); }
  void Reset() override { owner_->log.push_back({deviceId_, 0, true}); }

 private:
  TRecorderBackend* owner_;
  int deviceId_;
};

}  // namespace

TRecorderBackend::TRecorderBackend(int deviceCount) : deviceCount_(deviceCount) {}

std::unique_ptr<TMIDIPort> TRecorderBackend::Open(int deviceId, int& errorCode) {
  if (failCode_ != MidiError::NoError) {
    errorCode = failCode_;
    return nullptr;
  }
  if (deviceId < kBuiltInSynthDevice || deviceId >= deviceCount_) {
    errorCode = MidiError::BadDeviceId;
    return nullptr;
  }
  ++opens;
  errorCode = MidiError::NoError;
  return std::make_unique<TRecorderPort>(this, deviceId);
}

std::vector<TMIDIDeviceInfo> TRecorderBackend::Devices() {
  std::vector<TMIDIDeviceInfo> devices;
  for (int id = kBuiltInSynthDevice; id < deviceCount_; ++id) {
    devices.push_back({id, QStringLiteral("Recorder %1").arg(id), 100});
  }
  return devices;
}

std::vector<std::array<uint8_t, 3>> TRecorderBackend::Messages() const {
  std::vector<std::array<uint8_t, 3>> out;
  for (const TRecordedMessage& m : log) {
    if (!m.reset) out.push_back(m.Bytes());
  }
  return out;
}
