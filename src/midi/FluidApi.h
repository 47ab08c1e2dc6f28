#pragma once
// FluidSynth, loaded when the built-in synthesizer is first used rather than
// when the program starts: the library brings some forty others with it
// (audio servers, codecs, SDL), which would otherwise slow every start-up.

#include <fluidsynth.h>

struct TFluidApi {
#define ORLENTA_FLUID_FUNCTIONS(X)                                                          \
  X(fluid_set_log_function) X(fluid_version) X(new_fluid_settings) X(delete_fluid_settings) \
  X(fluid_settings_setnum) X(fluid_settings_setint) X(fluid_settings_setstr)                 \
  X(new_fluid_synth) X(delete_fluid_synth) X(fluid_is_soundfont) X(fluid_synth_sfload)      \
  X(fluid_synth_system_reset) X(fluid_synth_noteon) X(fluid_synth_noteoff)                   \
  X(fluid_synth_key_pressure) X(fluid_synth_cc) X(fluid_synth_program_change)                \
  X(fluid_synth_channel_pressure) X(fluid_synth_pitch_bend) X(fluid_synth_all_notes_off)     \
  X(fluid_synth_write_s16) X(new_fluid_audio_driver) X(delete_fluid_audio_driver)
#define ORLENTA_FLUID_MEMBER(name) decltype(&::name) name = nullptr;
  ORLENTA_FLUID_FUNCTIONS(ORLENTA_FLUID_MEMBER)
#undef ORLENTA_FLUID_MEMBER
};

// The library's functions; null when it cannot be loaded (then the built-in
// synthesizer is simply not available).
const TFluidApi* FluidApi();

// For code that runs only once FluidApi() has answered non-null.
inline const TFluidApi& Fluid() { return *FluidApi(); }
