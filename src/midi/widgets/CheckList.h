#pragma once
// A framed list of check boxes in columns (filled top to bottom, then the
// next column).  OnClickCheck runs after the user ticks or clears an entry;
// SetChecked does not run it.

#include <QFrame>
#include <QStringList>

#include <functional>
#include <vector>

class QCheckBox;

class TCheckList : public QFrame {
  Q_OBJECT
 public:
  TCheckList(const QStringList& items, int columns, QWidget* parent = nullptr);

  int Count() const { return int(boxes_.size()); }
  bool Checked(int index) const;
  void SetChecked(int index, bool on);
  QCheckBox* Box(int index) const { return boxes_.at(index); }

  std::function<void()> OnClickCheck;

 private:
  std::vector<QCheckBox*> boxes_;
};
