#pragma once
// The desktop ends programs with SIGTERM (logout, shutdown) or SIGHUP (the
// terminal went away).  Left to the default action, the program would die
// on the spot; here the signal is turned into Ending(), emitted on the main
// thread from the event loop, so the program can keep what it must first.

#include <QObject>

class QSocketNotifier;

class TEndSignals : public QObject {
  Q_OBJECT
 public:
  // One per program: installs the handlers; the destructor restores the
  // default actions.
  explicit TEndSignals(QObject* parent = nullptr);
  ~TEndSignals() override;

 signals:
  void Ending(int signalNumber);

 private:
  void Read();

  QSocketNotifier* notifier_ = nullptr;
};
