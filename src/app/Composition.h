#pragma once
// The composition root's long-lived parts: the MIDI port and its on/off
// switch, the MIDI keyboard input, the document and the script host.
// main() makes them before the window and hands them to the window (the
// document its editor shows) and to the data module (the rest), so nothing
// has to find them; they outlive the window and its data module.

#include <memory>

class TDeviceSwitch;
class TDocument;
class TMIDI;
class TMIDIBackend;
class TMIDIInput;
class TMIDIInputSource;
class TScriptHost;

class TComposition {
 public:
  // |midiBackend| opens the MIDI devices; null: the system's (built-in
  // synthesizer and ALSA ports).  |midiInput| reads a MIDI keyboard; null:
  // the ALSA sequencer.  Tests pass a recorder and recorded input; what is
  // passed is not owned and must outlive this.
  explicit TComposition(TMIDIBackend* midiBackend = nullptr, TMIDIInputSource* midiInput = nullptr);
  ~TComposition();
  TComposition(const TComposition&) = delete;
  TComposition& operator=(const TComposition&) = delete;

  // The MIDI port every audition goes through, and its on/off switch.
  TMIDI& MIDI() { return *midi_; }
  TDeviceSwitch& UseDevice() { return *useDevice_; }
  // The MIDI keyboard input.
  TMIDIInput& MidiInput() { return *midiInput_; }
  // The song: text, file name, modified state.  The window's editor shows it.
  TDocument& Document() { return *document_; }
  // Runs scripts; the data module attaches it to the window and its editor.
  TScriptHost& ScriptHost() { return *scriptHost_; }

 private:
  std::unique_ptr<TMIDIBackend> ownedBackend_;
  std::unique_ptr<TMIDI> midi_;
  std::unique_ptr<TDeviceSwitch> useDevice_;
  std::unique_ptr<TMIDIInputSource> ownedInputSource_;
  std::unique_ptr<TMIDIInput> midiInput_;
  std::unique_ptr<TDocument> document_;
  std::unique_ptr<TScriptHost> scriptHost_;
};
