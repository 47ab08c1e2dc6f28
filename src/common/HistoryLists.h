#pragma once
// The seven process-wide history lists of the history combo boxes, indexed
// by the combo's tag and stored in the settings file.

#include <QStringList>

#include <array>

class THistoryLists {
 public:
  static constexpr int Count = 7;

  static bool IsValidIndex(int index) { return index >= 0 && index < Count; }

  // The list at |index|, or nullptr when |index| is outside 0 … 6.
  QStringList* At(int index);
  const QStringList* At(int index) const;

  // The list at |index|.  A tag outside 0 … 6 (a combo whose tag was changed
  // at run time, say) gets a scratch list that is never stored, rather than
  // undefined behaviour.
  QStringList& operator[](int index);
  const QStringList& operator[](int index) const;

  void Clear();

 private:
  std::array<QStringList, Count> lists_;
  QStringList scratch_;
};

// The process-wide instance the data module owns and the settings file fills.
THistoryLists& HistoryLists();
