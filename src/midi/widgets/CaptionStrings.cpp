#include "midi/widgets/CaptionStrings.h"

QString TCaptionStrings::At(int index) const {
  if (index < 0 || index >= Count()) return {};
  return lines_.at(index);
}

void TCaptionStrings::Put(int index, const QString& text) {
  if (index < 0 || index >= Count()) return;
  lines_[index] = text;
}

bool TCaptionStrings::Insert(int index, const QString& text) {
  if (index < 0 || index > Count()) return false;
  lines_.insert(index, text);
  return true;
}

void TCaptionStrings::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  lines_.removeAt(index);
}

void TCaptionStrings::Resize(int count) {
  if (count < 0) count = 0;
  while (Count() < count) lines_.append(QString());
  if (Count() > count) lines_.erase(lines_.begin() + count, lines_.end());
}
