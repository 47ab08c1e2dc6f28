#pragma once
// What TMIDI needs from an output: open a device by number, send packed short
// messages, reset, close.  The built-in synthesizer, the ALSA sequencer ports
// and the test recorder each implement it, so the channel logic above never
// knows which one it talks to.

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// Failure codes of an open.  They keep the numbers the program's error texts
// were written for, so a code means the same thing whichever backend failed.
namespace MidiError {
constexpr int NoError = 0;
constexpr int BadDeviceId = 2;   // no device with this number
constexpr int Allocated = 4;     // the device is in use elsewhere
constexpr int NoMemory = 7;      // could not allocate
constexpr int InvalidFlag = 11;  // bad handle or flag
constexpr int NoDevice = 68;     // no MIDI port (no sequencer, no audio, no soundfont)
constexpr int Other = 1;         // anything else: no text, the caller's message only
}  // namespace MidiError

// The device number of the built-in synthesizer, listed first everywhere.
constexpr int kBuiltInSynthDevice = -1;

// One open output.  Destroying it closes the device.
class TMIDIPort {
 public:
  virtual ~TMIDIPort() = default;
  // Sends one packed short message: status in the low byte, then data 1,
  // then data 2.  A port whose device has vanished drops it silently.
  virtual void ShortMsg(uint32_t message) = 0;
  // Silences the device: every note on every channel is released and the
  // sustain pedal lifted.  Programs and other controllers are kept.
  virtual void Reset() = 0;
};

// A device as the settings dialog lists it.
struct TMIDIDeviceInfo {
  int id = 0;                 // -1 the built-in synthesizer, 0 ... n-1 ports
  QString name;
  int driverVersion = 0;      // hundredths: 231 reads "2.31"
};

class TMIDIBackend {
 public:
  virtual ~TMIDIBackend() = default;
  // Opens device |deviceId|.  On failure returns null and sets |errorCode| to
  // one of the MidiError codes.
  virtual std::unique_ptr<TMIDIPort> Open(int deviceId, int& errorCode) = 0;
  // The devices this backend can open, in device-number order.
  virtual std::vector<TMIDIDeviceInfo> Devices() = 0;
};

// Number of bytes a short message with this status byte really has on the
// wire: program change and channel pressure carry one data byte, the other
// channel messages two.  The packed form always has room for two.
int ShortMessageLength(uint8_t status);

// "Name Version:2.31" — the text of a device entry in the settings dialog.
QString FormatDeviceEntry(const TMIDIDeviceInfo& info);
