#pragma once
// A string list that tells its owner about every change, so the menu built
// from it can be rebuilt at once.

#include <QObject>
#include <QStringList>

class TNotifyList : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  const QStringList& Items() const { return items_; }
  qsizetype Count() const { return items_.size(); }
  QString At(qsizetype i) const { return items_.value(i); }
  void Assign(const QStringList& items);
  void Clear() { Assign({}); }
  void RemoveAt(qsizetype i);
  // Adds |item| with the history rules (see AddToHistory).
  void AddHistory(const QString& item, bool moveToFront, int limit);

 signals:
  void Changed();

 private:
  QStringList items_;
};
