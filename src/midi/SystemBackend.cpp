#include "midi/SystemBackend.h"

TSystemBackend::TSystemBackend(TSynthOptions synthOptions)
    : TSystemBackend(std::move(synthOptions), std::make_unique<TAlsaSeqBackend>()) {}

TSystemBackend::TSystemBackend(TSynthOptions synthOptions, std::unique_ptr<TMIDIBackend> ports)
    : synth_(std::move(synthOptions)), ports_(std::move(ports)) {}

std::unique_ptr<TMIDIPort> TSystemBackend::Open(int deviceId, int& errorCode) {
  if (deviceId == kBuiltInSynthDevice) return synth_.Open(deviceId, errorCode);
  if (deviceId < 0) {
    errorCode = MidiError::BadDeviceId;
    return nullptr;
  }
  return ports_->Open(deviceId, errorCode);
}

std::vector<TMIDIDeviceInfo> TSystemBackend::Devices() {
  std::vector<TMIDIDeviceInfo> devices = synth_.Devices();
  for (TMIDIDeviceInfo& port : ports_->Devices()) devices.push_back(std::move(port));
  return devices;
}

QStringList OutputDeviceEntries(TMIDIBackend& backend) {
  QStringList entries;
  for (const TMIDIDeviceInfo& info : backend.Devices()) entries << FormatDeviceEntry(info);
  return entries;
}
