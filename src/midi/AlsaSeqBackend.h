#pragma once
// The ALSA sequencer's writable ports, through RtMidi, as devices 0 ... n-1
// in RtMidi's order.  A machine without a sequencer (/dev/snd/seq missing)
// simply has no devices here.

#include "midi/MIDIPort.h"

class TAlsaSeqBackend : public TMIDIBackend {
 public:
  std::unique_ptr<TMIDIPort> Open(int deviceId, int& errorCode) override;
  std::vector<TMIDIDeviceInfo> Devices() override;

  // RtMidi's version in hundredths (5.0.0 gives 500).
  static int DriverVersion();
};
