#pragma once
// The program's client of the ALSA sequencer, for RtMidi's output side (the
// MIDI ports we play on) and its input side (the MIDI keyboard).

#include "midi/AlsaQuiet.h"

#include <RtMidi.h>

#include <memory>
#include <string>

// The name other programs see for our ports ("Orlenta:…").
inline constexpr const char* kSequencerClientName = "Orlenta";

// A sequencer client, or null where there is no sequencer.  RtMidi's own
// complaints are ignored here; a port that must hear them sets its own
// callback.
template <class Client>
std::unique_ptr<Client> MakeSequencerClient() {
  SilenceAlsaLibraryMessages();
  if (!AlsaSequencerPresent()) return nullptr;
  try {
    auto client = std::make_unique<Client>(RtMidi::LINUX_ALSA, kSequencerClientName);
    client->setErrorCallback([](RtMidiError::Type, const std::string&, void*) {}, nullptr);
    return client;
  } catch (...) {
    return nullptr;
  }
}
