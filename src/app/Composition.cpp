#include "app/Composition.h"

#include "editor/Document.h"
#include "midi/AlsaSeqInput.h"
#include "midi/DeviceSwitch.h"
#include "midi/MIDI.h"
#include "midi/MIDIInput.h"
#include "midi/MIDIInputSource.h"
#include "midi/SystemBackend.h"
#include "scripthost/widgets/ScriptHost.h"

TComposition::TComposition(TMIDIBackend* midiBackend, TMIDIInputSource* midiInput) {
  if (!midiBackend) {
    ownedBackend_ = std::make_unique<TSystemBackend>();
    midiBackend = ownedBackend_.get();
  }
  midi_ = std::make_unique<TMIDI>(midiBackend);
  useDevice_ = std::make_unique<TDeviceSwitch>(*midi_);
  if (!midiInput) {
    ownedInputSource_ = std::make_unique<TAlsaSeqInput>();
    midiInput = ownedInputSource_.get();
  }
  midiInput_ = std::make_unique<TMIDIInput>(midiInput);
  document_ = std::make_unique<TDocument>();
  scriptHost_ = std::make_unique<TScriptHost>();
}

TComposition::~TComposition() {
  // No script outlives its window; the host goes before the document.
  scriptHost_.reset();
  document_.reset();
  // The input's thread stops before the source goes; the port closes before
  // its backend goes.
  midiInput_.reset();
  ownedInputSource_.reset();
  if (midi_) midi_->ClosePort();
  useDevice_.reset();
  midi_.reset();
  ownedBackend_.reset();
}
