// The built-in synthesizer: failures without soundfont or audio, and real
// rendering into a WAV file (ORLENTA_SYNTH_OUTPUT), checked by analysing the
// audio it produced.  The renderer follows a clock the tests move, so what
// lands in the file is exact however busy the machine is.

#include "HangGuard.h"
#include "ScopedEnv.h"
#include "midi/DeviceSwitch.h"
#include "midi/MIDI.h"
#include "midi/ManualSynthClock.h"
#include "midi/SynthBackend.h"
#include "midi/SystemBackend.h"
#include "midi/WavWriter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

struct Wav {
  int channels = 0;
  int sampleRate = 0;
  int bits = 0;
  uint32_t declaredDataBytes = 0;
  std::vector<double> mono;  // -1 ... 1
};

uint32_t Le32(const QByteArray& b, int at) {
  return uint8_t(b[at]) | uint8_t(b[at + 1]) << 8 | uint8_t(b[at + 2]) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t Le16(const QByteArray& b, int at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }

Wav ReadWav(const QString& path) {
  Wav wav;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return wav;
  const QByteArray bytes = file.readAll();
  if (bytes.size() < 44 || !bytes.startsWith("RIFF") || bytes.mid(8, 8) != "WAVEfmt " || bytes.mid(36, 4) != "data") {
    return wav;
  }
  wav.channels = Le16(bytes, 22);
  wav.sampleRate = int(Le32(bytes, 24));
  wav.bits = Le16(bytes, 34);
  wav.declaredDataBytes = Le32(bytes, 40);
  if (wav.channels != 2 || wav.bits != 16) return wav;
  const int frames = (bytes.size() - 44) / 4;
  wav.mono.resize(size_t(frames));
  for (int i = 0; i < frames; ++i) {
    const auto left = int16_t(Le16(bytes, 44 + 4 * i));
    const auto right = int16_t(Le16(bytes, 46 + 4 * i));
    wav.mono[size_t(i)] = (left + right) / 65536.0;
  }
  return wav;
}

double Rms(const std::vector<double>& s, size_t from, size_t to) {
  double sum = 0;
  to = std::min(to, s.size());
  if (from >= to) return 0;
  for (size_t i = from; i < to; ++i) sum += s[i] * s[i];
  return std::sqrt(sum / double(to - from));
}

// First sample where the signal clearly starts.
size_t Onset(const std::vector<double>& s) {
  for (size_t i = 0; i < s.size(); ++i) {
    if (std::fabs(s[i]) > 0.002) return i;
  }
  return s.size();
}

// Fundamental frequency by normalised autocorrelation: the shortest lag whose
// correlation comes close to the best one, so harmonics (shorter periods do
// not repeat the whole wave) and sub-harmonics (longer lags) are not taken.
double Fundamental(const std::vector<double>& s, size_t from, size_t length, int sampleRate) {
  const int minLag = sampleRate / 1000;
  const int maxLag = sampleRate / 60;
  std::vector<double> r(size_t(maxLag + 2), 0.0);
  double best = 0;
  for (int lag = minLag; lag <= maxLag + 1; ++lag) {
    double num = 0, e1 = 0, e2 = 0;
    for (size_t i = from; i < from + length; ++i) {
      num += s[i] * s[i + size_t(lag)];
      e1 += s[i] * s[i];
      e2 += s[i + size_t(lag)] * s[i + size_t(lag)];
    }
    r[size_t(lag)] = num / std::sqrt(e1 * e2 + 1e-30);
    if (lag <= maxLag) best = std::max(best, r[size_t(lag)]);
  }
  for (int lag = minLag + 1; lag <= maxLag; ++lag) {
    const double c = r[size_t(lag)];
    if (c >= 0.9 * best && c >= r[size_t(lag - 1)] && c >= r[size_t(lag + 1)]) {
      // parabolic interpolation around the peak
      const double a = r[size_t(lag - 1)], b = c, d = r[size_t(lag + 1)];
      const double denom = a - 2 * b + d;
      const double shift = denom != 0 ? 0.5 * (a - d) / denom : 0;
      return sampleRate / (lag + shift);
    }
  }
  return 0;
}

constexpr int kRate = 48000;
constexpr int kPeriod = 256;  // the default period, in frames

// The frames a file rendered for |ms| milliseconds holds: whole periods only.
size_t FramesAfter(int ms) { return size_t(kRate * ms / 1000 / kPeriod * kPeriod); }

// |options| rendering against |clock|.
TSynthOptions Following(TSynthOptions options, const std::shared_ptr<TManualSynthClock>& clock) {
  options.clock = clock;
  return options;
}

TSynthOptions FileOnlyOptions(const QString& wavPath, const std::shared_ptr<TManualSynthClock>& clock = {}) {
  TSynthOptions options = TSynthOptions::Defaults();
  options.audioDrivers.clear();  // never touch a sound card in tests
  options.wavOutput = wavPath.toStdString();
  options.clock = clock;
  return options;
}

// A channel's waits (gate times) move |clock| instead of taking real time.
void WaitOn(TMIDIDevice& channel, const std::shared_ptr<TManualSynthClock>& clock) {
  channel.SetWaitFunction([clock](uint32_t ms) { clock->Advance(std::chrono::milliseconds(ms)); });
}

void Pass(TManualSynthClock& clock, int ms) {
  THangGuard guard(std::chrono::seconds(60), "the renderer catching up with its clock");
  clock.Advance(std::chrono::milliseconds(ms));
}

TEST(MidiPortSynth, NoSoundFontMeansNoPort) {
  QTemporaryDir dir;
  const QString notASoundFont = dir.filePath("fake.sf2");
  {
    QFile f(notASoundFont);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("RIFF....not a soundfont");
  }
  TSynthOptions options = FileOnlyOptions(dir.filePath("out.wav"));
  options.soundFonts = {"/nonexistent/default-GM.sf2", notASoundFont.toStdString()};
  TSynthBackend synth(options);
  TMIDI midi(&synth);
  QStringList raised;
  midi.OnError = [&](const QString& text) { raised << text; };
  EXPECT_FALSE(midi.OpenPort(-1));
  EXPECT_EQ(raised, QStringList{QStringLiteral("MIDIポートが見つかりません。")});
  EXPECT_FALSE(QFile::exists(dir.filePath("out.wav")));
  midi.Channels(0).NoteOn({60});  // dropped, not a crash
}

TEST(MidiPortSynth, NoAudioOutputMeansNoPort) {
  TSynthOptions options = TSynthOptions::Defaults();
  options.audioDrivers = {"no-such-driver"};
  options.wavOutput.clear();
  ScopedEnv noOutput("ORLENTA_SYNTH_OUTPUT");
  TSynthBackend synth(options);
  int code = MidiError::NoError;
  EXPECT_EQ(synth.Open(-1, code), nullptr);
  EXPECT_EQ(code, MidiError::NoDevice);
  EXPECT_FALSE(synth.LastError().empty());
}

TEST(MidiPortSynth, OnlyDeviceMinusOneAndOnlyOnePortAtATime) {
  QTemporaryDir dir;
  TSynthBackend synth(FileOnlyOptions(dir.filePath("out.wav")));
  int code = MidiError::NoError;
  EXPECT_EQ(synth.Open(0, code), nullptr);
  EXPECT_EQ(code, MidiError::BadDeviceId);
  auto port = synth.Open(-1, code);
  ASSERT_NE(port, nullptr) << synth.LastError();
  EXPECT_EQ(synth.OutputName(), "file");
  EXPECT_EQ(synth.SoundFontPath(), TSynthOptions::DefaultSoundFonts().front());
  EXPECT_EQ(synth.Open(-1, code), nullptr);
  EXPECT_EQ(code, MidiError::Allocated);
  port.reset();
  EXPECT_NE(synth.Open(-1, code), nullptr);
  EXPECT_LE(synth.AudioPeriodMs(), 10.0);
}

TEST(MidiPortSynth, TestToneRendersAsMiddleCAndOtherNotesAtTheirPitch) {
  struct Case {
    int note;  // 60: the switch's own test tone
    double frequency;
  };
  for (const Case& c : {Case{60, 261.63}, Case{69, 440.0}}) {
    SCOPED_TRACE(c.note);
    QTemporaryDir dir;
    const QString path = dir.filePath("tone.wav");
    ScopedEnv env("ORLENTA_SYNTH_OUTPUT", path.toLocal8Bit());
    // The program's own device set-up: with the variable set, no audio
    // device is touched.
    const auto clock = std::make_shared<TManualSynthClock>();
    TSystemBackend system(Following(TSynthOptions::Defaults(), clock));
    {
      TMIDI midi(&system);
      ASSERT_TRUE(midi.OpenPort(-1)) << system.Synth().LastError();
      EXPECT_EQ(system.Synth().OutputName(), "file");
      WaitOn(midi.Channels(0), clock);
      if (c.note == 60) {
        TDeviceSwitch::PlayTestTone(midi);
      } else {
        midi.Channels(0).SetGateTime(700);
        midi.Channels(0).NoteOn({uint8_t(c.note)});
      }
      midi.ClosePort();
    }
    const Wav wav = ReadWav(path);
    ASSERT_EQ(wav.sampleRate, kRate);
    ASSERT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.declaredDataBytes, wav.mono.size() * 4);
    // The gate time, and nothing after the note-off: the file ends at close.
    ASSERT_EQ(wav.mono.size(), FramesAfter(c.note == 60 ? 1000 : 700));
    const size_t onset = Onset(wav.mono);
    ASSERT_LT(onset, size_t(wav.sampleRate / 10)) << "the note starts late or not at all";
    const size_t from = onset + size_t(wav.sampleRate / 10);
    const size_t length = size_t(wav.sampleRate * 3 / 10);
    ASSERT_LT(from + length + size_t(wav.sampleRate / 50), wav.mono.size());
    EXPECT_GT(Rms(wav.mono, from, from + length), 0.01);
    EXPECT_NEAR(Fundamental(wav.mono, from, length, wav.sampleRate), c.frequency, c.frequency * 0.012);
  }
}

