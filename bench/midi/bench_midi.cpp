// How quickly a played note reaches the output, and how much the built-in
// synthesizer's audio output adds:
//   1. from a NoteOn call (what a key press does) to the backend receiving
//      the message, on one channel and on two (tone bank);
//   2. the same through the real FluidSynth port (the call returns once the
//      synthesizer holds the note);
//   3. the synthesizer's audio period, and the delay from a note-on to its
//      first sample, measured in the real-time WAV rendering.
// Runs headless: the synthesizer renders into a temporary WAV file.

#include "midi/MIDI.h"
#include "midi/SynthBackend.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A port that notes when each message arrives.
class TTimingPort : public TMIDIPort {
 public:
  void ShortMsg(uint32_t) override { received = Clock::now(); }
  void Reset() override {}
  Clock::time_point received;
};

class TTimingBackend : public TMIDIBackend {
 public:
  std::unique_ptr<TMIDIPort> Open(int, int& errorCode) override {
    errorCode = MidiError::NoError;
    auto port = std::make_unique<TTimingPort>();
    last = port.get();
    return port;
  }
  std::vector<TMIDIDeviceInfo> Devices() override { return {}; }
  TTimingPort* last = nullptr;
};

struct Stats {
  double median, p99, max;
};

Stats Summarise(std::vector<double> us) {
  std::sort(us.begin(), us.end());
  return {us[us.size() / 2], us[us.size() * 99 / 100], us.back()};
}

void Print(const char* what, const Stats& s, double targetUs) {
  std::printf("%-48s median %7.2f us  p99 %7.2f us  max %8.2f us  (target < %.0f us) %s\n", what, s.median, s.p99,
              s.max, targetUs, s.p99 < targetUs ? "OK" : "MISSED");
}

double Micro(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void BenchDispatch() {
  TTimingBackend backend;
  TMIDI midi(&backend);
  midi.OpenPort(-1);
  std::vector<double> single, layered;
  for (int i = 0; i < 20000; ++i) {
    const uint8_t note = uint8_t(48 + i % 36);
    auto start = Clock::now();
    midi.Channels(0).NoteOn({note});
    single.push_back(Micro(backend.last->received - start));
    midi.Channels(0).NoteOff({note});
    start = Clock::now();
    midi.NoteOnChannels({0, 1}, {note});
    layered.push_back(Micro(backend.last->received - start));
    midi.NoteOffChannels({0, 1}, {note});
  }
  Print("key press -> backend, channel 0", Summarise(single), 1000);
  Print("key press -> backend, channels 0+1 (tone bank)", Summarise(layered), 1000);
}

// Onsets of notes in a 16-bit stereo stream: the first sample clearly above
// the dither noise after a stretch of silence.
std::vector<size_t> Onsets(const QByteArray& wav, size_t quietFrames) {
  std::vector<size_t> onsets;
  const size_t frames = size_t(wav.size() - 44) / 4;
  const auto* samples = reinterpret_cast<const int16_t*>(wav.constData() + 44);
  size_t quiet = quietFrames;
  for (size_t i = 0; i < frames; ++i) {
    const bool sound = std::abs(samples[2 * i]) > 8 || std::abs(samples[2 * i + 1]) > 8;
    if (sound && quiet >= quietFrames) onsets.push_back(i);
    quiet = sound ? 0 : quiet + 1;
  }
  return onsets;
}

void BenchSynth() {
  QTemporaryDir dir;
  const QString path = dir.filePath("bench.wav");
  TSynthOptions options = TSynthOptions::Defaults();
  options.audioDrivers.clear();
  options.wavOutput = path.toStdString();
  options.effects = false;  // effect tails would blur the onsets
  TSynthBackend synth(options);
  TMIDI midi(&synth);
  if (!midi.OpenPort(-1)) {
    std::printf("built-in synthesizer: cannot open (%s)\n", synth.LastError().c_str());
    return;
  }
  // The file's time zero: a note played t ms after it belongs at frame t × rate.
  const auto opened = synth.RenderOrigin();
  TMIDIDevice& channel = midi.Channels(0);

  std::vector<double> calls;
  std::vector<double> noteTimesMs;
  for (int i = 0; i < 20; ++i) {
    std::this_thread::sleep_until(opened + std::chrono::milliseconds(100 + 150 * i) +
                                  std::chrono::microseconds(731 * i));  // spread over the period
    const auto start = Clock::now();
    channel.NoteOn({72});
    calls.push_back(Micro(Clock::now() - start));
    noteTimesMs.push_back(std::chrono::duration<double, std::milli>(start - opened).count());
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    channel.AllSoundOff();
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  midi.ClosePort();
  Print("key press -> FluidSynth holds the note", Summarise(calls), 1000);

  QFile file(path);
  file.open(QIODevice::ReadOnly);
  const QByteArray wav = file.readAll();
  const std::vector<size_t> onsets = Onsets(wav, 48000 / 100);
  std::printf("built-in synthesizer: soundfont %s, %d Hz\n", synth.SoundFontPath().c_str(), options.sampleRate);
  std::printf("synth audio period: %.2f ms (%d frames; target <= 10 ms) %s\n", synth.AudioPeriodMs(),
              options.periodSize, synth.AudioPeriodMs() <= 10.0 ? "OK" : "MISSED");
  if (onsets.size() != noteTimesMs.size()) {
    std::printf("note-on -> first sample: found %zu onsets for %zu notes, not measured\n", onsets.size(),
                noteTimesMs.size());
    return;
  }
  // The renderer emits the block holding frames [kP, (k+1)P) once the wall
  // clock reaches (k+1)P, as an audio driver hands over a period; a note's
  // audio exists when the block holding its first sample is emitted.
  const double periodMs = synth.AudioPeriodMs();
  std::vector<double> delays;
  for (size_t i = 0; i < onsets.size(); ++i) {
    const double emittedMs = (double(onsets[i] / size_t(options.periodSize)) + 1) * periodMs;
    delays.push_back(1000.0 * (emittedMs - noteTimesMs[i]));
  }
  const Stats s = Summarise(delays);
  std::printf("note-on -> its audio rendered (WAV output): median %.2f ms, max %.2f ms (one period: %.2f ms) %s\n",
              s.median / 1000.0, s.max / 1000.0, periodMs, s.max / 1000.0 <= 10.0 ? "OK" : "MISSED");
}

}  // namespace

int main() {
  BenchDispatch();
  BenchSynth();
  return 0;
}
