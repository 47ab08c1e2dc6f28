#pragma once
// "楽器の試聴・選択": the 128 instruments by category of eight as a button
// grid.  A click selects the instrument on channel 2 and plays the ticked
// test notes; the controller bars and their check boxes shape the sound and
// the Zelmo text the dialog builds ("P" for the instrument, then "/", "S",
// "R", "W", "Q" for bank, pan, reverb, modulation and chorus).
// "ｴﾃﾞｨﾀへ(&E)" closes the dialog with OK; InstListClick then wraps the
// editor's selection in that text.  With the MIDI port closed the dialog
// works silently and the test notes cannot be ticked.

#include <QDialog>

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class TCheckList;
class QPushButton;
class QScrollBar;
class QSlider;
class TManyBtn;
class TMIDI;
class TMIDIDevice;
class TNuvoEdit;
class TRadioGroup;

class TInstViewer : public QDialog {
  Q_OBJECT
 public:
  // The channel every sound of the dialog goes to.
  static constexpr int kChannel = 2;
  // Semitones above the test octave's C of the eight test notes, in list
  // order: ド ミ ソ シ ド♯ ファ ソ♯ ド↑ (シ an octave above ド).
  static constexpr std::array<int, 8> kNoteOffsets = {0, 4, 7, 12, 1, 5, 8, 13};

  // |midi| must outlive the dialog.
  explicit TInstViewer(TMIDI& midi, QWidget* parent = nullptr);

  // The main window's command: shows the dialog modally and, on OK, wraps
  // |edit|'s selection in the built text (with "@" and the member letter
  // in front when one is chosen).
  static void InstListClick(TMIDI& midi, TNuvoEdit& edit, QWidget* parent);
  // The text put before the selection: "@X  " + InsertTo, or InsertTo.
  QString TextBefore() const;

  // --- handlers ---
  void FormCreate();
  void InstTestMouseDown();
  void CategoriesClick();
  void TestNote();
  void MakeNoteMsg();
  void StereoBarChange();
  void ReborveBarChange();
  void ModulationBarChange();
  void CorlasBarChange();
  void BankBarChange();
  void StopVolClick();
  void ResetDevClick();

  TRadioGroup* Categories = nullptr;
  TManyBtn* InstTest = nullptr;
  QGroupBox* TestNotes = nullptr;
  QSlider* Octvs = nullptr;
  TCheckList* NoteList = nullptr;
  QCheckBox* UseStereo = nullptr;
  QCheckBox* UseReborve = nullptr;
  QCheckBox* UseModulation = nullptr;
  QCheckBox* UseCorlas = nullptr;
  QCheckBox* UseBank = nullptr;
  QScrollBar* StereoBar = nullptr;
  QScrollBar* ReborveBar = nullptr;
  QScrollBar* ModulationBar = nullptr;
  QScrollBar* CorlasBar = nullptr;
  QScrollBar* BankBar = nullptr;
  QLabel* Stereos = nullptr;
  QLabel* Reborves = nullptr;
  QLabel* Modulations = nullptr;
  QLabel* Corlass = nullptr;
  QLabel* Banks = nullptr;
  QLabel* Label7 = nullptr;
  QComboBox* CallMember = nullptr;
  QLineEdit* InsertTo = nullptr;
  QLineEdit* InsertFor = nullptr;
  QPushButton* StopVol = nullptr;
  QPushButton* ResetDev = nullptr;
  QPushButton* Close = nullptr;
  QPushButton* SetCall = nullptr;

 public slots:
  // Every way out (OK, cancel, Escape, the window's close box) silences
  // what still sounds.
  void done(int result) override;

 private:
  void BuildControls();
  TMIDIDevice& Channel();

  TMIDI& midi_;
};
