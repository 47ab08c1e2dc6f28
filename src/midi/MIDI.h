#pragma once
// The MIDI output port and its sixteen channels.  The port is opened through
// a backend (built-in synthesizer, ALSA sequencer port, or a recorder in
// tests); while it is closed every message is dropped silently, so callers
// never need to check.

#include "midi/MIDIDevice.h"
#include "midi/MIDIPort.h"

#include <QString>

#include <array>
#include <memory>

class TMIDI {
 public:
  // |backend| opens the devices; it must outlive this object.
  explicit TMIDI(TMIDIBackend* backend);
  ~TMIDI();
  TMIDI(const TMIDI&) = delete;
  TMIDI& operator=(const TMIDI&) = delete;

  // Opens device |deviceId| (-1: the built-in synthesizer) and attaches it to
  // all sixteen channels, which resets each.  False when a port is already
  // open (nothing changes) or the device cannot be opened (OnError carries
  // the reason when there is a text for it).
  bool OpenPort(int deviceId);
  // Silences what still sounds, then closes the port and detaches the channels.
  void ClosePort();
  bool IsOpen() const { return port_ != nullptr; }
  // The device number of the open port; meaningless while closed.
  int DeviceId() const { return deviceId_; }

  TMIDIDevice& Channels(int i);
  // What opens the devices (the settings dialog lists its devices).
  TMIDIBackend& Backend() const { return *backend_; }

  // For each note (notes above 127 skipped), for each listed channel in order.
  void NoteOnChannels(const std::vector<uint8_t>& channels, const TNoteArray& notes);
  void NoteOffChannels(const std::vector<uint8_t>& channels, const TNoteArray& notes);
  void ResetAll();
  void AllNotesOffAll();

  // The text shown for an open failure code; empty for codes without one.
  static QString ErrorText(int code);

  TErrorEvent OnError;

 private:
  TMIDIBackend* backend_;
  std::unique_ptr<TMIDIPort> port_;
  int deviceId_ = kBuiltInSynthDevice;
  std::array<TMIDIDevice, 16> channels_;
};
