#pragma once
// "プレイヤーの設定": edits one external player entry — the player's path
// and what it receives (a converted MIDI file, a Zelmo file, the document's
// own path, or nothing).

#include <QDialog>

#include <array>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TPlayerPathInput : public QDialog {
  Q_OBJECT
 public:
  explicit TPlayerPathInput(QWidget* parent = nullptr);

  // Before showing: an entry ending with "midi", "zelmo" or "file" selects
  // that item; any other entry is taken as the path and leaves the choice.
  void LoadEntry(const QString& entry);
  // After OK: the path, a blank and the mode word (nothing for item 3).
  QString ResultEntry() const;

  // The selected item of CommandLines, 0 … 3.
  int ItemIndex() const;
  void SetItemIndex(int index);
  // The browse button: a file dialog for the player program.
  void BrowseClick();

  QLineEdit* PlayerPath = nullptr;
  QPushButton* BrowseButton = nullptr;
  QGroupBox* CommandLines = nullptr;

 private:
  QButtonGroup* group_ = nullptr;
  std::array<QRadioButton*, 4> items_{};
};
