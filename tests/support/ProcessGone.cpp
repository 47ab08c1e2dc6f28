#include "ProcessGone.h"

#include "HangGuard.h"
#include "WaitUntil.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// A descriptor that becomes readable when |pid| ends (zombie included);
// -1 where the kernel has none (before Linux 5.3) or the process is gone.
int ProcessDescriptor(qint64 pid) {
#ifdef SYS_pidfd_open
  return int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
#else
  (void)pid;
  return -1;
#endif
}

}  // namespace

bool ProcessGone(qint64 pid) {
  if (::kill(pid_t(pid), 0) != 0) return true;
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return true;
  const QByteArray line = stat.readAll();
  // The name may hold blanks and parentheses: the state follows the last ')'.
  const qsizetype close = line.lastIndexOf(')');
  return close >= 0 && line.mid(close + 2, 1) == "Z";
}

void WaitUntilProcessGone(qint64 pid) {
  const int fd = ProcessDescriptor(pid);
  if (fd < 0) {
    WaitUntil([pid] { return ProcessGone(pid); }, "a process that does not end");
    return;
  }
  {
    THangGuard guard(std::chrono::seconds(120), "a process that does not end");
    if (QCoreApplication::instance()) {
      QEventLoop loop;
      QSocketNotifier ended(qintptr(fd), QSocketNotifier::Read);
      QObject::connect(&ended, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
      if (!ProcessGone(pid)) loop.exec();
    } else {
      pollfd ended{fd, POLLIN, 0};
      while (::poll(&ended, 1, -1) < 0 && errno == EINTR) {
      }
    }
  }
  ::close(fd);
}
