#include "common/ProcessGroup.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <cerrno>
#include <signal.h>
#include <unistd.h>

namespace {

// How often a wait looks at the group.
constexpr int kSliceMs = 20;

// Linux: does a process of group |id| still run?  A zombie does not: it has
// ended, only its parent has not collected it (a container's first process
// may never do so).  Without /proc every member counts.
bool LiveMemberIn(qint64 id) {
  const QDir proc(QStringLiteral("/proc"));
  if (!proc.exists(QStringLiteral("self/stat"))) return true;
  const QStringList entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& entry : entries) {
    bool number = false;
    entry.toLongLong(&number);
    if (!number) continue;
    QFile stat(proc.filePath(entry + QStringLiteral("/stat")));
    if (!stat.open(QIODevice::ReadOnly)) continue;  // ended meanwhile
    const QByteArray line = stat.readAll();
    // "pid (name) state ppid pgrp ...": the name may hold blanks and parentheses.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0) continue;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    if (fields.size() < 3 || fields[2].toLongLong() != id) continue;
    if (fields[0] != "Z" && fields[0] != "X") return true;
  }
  return false;
}

}  // namespace

void TProcessGroup::Separate(QProcess& process) {
  // Runs in the child between fork and exec: setsid is safe there, and a
  // fresh child is never a group leader, so it cannot fail.
  process.setChildProcessModifier([] { ::setsid(); });
}

TProcessGroup TProcessGroup::Of(const QProcess& process) { return TProcessGroup(process.processId()); }

TProcessGroup::TProcessGroup(qint64 id) : id_(id) {}

bool TProcessGroup::Valid() const { return id_ > 1 && pid_t(id_) != ::getpgrp(); }

bool TProcessGroup::Alive() const {
  if (!Valid()) return false;
  if (::kill(-pid_t(id_), 0) != 0 && errno == ESRCH) return false;
  return LiveMemberIn(id_);
}

void TProcessGroup::Terminate() const {
  if (!Valid()) return;
  ::kill(-pid_t(id_), SIGTERM);
  ::kill(-pid_t(id_), SIGCONT);
}

void TProcessGroup::Kill() const {
  if (Valid()) ::kill(-pid_t(id_), SIGKILL);
}

bool TProcessGroup::WaitUntilEnded(QProcess* leader, int ms, const std::function<void()>& waiting) const {
  const QDeadlineTimer deadline(ms);
  for (;;) {
    // The leader is ours to reap; until then it would count as running.
    if (leader && leader->state() != QProcess::NotRunning) leader->waitForFinished(0);
    if (!Alive()) return true;
    if (deadline.hasExpired()) return false;
    if (waiting) waiting();
    QThread::msleep(kSliceMs);
  }
}

void TProcessGroup::End(QProcess* leader, int graceMs, const std::function<void()>& waiting) const {
  if (!Valid()) return;
  Terminate();
  if (!WaitUntilEnded(leader, graceMs, waiting)) {
    Kill();
    // SIGKILL cannot be refused; a process in the middle of a disk
    // operation takes a moment to go.
    WaitUntilEnded(leader, graceMs, waiting);
  }
  if (leader && leader->state() != QProcess::NotRunning) {
    ::kill(pid_t(leader->processId()), SIGKILL);
    leader->waitForFinished(-1);
  }
}
