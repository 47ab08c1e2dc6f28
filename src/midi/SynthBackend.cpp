#include "midi/SynthBackend.h"

#include "midi/AlsaQuiet.h"
#include "midi/SynthRenderer.h"
#include "midi/WavWriter.h"

#include "midi/FluidApi.h"

#include <cstdlib>
#include <mutex>

namespace {

// FluidSynth reports to standard error by default; the program shows its own
// message instead, so keep the last text for diagnostics only.
std::mutex gLogMutex;
std::string gLastLog;

void QuietLog(int level, const char* message, void*) {
  if (level > FLUID_WARN || !message) return;
  std::lock_guard<std::mutex> lock(gLogMutex);
  gLastLog = message;
}

void InstallQuietLog() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
      Fluid().fluid_set_log_function(level, QuietLog, nullptr);
    }
  });
}

std::string TakeLastLog() {
  std::lock_guard<std::mutex> lock(gLogMutex);
  std::string text;
  text.swap(gLastLog);
  return text;
}

bool FileExists(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

}  // namespace

std::vector<std::string> TSynthOptions::DefaultSoundFonts() {
  return {
      "/usr/share/sounds/sf2/default-GM.sf2",
      "/usr/share/sounds/sf2/FluidR3_GM.sf2",
      "/usr/share/sounds/sf2/TimGM6mb.sf2",
      "/usr/share/sounds/sf3/default-GM.sf3",
      "/usr/share/sounds/sf3/MuseScore_General.sf3",
      "/usr/share/sounds/sf3/FluidR3Mono_GM.sf3",
      "/usr/share/soundfonts/default.sf2",
      "/usr/share/soundfonts/FluidR3_GM.sf2",
  };
}

std::vector<std::string> TSynthOptions::DefaultAudioDrivers() {
  // The desktop's sound server first, the bare device last.  JACK is left
  // out: trying it can start a server behind the user's back.
  return {"pipewire", "pulseaudio", "alsa"};
}

TSynthOptions TSynthOptions::Defaults() {
  TSynthOptions options;
  options.soundFonts = DefaultSoundFonts();
  options.audioDrivers = DefaultAudioDrivers();
  return options;
}

// The synthesizer with its soundfont loaded.
class TSynthBackend::TEngine {
 public:
  ~TEngine() {
    if (synth) Fluid().delete_fluid_synth(synth);
    if (settings) Fluid().delete_fluid_settings(settings);
  }

  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  std::string soundFont;
  TWavWriter wav;
};

// One open output of the synthesizer: an audio driver or a WAV renderer.
class TSynthBackend::TPort : public TMIDIPort {
 public:
  TPort(TSynthBackend* owner, fluid_synth_t* synth) : owner_(owner), synth_(synth) {}
  ~TPort() override {
    // Stop the output before anything else: its thread reads the synth.
    renderer.reset();
    if (driver) Fluid().delete_fluid_audio_driver(driver);
    owner_->portOpen_ = false;
    owner_->outputName_.clear();
  }

  void ShortMsg(uint32_t message) override {
    const int status = message & 0xFF;
    const int channel = status & 0x0F;
    const int data1 = (message >> 8) & 0x7F;
    const int data2 = (message >> 16) & 0x7F;
    switch (status & 0xF0) {
      case 0x80:
        Fluid().fluid_synth_noteoff(synth_, channel, data1);
        break;
      case 0x90:
        if (data2 == 0) {
          Fluid().fluid_synth_noteoff(synth_, channel, data1);  // velocity 0 is a note-off
        } else {
          Fluid().fluid_synth_noteon(synth_, channel, data1, data2);
        }
        break;
      case 0xA0:
        Fluid().fluid_synth_key_pressure(synth_, channel, data1, data2);
        break;
      case 0xB0:
        Fluid().fluid_synth_cc(synth_, channel, data1, data2);
        break;
      case 0xC0:
        Fluid().fluid_synth_program_change(synth_, channel, data1);
        break;
      case 0xD0:
        Fluid().fluid_synth_channel_pressure(synth_, channel, data1);
        break;
      case 0xE0:
        Fluid().fluid_synth_pitch_bend(synth_, channel, data1 | (data2 << 7));
        break;
      default:
        break;  // system messages mean nothing to the synthesizer
    }
  }

  void Reset() override {
    for (int channel = 0; channel < 16; ++channel) Fluid().fluid_synth_cc(synth_, channel, 64, 0);
    Fluid().fluid_synth_all_notes_off(synth_, -1);
  }

  fluid_audio_driver_t* driver = nullptr;
  std::unique_ptr<TSynthRenderer> renderer;

 private:
  TSynthBackend* owner_;
  fluid_synth_t* synth_;
};

TSynthBackend::TSynthBackend(TSynthOptions options) : options_(std::move(options)) {
  if (options_.sampleRate <= 0) options_.sampleRate = 48000;
  if (options_.periodSize < 64) options_.periodSize = 64;
  if (options_.periods < 2) options_.periods = 2;
  if (!options_.clock) options_.clock = std::make_shared<TSteadySynthClock>();
}

TSynthBackend::~TSynthBackend() = default;

