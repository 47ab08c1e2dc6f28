#include "midi/AlsaSeqBackend.h"

#include "midi/SeqClient.h"

#include <RtMidi.h>

#include <atomic>
#include <memory>
#include <string>

namespace {

// RtMidi reports problems through this callback instead of throwing once it
// is set; a port keeps a flag so that a vanished destination just goes quiet.
void OnRtMidiError(RtMidiError::Type type, const std::string&, void* userData) {
  if (!userData) return;
  if (type == RtMidiError::WARNING || type == RtMidiError::DEBUG_WARNING) return;
  static_cast<std::atomic<bool>*>(userData)->store(true);
}

class TAlsaPort : public TMIDIPort {
 public:
  explicit TAlsaPort(std::unique_ptr<RtMidiOut> out) : out_(std::move(out)) {
    out_->setErrorCallback(OnRtMidiError, &failed_);
  }
  ~TAlsaPort() override {
    try {
      out_->closePort();
    } catch (...) {
      // closing a port whose client is gone has nothing left to do
    }
  }

  void ShortMsg(uint32_t message) override {
    if (failed_) return;
    const uint8_t status = message & 0xFF;
    const int length = ShortMessageLength(status);
    if (length == 0) return;
    // Only the message's own bytes go out: a trailing zero after a program
    // change would be read as a second program change by running status.
    const unsigned char bytes[3] = {status, static_cast<unsigned char>((message >> 8) & 0x7F),
                                    static_cast<unsigned char>((message >> 16) & 0x7F)};
    try {
      out_->sendMessage(bytes, static_cast<size_t>(length));
    } catch (...) {
      failed_ = true;
    }
  }

  void Reset() override {
    // What a system reset of an output does: lift the sustain pedal and
    // release every note on every channel.
    for (unsigned char channel = 0; channel < 16 && !failed_; ++channel) {
      ShortMsg(0x000040B0u | channel);      // sustain off
      ShortMsg(0x00007BB0u | channel);      // all notes off
    }
  }

 private:
  std::unique_ptr<RtMidiOut> out_;
  std::atomic<bool> failed_{false};
};

}  // namespace

int TAlsaSeqBackend::DriverVersion() {
  const std::string version = RtMidi::getVersion();
  int major = 0, minor = 0, micro = 0;
  std::sscanf(version.c_str(), "%d.%d.%d", &major, &minor, &micro);
  return major * 100 + minor * 10 + (micro > 9 ? 9 : micro);
}

std::vector<TMIDIDeviceInfo> TAlsaSeqBackend::Devices() {
  std::vector<TMIDIDeviceInfo> devices;
  std::unique_ptr<RtMidiOut> client = MakeSequencerClient<RtMidiOut>();
  if (!client) return devices;
  const int version = DriverVersion();
  try {
    const unsigned count = client->getPortCount();
    for (unsigned i = 0; i < count; ++i) {
      devices.push_back({static_cast<int>(i), QString::fromStdString(client->getPortName(i)), version});
    }
  } catch (...) {
    // a sequencer that fails mid-listing lists what it had
  }
  return devices;
}

std::unique_ptr<TMIDIPort> TAlsaSeqBackend::Open(int deviceId, int& errorCode) {
  errorCode = MidiError::NoError;
  std::unique_ptr<RtMidiOut> client = MakeSequencerClient<RtMidiOut>();
  if (!client) {
    errorCode = MidiError::NoDevice;
    return nullptr;
  }
  unsigned count = 0;
  try {
    count = client->getPortCount();
  } catch (...) {
    errorCode = MidiError::NoDevice;
    return nullptr;
  }
  if (deviceId < 0 || static_cast<unsigned>(deviceId) >= count) {
    errorCode = count == 0 ? MidiError::NoDevice : MidiError::BadDeviceId;
    return nullptr;
  }
  std::atomic<bool> failed{false};
  client->setErrorCallback(OnRtMidiError, &failed);
  try {
    client->openPort(static_cast<unsigned>(deviceId), "Orlenta Output");
  } catch (...) {
    failed = true;
  }
  if (failed || !client->isPortOpen()) {
    errorCode = MidiError::Allocated;
    return nullptr;
  }
  return std::make_unique<TAlsaPort>(std::move(client));
}
