#pragma once
// The captions of a button grid: entry n − 1 is the caption of cell n.
// Reading an entry that does not exist gives the empty string, so a grid can
// ask for any cell's caption without checking first; inserting works only at
// positions 0 … Count() (others are ignored), like appending at the end.

#include <QString>
#include <QStringList>

class TCaptionStrings {
 public:
  TCaptionStrings() = default;
  explicit TCaptionStrings(const QStringList& lines) : lines_(lines) {}

  int Count() const { return int(lines_.size()); }
  // The caption at |index|, empty outside 0 … Count() − 1.
  QString At(int index) const;
  // Replaces the caption at |index|; outside 0 … Count() − 1 nothing changes.
  void Put(int index, const QString& text);
  // Inserts at |index| when it lies in 0 … Count(); false otherwise.
  bool Insert(int index, const QString& text);
  void Add(const QString& text) { lines_.append(text); }
  // Deletes the caption at |index|; outside the list nothing changes.
  void Delete(int index);
  void Clear() { lines_.clear(); }

  // Makes the list exactly |count| long: appends empty captions or deletes
  // those past the end.
  void Resize(int count);

  const QStringList& Lines() const { return lines_; }

  bool operator==(const TCaptionStrings& other) const = default;

 private:
  QStringList lines_;
};
