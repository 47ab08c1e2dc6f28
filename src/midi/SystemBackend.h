#pragma once
// The devices the program offers: the built-in synthesizer as device -1,
// then the ALSA sequencer's ports as devices 0 ... n-1.

#include "midi/AlsaSeqBackend.h"
#include "midi/SynthBackend.h"

#include <QStringList>

#include <memory>

class TSystemBackend : public TMIDIBackend {
 public:
  explicit TSystemBackend(TSynthOptions synthOptions = TSynthOptions::Defaults());
  // With |ports| in place of the ALSA sequencer's ports, so that the
  // numbering can be checked on a machine without a sequencer.
  TSystemBackend(TSynthOptions synthOptions, std::unique_ptr<TMIDIBackend> ports);

  std::unique_ptr<TMIDIPort> Open(int deviceId, int& errorCode) override;
  // The synthesizer first, then the ports: list position = device number + 1.
  std::vector<TMIDIDeviceInfo> Devices() override;

  TSynthBackend& Synth() { return synth_; }

 private:
  TSynthBackend synth_;
  std::unique_ptr<TMIDIBackend> ports_;
};

// The entries of the settings dialog's device list, "%s Version:%f" each.
QStringList OutputDeviceEntries(TMIDIBackend& backend);
