#pragma once
// The sound control palette: the main instrument (channel 0), the tone-bank
// instrument layered on channel 1, and pan, reverb, modulation, chorus and
// bank (variation) for both channels.  Every change goes to the device at
// once; with the device closed it is dropped, and ApplyToDevice sends the
// whole state again after each opening (opening resets every channel).

#include <QFrame>

#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollBar;
class TMIDI;
class TMIDIDevice;

class TSoundCtrl : public QFrame {
  Q_OBJECT
 public:
  // |midi| may be null (the controls then only show their values); it must
  // outlive the frame.
  explicit TSoundCtrl(TMIDI* midi, QWidget* parent = nullptr);

  // Fills both instrument lists with the 128 instruments in program order
  // and selects the first.  The constructor has done it once; calling it
  // again starts over without sending anything.
  void InitInstrumentLists();
  // Sends the palette's whole state to both channels.
  void ApplyToDevice();

  // Moves the main or the tone-bank instrument |delta| entries down the
  // list (negative: up), stopping at its ends; the program goes out at once.
  void StepInstrument(int delta);
  void StepToneBankInstrument(int delta);

  // The tone-bank switch.
  bool UseToneBankChecked() const;
  // Raised when the tone-bank box is clicked, with its new state.
  std::function<void(bool on)> OnUseToneBankChange;

  // --- handlers ---
  void InstrumentsChange();
  void TInstrumentsChange();
  void UseToneBankClick();
  void StereoBarChange();
  void ReborveBarChange();
  void ModulationBarChange();
  void CorlasBarChange();
  void BankBarChange();
  void ResetAllControlerClick();

  QLabel* Label8 = nullptr;
  QComboBox* Instruments = nullptr;
  QCheckBox* UseToneBank = nullptr;
  QComboBox* TInstruments = nullptr;
  QLabel* Label9 = nullptr;
  QScrollBar* StereoBar = nullptr;
  QLabel* Stereos = nullptr;
  QLabel* Label10 = nullptr;
  QScrollBar* ReborveBar = nullptr;
  QLabel* Reborves = nullptr;
  QLabel* Label11 = nullptr;
  QScrollBar* ModulationBar = nullptr;
  QLabel* Modulations = nullptr;
  QLabel* Label12 = nullptr;
  QScrollBar* CorlasBar = nullptr;
  QLabel* Corlass = nullptr;
  QLabel* Label13 = nullptr;
  QScrollBar* BankBar = nullptr;
  QLabel* Banks = nullptr;
  QPushButton* ResetAllControler = nullptr;

 private:
  void BuildControls();
  QScrollBar* MakeBar(const char* name, int minimum, int maximum, int value, const QString& hint);
  QLabel* MakeValueLabel(const char* name, int value);
  // Runs |send| on channel 0 and then on channel 1, when there is a port.
  void BothChannels(const std::function<void(TMIDIDevice&)>& send);
  void SendPan();
  void SendReverb();
  void SendModulation();
  void SendChorus();
  void SendBank();

  TMIDI* midi_;
};
