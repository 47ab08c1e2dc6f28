#pragma once
// The special-syntax palette: a start- or stop-time adjustment, one of ten
// Zelmo commands with its content (helped by a content list per command,
// a font dialog, a wipe dialog and a WAVE file chooser), and the macro
// definitions of the document, from which a call is inserted or to which
// a double-click jumps.  Its three "…" buttons replace the selection.

#include "palettes/CommandText.h"

#include <QFrame>
#include <QString>

class QComboBox;
class QLabel;
class QListView;
class TMacroListModel;
class QPushButton;
class QSlider;
class THistoryLists;
class TNuvoEdit;

class TEffectExPallete : public QFrame {
  Q_OBJECT

 public:
  // The command words of CmdList, by position.
  enum TCommand { cmHead, cmText, cmStop, cmMark, cmFont, cmWave, cmFing, cmDrum, cmRoom, cmColr };
  // History lists of the TEXT and MARK contents, and how many each keeps.
  static constexpr int kTextHistory = 5;
  static constexpr int kMarkHistory = 6;
  static constexpr int kHistoryKept = 20;
  // The macro scan lets the window paint (and Cancel work) after every
  // piece of this many characters.
  static constexpr qsizetype kScanPiece = qsizetype(1) << 18;

  // |histories| holds lists 5 and 6 (TEXT and MARK); it outlives the palette.
  TEffectExPallete(TNuvoEdit* edit, THistoryLists* histories, QWidget* parent = nullptr);

  // The twelve fonts offered for FONT.
  static QStringList FixedFonts();
  // The WAVE files of |folder| (the current folder when empty), bare names.
  static QStringList WaveFiles(const QString& folder);
  // |path| relative to |folder|, in the Windows form the player reads
  // ("..\sounds\a.wav").
  static QString RelativeWindowsPath(const QString& folder, const QString& path);

  int PrevCommand() const { return prevCommand_; }
  TWipeKind WipeKind() const { return wipeKind_; }
  QString WaitSuffix() const { return waitSuffix_; }

  QComboBox* TunesList = nullptr;
  QSlider* Tunes = nullptr;
  QLabel* TVisi = nullptr;
  QPushButton* SetTunes = nullptr;
  QComboBox* CmdList = nullptr;
  QComboBox* Cmd = nullptr;
  QPushButton* CmdOpen = nullptr;
  QPushButton* SetCmd = nullptr;
  QListView* Macros = nullptr;
  TMacroListModel* MacroEntries = nullptr;
  QPushButton* MacroResearch = nullptr;
  QPushButton* SetMacros = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  QPushButton* MakeSetButton(const char* name, const QString& what);
  void RewriteTVisi();
  void SetTunesClick();
  void CmdListSelect(int index);
  void CmdOpenClick();
  void SetCmdClick();
  void MacroResearchClick();
  void SetMacrosClick();
  void MacrosClick();
  void MacrosDblClick();
  void MacrosExit();
  // The selected row of the macro list, or -1.
  int SelectedRow() const;
  // The document's folder; the current folder for an untitled document.
  QString DocumentFolder() const;
  void ReturnFocus();

  TNuvoEdit* edit_;
  THistoryLists* histories_;
  int prevCommand_ = cmHead;
  TWipeKind wipeKind_ = wkNone;
  QString waitSuffix_;
};
