#pragma once
// "コマンドの指定": edits one set of Zelmo player options, optionally with a
// title (an option set of the play menu).  The settings dialog hides the
// title when it edits the options of normal play.

#include <QDialog>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

class TCmdOptionDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TCmdOptionDialog(QWidget* parent = nullptr);

  // Before showing: "title(options)" or the options alone.  The boxes of the
  // options found are checked (none is cleared).
  void LoadOptions(const QString& entry);
  // After OK: "title(options)", or the options alone without a title.
  QString ResultEntry() const;
  // Shows or hides the title row (hidden for the options of normal play).
  void SetTitleVisible(bool visible);

  // The options in dialog order, with their captions.
  static constexpr int kOptionCount = 8;
  static const std::array<const char*, kOptionCount>& Captions();

  QLineEdit* CmdTitle = nullptr;
  QGroupBox* Checks = nullptr;
  QLabel* CmdOption = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The options of the checked boxes, in box order.
  void Refresh();

  QWidget* titlePanel_ = nullptr;
  std::array<QCheckBox*, kOptionCount> boxes_{};
  bool shownOnce_ = false;
};
