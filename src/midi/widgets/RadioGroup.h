#pragma once
// A titled group of radio buttons laid out in columns (filled top to bottom,
// then the next column), one of them chosen; OnClick runs whenever the
// chosen entry changes, by the user or by SetItemIndex.

#include <QGroupBox>
#include <QStringList>

#include <functional>
#include <vector>

class QButtonGroup;
class QRadioButton;

class TRadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  TRadioGroup(const QString& title, const QStringList& items, int columns, QWidget* parent = nullptr);

  // The chosen entry, -1 for none.
  int ItemIndex() const;
  // Chooses entry |index|; an index outside the entries changes nothing.
  void SetItemIndex(int index);
  int Count() const { return int(buttons_.size()); }
  QRadioButton* Button(int index) const { return buttons_.at(index); }

  std::function<void()> OnClick;

 private:
  QButtonGroup* group_;
  std::vector<QRadioButton*> buttons_;
};
