#pragma once
// The data module: the long-lived non-visual objects beside the main window —
// the history lists of the combo boxes and the application's activate and
// deactivate hooks (reloading a document another program changed).

#include <QDateTime>
#include <QObject>

#include <memory>

class TDeviceSwitch;
class TMIDI;
class TMIDIBackend;
class TMIDIInput;
class TMIDIInputSource;
class TMIDIVote;
class TOrlentaMainForm;
class TScriptHost;
class TOrlentaSettings;

class TDatas : public QObject {
  Q_OBJECT
 public:
  // |midiBackend| opens the MIDI devices; null: the system's (built-in
  // synthesizer and ALSA ports).  |midiInput| reads a MIDI keyboard; null:
  // the ALSA sequencer.  Tests pass a recorder and recorded input.
  explicit TDatas(TOrlentaMainForm* mainForm, TMIDIBackend* midiBackend = nullptr,
                  TMIDIInputSource* midiInput = nullptr);
  ~TDatas() override;

  // Values the data module owns, read from and written to the settings.
  void ApplySettings(const TOrlentaSettings& settings);
  void StoreSettings(TOrlentaSettings& settings) const;

  // Orlenta goes to the background: remember the document file's time.
  void ApplicationDeactivate();
  // Orlenta comes back: offer to reload a document another program changed.
  void ApplicationActivate();
  // The main window is closing.
  void Closing();

  // The MIDI port every audition goes through, and its on/off switch.
  TMIDI& MIDI() { return *midi_; }
  TDeviceSwitch& UseDevice() { return *useDevice_; }
  // "デバイスを使用(&U)" clicked.
  void UseDeviceClick();
  // The MIDI keyboard input: what it plays goes to the piano palette.
  TMIDIInput& MidiInput() { return *midiInput_; }
  // Reads from |port| (empty: no input).  When it cannot, |chosen| (the user
  // just picked it) gets a message box; otherwise, as at start-up with a
  // keyboard not plugged in, the status bar says so.  A port already being
  // read is opened again only when it is not the one named.
  void ApplyMidiInput(const QString& port, bool chosen);
  // Runs scripts over the document (the Script menu, the script editor).
  TScriptHost& ScriptHost() { return *scriptHost_; }

 private:
  void ApplicationStateChanged(Qt::ApplicationState state);
  void CreateScriptHost();
  // Checks the notation's menu item and shows it in the status bar.
  void NoteTypeChanged(int notation);
  // The piano palette the MIDI keyboard plays, while it exists.
  TMIDIVote* Piano() const;
  void ConnectMidiInput();

  TOrlentaMainForm* main_;
  std::unique_ptr<TMIDIBackend> ownedBackend_;
  std::unique_ptr<TMIDI> midi_;
  std::unique_ptr<TDeviceSwitch> useDevice_;
  std::unique_ptr<TMIDIInputSource> ownedInputSource_;
  std::unique_ptr<TMIDIInput> midiInput_;
  TScriptHost* scriptHost_ = nullptr;
  QDateTime recordedFileTime_;
  bool deactivated_ = false;
  int noteTypeListener_ = -1;
};
