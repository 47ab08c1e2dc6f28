#pragma once
// Acting once something has begun rather than after a guessed delay: runs
// |action| at the first turn of the event loop after |sender| next emits
// |signal| (a script run's start, say, whose own loop then handles it).
// A template, so it lives in this header alone.

#include <QObject>
#include <QTimer>

#include <functional>

template <class Sender, class Signal>
void AfterNextSignal(Sender* sender, Signal signal, std::function<void()> action) {
  QObject::connect(
      sender, signal, sender, [action] { QTimer::singleShot(0, action); }, Qt::SingleShotConnection);
}
