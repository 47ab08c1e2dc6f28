#pragma once
// Runs a converter and waits for it while the window keeps painting: after a
// moment a modal box says what runs and offers "中止(&A)", which ends the
// converter and whatever it started (a script's programs, Wine's): asked to
// end, then killed two seconds later.  There is no time limit; the user
// decides.

#include <QString>
#include <QStringList>

class QWidget;

class TBusyRun {
 public:
  enum class TResult {
    Finished,    // the program ran and ended (whatever its exit code)
    NotStarted,  // it could not be started
    Aborted,     // the user pressed "中止(&A)"; the program and all it started have ended
  };

  // Object name of the box, for tests and accessibility tools.
  static constexpr const char* kBoxName = "ZelmoBusyBox";
  // The box appears when the program has not ended after this long.
  static constexpr int kShowAfterMs = 300;

  // Runs |program| with |arguments| in |workingDir| (empty: the current
  // one), the box over |owner|, saying |text|.
  static TResult Run(const QString& program, const QStringList& arguments, const QString& workingDir,
                     const QString& text, QWidget* owner = nullptr);
};
