#pragma once
// The replace dialog: the search dialog with the replacement and its
// history (list 1), the loop option, "おきかえ(&R)" as the default button
// (closing with mrYes), "次を検索(&N)" (closing with mrOk) and "↑↓", which
// exchanges the two texts.

#include "dialogs/SearchDlg.h"

class TReplaceDialog : public TSearchDialog {
  Q_OBJECT
 public:
  explicit TReplaceDialog(QWidget* parent = nullptr);

  QLabel* Label1 = nullptr;
  THistoryCombo* ReplaceText = nullptr;
  QCheckBox* LoopReplace = nullptr;
  QPushButton* GoReplace = nullptr;
  QPushButton* SwapText = nullptr;

  void SwapTextClick();
};