TEST(MidiPortSynth, ProgramChangeAndControllersReachTheSynthesizer) {
  // The same note on a different instrument must sound different, and
  // all-sound-off must cut it: both only hold if messages are decoded.
  QTemporaryDir dir;
  auto render = [&](const QString& name, const std::function<void(TMIDI&, TManualSynthClock&)>& play) {
    const QString path = dir.filePath(name);
    const auto clock = std::make_shared<TManualSynthClock>();
    TSynthBackend synth(FileOnlyOptions(path, clock));
    TMIDI midi(&synth);
    EXPECT_TRUE(midi.OpenPort(-1));
    WaitOn(midi.Channels(0), clock);
    play(midi, *clock);
    midi.ClosePort();
    return ReadWav(path);
  };
  const Wav piano = render("piano.wav", [](TMIDI& midi, TManualSynthClock& clock) {
    midi.Channels(0).NoteOn({60});
    Pass(clock, 400);
  });
  const Wav cut = render("cut.wav", [](TMIDI& midi, TManualSynthClock& clock) {
    midi.Channels(0).NoteOn({60});
    Pass(clock, 150);
    midi.Channels(0).AllSoundOff();
    Pass(clock, 250);
  });
  const Wav organ = render("organ.wav", [](TMIDI& midi, TManualSynthClock& clock) {
    midi.Channels(0).SetProgram(19);  // church organ
    midi.Channels(0).NoteOn({60});
    Pass(clock, 400);
  });
  const int rate = piano.sampleRate;
  ASSERT_EQ(rate, 48000);
  const size_t late = size_t(rate) * 300 / 1000;
  const size_t window = size_t(rate) / 20;
  ASSERT_GT(piano.mono.size(), late + window);
  ASSERT_GT(cut.mono.size(), late + window);
  ASSERT_GT(organ.mono.size(), late + window);
  EXPECT_GT(Rms(piano.mono, late, late + window), 0.01);
  EXPECT_LT(Rms(cut.mono, late, late + window), 0.001);
  // an organ holds its level while a piano decays
  const double pianoDecay = Rms(piano.mono, late, late + window) / Rms(piano.mono, rate / 20, rate / 10);
  const double organDecay = Rms(organ.mono, late, late + window) / Rms(organ.mono, rate / 20, rate / 10);
  EXPECT_LT(pianoDecay, 0.9);
  EXPECT_GT(organDecay, pianoDecay + 0.2);
}

