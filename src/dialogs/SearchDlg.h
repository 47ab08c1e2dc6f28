#pragma once
// The search dialog: the text to find with its history (list 0), whole
// word, match case, from the top, and the escape option through which
// "\n", "\t" and "\l" stand for a line break, a tab and the character 0.
// Created for one use and freed; the check boxes start from their defaults
// each time, and the typed text joins its history however the dialog
// closes.

#include <QDialog>
#include <QString>

class QCheckBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class THistoryCombo;

class TSearchDialog : public QDialog {
  Q_OBJECT
 public:
  // How the dialog closed: Cancel, "検索" / "次を検索(&N)", "おきかえ(&R)".
  enum TResult { mrCancel = QDialog::Rejected, mrOk = QDialog::Accepted, mrYes = 6 };

  static constexpr int kHelpTopic = 18;

  explicit TSearchDialog(QWidget* parent = nullptr);

  QLabel* Label4 = nullptr;
  THistoryCombo* SearchText = nullptr;
  QCheckBox* WordWhole = nullptr;
  QCheckBox* MatchCase = nullptr;
  QCheckBox* ToTop = nullptr;
  QCheckBox* ExpandEnt = nullptr;
  QPushButton* GoFind = nullptr;
  QPushButton* Cancel = nullptr;
  QPushButton* Help = nullptr;

  void HelpClick();

 protected:
  void showEvent(QShowEvent* event) override;
  // The grid of the text boxes (label, box, and a third column) and the
  // column of buttons, for the replace dialog to extend.
  QGridLayout* texts_ = nullptr;
  QVBoxLayout* buttons_ = nullptr;
  QVBoxLayout* options_ = nullptr;

 private:
  bool centred_ = false;
};
