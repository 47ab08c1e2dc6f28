#pragma once
// "ドラムの視聴・選択": the 64 drums by drum octave of twelve as a button grid.
// A click plays the drum on channel 9 at each ticked pitch bend; a click
// with Shift held also appends the drum's Zelmo text to the pattern box
// (with "o1" … "o6", "<" or ">" as the octave needs).  "ｴﾃﾞｨﾀへ(&E)" closes
// the dialog with OK; DramListClick then puts the pattern in front of the
// editor's selection.  The pattern box keeps its history in list 2.  With
// the MIDI port closed the dialog works silently and the pitch bends cannot
// be ticked.

#include "midi/widgets/ViewerDialog.h"

#include <array>
#include <optional>

class QLabel;
class QPushButton;
class TCheckList;
class THistoryCombo;
class TManyBtn;
class TMIDI;
class TNuvoEdit;
class TRadioGroup;

class TDramViewer : public TViewerDialog {
  Q_OBJECT
 public:
  static constexpr int kChannel = 9;
  // The pattern box's slot among the history lists (no other box uses it).
  static constexpr int kPatternHistory = 2;
  static constexpr int kPatternHistoryCount = 20;
  // Pitch-bend offsets of ピッチ++ ピッチ+ 原音 ピッチ- ピッチ--, in list
  // order, around the centre 64 of the bend's upper seven bits.
  static constexpr std::array<int, 5> kPitchOffsets = {-32, -16, 0, 16, 32};

  // |midi| must outlive the dialog.
  explicit TDramViewer(TMIDI& midi, QWidget* parent = nullptr);

  // The main window's command: shows the dialog modally and, on OK, puts
  // the pattern in front of |edit|'s selection.
  static void DramListClick(TMIDI& midi, TNuvoEdit& edit, QWidget* parent);
  QString PatternText() const;
  // The pattern goes in front of the selection.
  QString TextBefore() const override;

  // --- handlers ---
  void FormCreate();
  void DramTestMouseDown(Qt::KeyboardModifiers shift);
  void CategoriesClick();
  void TestNote();
  // Appends the current drum's text to the pattern box at its caret
  // (replacing its selected text).
  void WriteDrum();

  TRadioGroup* Categories = nullptr;
  TManyBtn* DramTest = nullptr;
  QPushButton* SetStereo = nullptr;
  QPushButton* SetReborve = nullptr;
  QPushButton* SetModulation = nullptr;
  QPushButton* SetCorlas = nullptr;
  TCheckList* PitchList = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label1 = nullptr;
  THistoryCombo* Pattern = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();

  // The drum octave of the last drum written to the pattern.
  std::optional<int> LastCategory;
};
