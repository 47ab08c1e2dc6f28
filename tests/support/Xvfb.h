#pragma once
// A private X server (Xvfb) for the tests that need X11, started by the test
// itself on a free display, so the suite runs headless anywhere.  It ends
// with the object, and with the test program even when a hang guard ends
// that at once: no server is left behind.

#include "HangGuard.h"

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>

#include <sys/prctl.h>
#include <unistd.h>

class TXvfb {
 public:
  TXvfb() {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) return;
    // Told to end when the test program does, whichever way it ends; a
    // program already gone before this ran is noticed too.
    const pid_t testProgram = ::getpid();
    server_.setChildProcessModifier([testProgram] {
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (::getppid() != testProgram) ::_exit(1);
    });
    // -displayfd: the server picks a free display and writes its number.
    server_.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                         QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    // No time limit: a server that fails ends, and one that hangs is reported.
    THangGuard guard(std::chrono::seconds(120), "starting Xvfb");
    if (!server_.waitForStarted(-1)) return;
    QByteArray number;
    while (!number.contains('\n') && server_.waitForReadyRead(-1)) number += server_.readAllStandardOutput();
    if (number.trimmed().isEmpty()) return;
    display_ = ":" + number.trimmed();
  }
  ~TXvfb() {
    if (server_.state() != QProcess::NotRunning) {
      server_.terminate();
      if (!server_.waitForFinished(5000)) server_.kill();
    }
  }
  // ":N", or empty when no server could be started.
  const QByteArray& Display() const { return display_; }

 private:
  QProcess server_;
  QByteArray display_;
};
