#pragma once
// A program that starts a helper of its own and waits for it, as a shell
// script or Wine does: the stand-in for a converter or a script's program
// in tests of ending a program together with all it started.
//
// The helper writes its process id once it is ready (its signal handling
// set), and lives only as long as the test program does, so that nothing
// outlives a failed test; a test that ends normally kills it anyway.

#include "ProcessGone.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <signal.h>
#include <unistd.h>

class TProcessFamily {
 public:
  enum class THelper {
    EndsOnTerm,   // notes that it was asked to end, and ends
    IgnoresTerm,  // only SIGKILL ends it
  };

  // The two scripts go to |folder|.
  TProcessFamily(const QString& folder, THelper helper) : dir_(folder) {
    const QString trap = helper == THelper::IgnoresTerm
                             ? QStringLiteral("trap '' TERM")
                             : QStringLiteral("trap 'echo TERM > \"%1\"; exit 0' TERM").arg(TermFile());
    // The loop's "sleep" ignores SIGTERM with it: ignored signals stay
    // ignored across exec.
    Write(HelperScript(), QStringLiteral("#!/bin/sh\n%1\necho $$ > \"%2\"\n"
                                         "while kill -0 %3 2>/dev/null; do sleep 1; done\n")
                              .arg(trap, PidFile())
                              .arg(qint64(::getpid())));
    // Quiet: the shell reports its "sleep" ended by SIGTERM.
    Write(Program(), QStringLiteral("#!/bin/sh\n/bin/sh \"%1\" 2>/dev/null &\nwait\n").arg(HelperScript()));
  }
  ~TProcessFamily() {
    const qint64 pid = HelperPid();
    if (pid > 0 && !ProcessGone(pid)) ::kill(pid_t(pid), SIGKILL);
  }
  TProcessFamily(const TProcessFamily&) = delete;
  TProcessFamily& operator=(const TProcessFamily&) = delete;

  // The program to start (an executable shell script).
  QString Program() const { return dir_.filePath(QStringLiteral("parent.sh")); }
  // The helper's process id; 0 until it is ready.
  qint64 HelperPid() const {
    QFile file(PidFile());
    if (!file.open(QIODevice::ReadOnly)) return 0;
    return file.readAll().trimmed().toLongLong();
  }
  bool HelperGone() const { return HelperPid() > 0 && ProcessGone(HelperPid()); }
  // It was sent SIGTERM before anything harder (EndsOnTerm only).
  bool HelperWasAskedToEnd() const { return QFile::exists(TermFile()); }

 private:
  QString HelperScript() const { return dir_.filePath(QStringLiteral("helper.sh")); }
  QString PidFile() const { return dir_.filePath(QStringLiteral("helper.pid")); }
  QString TermFile() const { return dir_.filePath(QStringLiteral("helper.term")); }

  static void Write(const QString& path, const QString& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    file.write(text.toUtf8());
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }

  QDir dir_;
};
