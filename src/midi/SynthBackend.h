#pragma once
// The built-in synthesizer (device -1): FluidSynth with a General MIDI
// soundfont, playing through the desktop's audio with a short period, or
// rendering into a WAV file when ORLENTA_SYNTH_OUTPUT names one.
//
// The synthesizer and its soundfont are loaded on the first open and kept
// until the backend goes away, so reopening after a switch to another
// program is quick; only the audio output is released on close.

#include "midi/MIDIPort.h"
#include "midi/SynthClock.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

struct TSynthOptions {
  // Tried in order; the first file that loads is used.
  std::vector<std::string> soundFonts;
  // FluidSynth audio drivers tried in order.
  std::vector<std::string> audioDrivers;
  // Render into this WAV file instead of playing; empty: ORLENTA_SYNTH_OUTPUT
  // is read at every open.
  std::string wavOutput;
  int sampleRate = 48000;
  int periodSize = 256;  // frames: 5.3 ms at 48 kHz
  int periods = 2;
  // FluidSynth's own default (0.2) leaves a single note near -36 dBFS, too
  // quiet beside other programs; 1.0 keeps a two-channel five-note chord
  // well below clipping.
  double gain = 1.0;
  // Reverb and chorus units; off only where exact silence between notes
  // matters (measurements).
  bool effects = true;
  // The time WAV output follows; empty: the steady clock.  Tests hand in a
  // TManualSynthClock so that what is rendered is exact.
  std::shared_ptr<TSynthClock> clock;

  // The Debian General MIDI soundfonts, default-GM first, and the usual
  // soundfonts of other distributions after them.
  static std::vector<std::string> DefaultSoundFonts();
  static std::vector<std::string> DefaultAudioDrivers();
  static TSynthOptions Defaults();
};

class TSynthBackend : public TMIDIBackend {
 public:
  explicit TSynthBackend(TSynthOptions options = TSynthOptions::Defaults());
  ~TSynthBackend() override;

  // Only device -1 exists here.  One port at a time.
  std::unique_ptr<TMIDIPort> Open(int deviceId, int& errorCode) override;
  std::vector<TMIDIDeviceInfo> Devices() override;

  // Length of one audio period in milliseconds: the output's added latency.
  double AudioPeriodMs() const;
  // The soundfont in use (empty before the first successful open).
  std::string SoundFontPath() const;
  // What the open port plays through: a FluidSynth driver name or "file".
  std::string OutputName() const;
  // With WAV output: the clock's time of the file's current first frame
  // of this opening (its frame 0 when the file was new), for measurements.
  std::chrono::steady_clock::time_point RenderOrigin() const { return renderOrigin_; }
  // The last reason an open failed, for diagnostics.
  std::string LastError() const;

  // "内蔵シンセサイザー (FluidSynth)": the name shown in device lists.
  static QString DisplayName();
  // FluidSynth's version in hundredths (2.3.1 gives 231).
  static int DriverVersion();

 private:
  class TEngine;
  class TPort;

  TSynthOptions options_;
  std::unique_ptr<TEngine> engine_;
  bool portOpen_ = false;
  std::string outputName_;
  std::string lastError_;
  std::chrono::steady_clock::time_point renderOrigin_;
};
