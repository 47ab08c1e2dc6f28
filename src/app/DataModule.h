#pragma once
// The data module: the long-lived non-visual objects beside the main window —
// the MIDI port, its switch and the MIDI keyboard (handed in by the
// composition root), the script host, and the application's activate and
// deactivate hooks (reloading a document another program changed).  It
// tells the window what to show through its signals; the window wires its
// menus, palettes and status bar to it (TOrlentaMainForm::AttachDatas).

#include <QDateTime>
#include <QObject>

#include <memory>

class TComposition;
class TDeviceSwitch;
class TMIDI;
class TMIDIBackend;
class TMIDIInput;
class TMIDIInputSource;
class TOrlentaMainForm;
class TScriptHost;
class TOrlentaSettings;

class TDatas : public QObject {
  Q_OBJECT
 public:
  // Works with |parts|, made by the composition root before the window;
  // they must outlive this.
  TDatas(TOrlentaMainForm* mainForm, TComposition& parts);
  // Makes its own parts: |midiBackend| opens the MIDI devices; null: the
  // system's (built-in synthesizer and ALSA ports).  |midiInput| reads a MIDI
  // keyboard; null: the ALSA sequencer.  Tests pass a recorder and recorded
  // input.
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
  // The main window is closing: the device is switched off.
  void Closing();

  // The MIDI port every audition goes through, and its on/off switch.
  TMIDI& MIDI();
  TDeviceSwitch& UseDevice();
  // The MIDI keyboard input: what it plays goes to the piano palette.
  TMIDIInput& MidiInput();
  // Reads from |port| (empty: no input).  When it cannot, |chosen| (the user
  // just picked it) gets a message box; otherwise, as at start-up with a
  // keyboard not plugged in, the status bar says so.  A port already being
  // read is opened again only when it is not the one named.
  void ApplyMidiInput(const QString& port, bool chosen);
  // Stops reading the MIDI keyboard for good (the window is going).
  void StopInput();
  // Runs scripts over the document (the Script menu, the script editor).
  TScriptHost& ScriptHost() { return *scriptHost_; }

 signals:
  // A passing message for the status bar, shown for |ms| milliseconds.
  void StatusMessage(const QString& text, int ms);
  // The MIDI status panel's text: the port is open, or empty.
  void MidiPanelChanged(const QString& text);
  // The note names in use changed (Music::NotationMenuNames' index).
  void NotationChanged(int notation);
  // The MIDI keyboard played a note for the document, or released one.
  void KeyboardNoteOn(int note);
  void KeyboardNoteOff(int note);

 private:
  void Create();
  void ApplicationStateChanged(Qt::ApplicationState state);
  void AttachScriptHost();
  void ConnectMidiInput();

  TOrlentaMainForm* main_;
  std::unique_ptr<TComposition> ownedParts_;
  TComposition* parts_ = nullptr;
  TScriptHost* scriptHost_ = nullptr;
  QDateTime recordedFileTime_;
  bool deactivated_ = false;
  bool inputStopped_ = false;
  int noteTypeListener_ = -1;
};