TEST(MidiPortSynth, ReopeningAppendsToTheSameSessionFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("session.wav");
  const auto clock = std::make_shared<TManualSynthClock>();
  TSynthBackend synth(FileOnlyOptions(path, clock));
  TMIDI midi(&synth);
  ASSERT_TRUE(midi.OpenPort(-1));
  Pass(*clock, 200);
  midi.ClosePort();
  const Wav first = ReadWav(path);
  Pass(*clock, 500);  // time while closed adds nothing
  ASSERT_TRUE(midi.OpenPort(-1));
  Pass(*clock, 300);
  midi.ClosePort();
  const Wav both = ReadWav(path);
  EXPECT_EQ(first.mono.size(), FramesAfter(200));
  EXPECT_EQ(both.mono.size(), FramesAfter(200) + FramesAfter(300));
  EXPECT_EQ(both.declaredDataBytes, both.mono.size() * 4);
}

TEST(MidiPortSynth, ANoteLandsInTheFileWhereItWasPlayed) {
  // Rendering goes a whole period at a time: a note played at 100 ms starts
  // in the period after the last one rendered by then, never later.
  QTemporaryDir dir;
  const QString path = dir.filePath("late.wav");
  const auto clock = std::make_shared<TManualSynthClock>();
  TSynthOptions options = FileOnlyOptions(path, clock);
  options.effects = false;  // no effect tails before the note
  TSynthBackend synth(options);
  TMIDI midi(&synth);
  ASSERT_TRUE(midi.OpenPort(-1));
  Pass(*clock, 100);
  midi.Channels(0).NoteOn({69});
  Pass(*clock, 200);
  midi.ClosePort();
  const Wav wav = ReadWav(path);
  ASSERT_EQ(wav.mono.size(), FramesAfter(300));
  const size_t onset = Onset(wav.mono);
  EXPECT_GE(onset, FramesAfter(100)) << "the note sounds before it was played";
  EXPECT_LT(onset, FramesAfter(100) + kPeriod + size_t(kRate / 100)) << "the note starts late";
}

