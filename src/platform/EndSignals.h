#pragma once
// The desktop ends programs with SIGTERM (logout, shutdown) or SIGHUP (the
// terminal went away).  Left to the default action, the program would die
// on the spot; here the signal is turned into Ending(), emitted on the main
// thread from the event loop, so the program can keep what it must first.
//
// The signal still ends the program, whatever keeping takes: a second one
// ends it at once (the handler is for one signal only), and kGraceSeconds
// after the first the program ends by that signal even if it is still busy
// (a save waiting for a lock, a question nobody answers).

#include <QObject>

class QSocketNotifier;

class TEndSignals : public QObject {
  Q_OBJECT
 public:
  // One per program: installs the handlers; the destructor restores the
  // default actions.
  explicit TEndSignals(QObject* parent = nullptr);
  ~TEndSignals() override;

  // How long the program may take to end after an end signal.
  static constexpr unsigned kGraceSeconds = 10;

 signals:
  void Ending(int signalNumber);

 private:
  void Read();

  QSocketNotifier* notifier_ = nullptr;
};