QString TSynthBackend::DisplayName() { return QStringLiteral("内蔵シンセサイザー (FluidSynth)"); }

int TSynthBackend::DriverVersion() {
  if (!FluidApi()) return 0;
  int major = 0, minor = 0, micro = 0;
  Fluid().fluid_version(&major, &minor, &micro);
  return major * 100 + minor * 10 + (micro > 9 ? 9 : micro);
}

std::vector<TMIDIDeviceInfo> TSynthBackend::Devices() {
  if (!FluidApi()) return {};
  return {{kBuiltInSynthDevice, DisplayName(), DriverVersion()}};
}

double TSynthBackend::AudioPeriodMs() const {
  return 1000.0 * options_.periodSize / options_.sampleRate;
}

std::string TSynthBackend::SoundFontPath() const { return engine_ ? engine_->soundFont : std::string(); }

std::string TSynthBackend::OutputName() const { return outputName_; }

std::string TSynthBackend::LastError() const { return lastError_; }

std::unique_ptr<TMIDIPort> TSynthBackend::Open(int deviceId, int& errorCode) {
  errorCode = MidiError::NoError;
  if (deviceId != kBuiltInSynthDevice) {
    errorCode = MidiError::BadDeviceId;
    return nullptr;
  }
  if (portOpen_) {
    errorCode = MidiError::Allocated;
    return nullptr;
  }
  if (!FluidApi()) {
    lastError_ = "FluidSynth could not be loaded";
    errorCode = MidiError::NoDevice;
    return nullptr;
  }
  InstallQuietLog();
  SilenceAlsaLibraryMessages();
  if (!engine_) {
    auto engine = std::make_unique<TEngine>();
    engine->settings = Fluid().new_fluid_settings();
    if (!engine->settings) {
      errorCode = MidiError::NoMemory;
      return nullptr;
    }
    Fluid().fluid_settings_setnum(engine->settings, "synth.sample-rate", options_.sampleRate);
    Fluid().fluid_settings_setint(engine->settings, "audio.period-size", options_.periodSize);
    Fluid().fluid_settings_setint(engine->settings, "audio.periods", options_.periods);
    Fluid().fluid_settings_setnum(engine->settings, "synth.gain", options_.gain);
    Fluid().fluid_settings_setint(engine->settings, "synth.reverb.active", options_.effects ? 1 : 0);
    Fluid().fluid_settings_setint(engine->settings, "synth.chorus.active", options_.effects ? 1 : 0);
    // Auditions are short; one rendering thread keeps the load light.
    Fluid().fluid_settings_setint(engine->settings, "synth.cpu-cores", 1);
    engine->synth = Fluid().new_fluid_synth(engine->settings);
    if (!engine->synth) {
      lastError_ = TakeLastLog();
      errorCode = MidiError::NoMemory;
      return nullptr;
    }
    for (const std::string& path : options_.soundFonts) {
      if (!FileExists(path) || !Fluid().fluid_is_soundfont(path.c_str())) continue;
      if (Fluid().fluid_synth_sfload(engine->synth, path.c_str(), 1) != FLUID_FAILED) {
        engine->soundFont = path;
        break;
      }
    }
    if (engine->soundFont.empty()) {
      lastError_ = "no General MIDI soundfont could be loaded";
      errorCode = MidiError::NoDevice;
      return nullptr;
    }
    engine_ = std::move(engine);
  }

  // A newly opened device starts from its power-on state.
  Fluid().fluid_synth_system_reset(engine_->synth);
  auto port = std::make_unique<TPort>(this, engine_->synth);

  std::string wavPath = options_.wavOutput;
  if (wavPath.empty()) {
    const char* env = std::getenv("ORLENTA_SYNTH_OUTPUT");
    if (env) wavPath = env;
  }
  if (!wavPath.empty()) {
    // One file per run of the program: reopening (after a switch to another
    // program) appends, so a whole session ends up in the file.
    if (!engine_->wav.IsOpen() || engine_->wav.Path() != wavPath) {
      if (!engine_->wav.Open(wavPath, options_.sampleRate)) {
        lastError_ = "cannot write " + wavPath;
        errorCode = MidiError::NoDevice;
        return nullptr;
      }
    }
    port->renderer = std::make_unique<TSynthRenderer>(engine_->synth, &engine_->wav, options_.sampleRate,
                                                      options_.periodSize, *options_.clock);
    renderOrigin_ = port->renderer->Origin();
    outputName_ = "file";
  } else {
    for (const std::string& driverName : options_.audioDrivers) {
      if (Fluid().fluid_settings_setstr(engine_->settings, "audio.driver", driverName.c_str()) != FLUID_OK) {
        continue;  // not built into this FluidSynth
      }
      port->driver = Fluid().new_fluid_audio_driver(engine_->settings, engine_->synth);
      if (port->driver) {
        outputName_ = driverName;
        break;
      }
    }
    if (!port->driver) {
      lastError_ = TakeLastLog();
      if (lastError_.empty()) lastError_ = "no audio output could be opened";
      errorCode = MidiError::NoDevice;
      return nullptr;
    }
  }
  portOpen_ = true;
  return port;
}