TEST(MidiPortSynth, UnwritableOutputFileFailsTheOpen) {
  TSynthBackend synth(FileOnlyOptions("/nonexistent-folder/out.wav"));
  TMIDI midi(&synth);
  QStringList raised;
  midi.OnError = [&](const QString& text) { raised << text; };
  EXPECT_FALSE(midi.OpenPort(-1));
  EXPECT_EQ(raised.size(), 1);
}

TEST(MidiPortSynthClock, TheSteadyClockWaitEndsAtAStopOrAPastTime) {
  // The renderer of a port being closed must not sleep out its period.
  TSteadySynthClock clock;
  std::atomic<bool> stop{false};
  THangGuard guard(std::chrono::seconds(60), "a steady clock wait");
  clock.WaitUntil(clock.Now() - std::chrono::seconds(1), stop);
  std::thread stopper([&] {
    stop = true;
    clock.Wake();
  });
  clock.WaitUntil(clock.Now() + std::chrono::hours(24), stop);
  stopper.join();
}

TEST(MidiPortSynthClock, TheManualClockMovesOnlyWhenAdvanced) {
  TManualSynthClock clock;
  const TSynthClock::TimePoint start = clock.Now();
  EXPECT_EQ(clock.Now(), start);
  clock.Advance(std::chrono::milliseconds(5));  // nobody follows: returns at once
  EXPECT_EQ(clock.Now() - start, std::chrono::milliseconds(5));
}

TEST(MidiPortWav, HeaderDescribesTheDataAtEveryUpdate) {
  QTemporaryDir dir;
  const QString path = dir.filePath("w.wav");
  TWavWriter writer;
  ASSERT_TRUE(writer.Open(path.toStdString(), 22050));
  std::vector<int16_t> frames(200, 0);
  for (size_t i = 0; i < frames.size(); ++i) frames[i] = int16_t(i % 2 ? -16384 : 16384);
  writer.Write(frames.data(), 100);
  writer.UpdateHeader();
  Wav wav = ReadWav(path);
  EXPECT_EQ(wav.sampleRate, 22050);
  EXPECT_EQ(wav.declaredDataBytes, 400u);
  ASSERT_EQ(wav.mono.size(), 100u);
  EXPECT_DOUBLE_EQ(wav.mono[0], 0.0);  // left and right cancel
  writer.Write(frames.data(), 50);
  writer.Close();
  wav = ReadWav(path);
  EXPECT_EQ(wav.declaredDataBytes, 600u);
  EXPECT_EQ(wav.mono.size(), 150u);
  EXPECT_FALSE(writer.Open("/nonexistent-folder/w.wav", 48000));
}

}  // namespace
