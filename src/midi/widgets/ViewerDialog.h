#pragma once
// What the instrument and drum viewers share: their one MIDI channel, the
// stereo, reverb, modulation and chorus bars with their value labels, the
// "テスト音(&T)" frame, 停止 / ﾘｾｯﾄ / 閉じる / ｴﾃﾞｨﾀへ, and the way out that
// silences every channel.  Each viewer builds its own dialog and calls the
// Make* helpers where the shared controls belong in its tab order.

#include <QDialog>

#include <initializer_list>

class QAbstractButton;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollBar;
class QVBoxLayout;
class TCheckList;
class TMIDI;
class TMIDIDevice;
class TNuvoEdit;

class TViewerDialog : public QDialog {
  Q_OBJECT
 public:
  // Shows the dialog modally and, on OK ("ｴﾃﾞｨﾀへ(&E)"), wraps |edit|'s
  // selection in TextBefore() and TextAfter() and gives it the focus back.
  void ExecToEditor(TNuvoEdit& edit);
  virtual QString TextBefore() const = 0;
  virtual QString TextAfter() const;

  // --- handlers ---
  void StereoBarChange();
  void ReborveBarChange();
  void ModulationBarChange();
  void CorlasBarChange();
  void StopVolClick();
  // Resets the channel and puts the shared bars back.
  virtual void ResetDevClick();

  QScrollBar* StereoBar = nullptr;
  QScrollBar* ReborveBar = nullptr;
  QScrollBar* ModulationBar = nullptr;
  QScrollBar* CorlasBar = nullptr;
  QLabel* Stereos = nullptr;
  QLabel* Reborves = nullptr;
  QLabel* Modulations = nullptr;
  QLabel* Corlass = nullptr;
  QGroupBox* TestNotes = nullptr;
  QPushButton* StopVol = nullptr;
  QPushButton* ResetDev = nullptr;
  QPushButton* Close = nullptr;
  QPushButton* SetCall = nullptr;

 public slots:
  // Every way out (OK, cancel, Escape, the window's close box) silences
  // what still sounds.
  void done(int result) override;

 protected:
  // |midi| must outlive the dialog; every sound goes to |channel|.
  TViewerDialog(TMIDI& midi, int channel, QWidget* parent);

  TMIDIDevice& Channel();

  // A push button that never becomes the default by taking the focus.
  QPushButton* MakeButton(const char* name, const QString& text);
  // The four shared bars, then their value labels.
  void MakeBars();
  // The "テスト音(&T)" frame; the viewer fills the layout returned.
  QVBoxLayout* MakeTestNotes();
  // 停止, ﾘｾｯﾄ, 閉じる and ｴﾃﾞｨﾀへ, the last the default button.
  void MakeButtons();

  // One controller a grid row: its caption (a check box or a button), its
  // bar, named after the caption for screen readers, and its value.
  struct BarRow {
    QAbstractButton* caption;
    QScrollBar* bar;
    QLabel* value;
  };
  QGridLayout* BarRows(std::initializer_list<BarRow> rows);
  // 停止 and ﾘｾｯﾄ on the left, ｴﾃﾞｨﾀへ and 閉じる on the right.
  QHBoxLayout* ButtonRow();
  // The shared bars and buttons to their handlers.
  void ConnectShared();

  // Ticks |ticked| of the test notes and resets the channel.
  void StartTestNotes(TCheckList& list, int ticked);

  // Runs after a shared bar has sent its controller.
  virtual void BarChanged();

  TMIDI& midi_;

 private:
  int channel_;
};
