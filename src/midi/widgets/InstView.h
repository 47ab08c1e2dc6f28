#pragma once
// "楽器の試聴・選択": the 128 instruments by category of eight as a button
// grid.  A click selects the instrument on channel 2 and plays the ticked
// test notes; the controller bars and their check boxes shape the sound and
// the Zelmo text the dialog builds ("P" for the instrument, then "/", "S",
// "R", "W", "Q" for bank, pan, reverb, modulation and chorus).
// "ｴﾃﾞｨﾀへ(&E)" closes the dialog with OK; InstListClick then wraps the
// editor's selection in that text.  With the MIDI port closed the dialog
// works silently and the test notes cannot be ticked.

#include "midi/widgets/ViewerDialog.h"

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QScrollBar;
class QSlider;
class TCheckList;
class TManyBtn;
class TMIDI;
class TNuvoEdit;
class TRadioGroup;

class TInstViewer : public TViewerDialog {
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
  QString TextBefore() const override;
  // The text put after the selection: InsertFor.
  QString TextAfter() const override;

  // --- handlers ---
  void FormCreate();
  void InstTestMouseDown();
  void CategoriesClick();
  void TestNote();
  void MakeNoteMsg();
  void BankBarChange();
  // Also puts the bank bar and the octave back.
  void ResetDevClick() override;

  TRadioGroup* Categories = nullptr;
  TManyBtn* InstTest = nullptr;
  QSlider* Octvs = nullptr;
  TCheckList* NoteList = nullptr;
  QCheckBox* UseStereo = nullptr;
  QCheckBox* UseReborve = nullptr;
  QCheckBox* UseModulation = nullptr;
  QCheckBox* UseCorlas = nullptr;
  QCheckBox* UseBank = nullptr;
  QScrollBar* BankBar = nullptr;
  QLabel* Banks = nullptr;
  QLabel* Label7 = nullptr;
  QComboBox* CallMember = nullptr;
  QLineEdit* InsertTo = nullptr;
  QLineEdit* InsertFor = nullptr;

 protected:
  // Each shared bar also changes the text.
  void BarChanged() override;

 private:
  void BuildControls();
};
