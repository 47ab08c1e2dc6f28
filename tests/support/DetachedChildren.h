#pragma once
// Lets a test tell that no program was started, without waiting to see.
// While an object lives, the test program is a "child subreaper": the
// kernel hands it every orphaned descendant, so a program started detached
// (Qt starts it from a child that ends at once) becomes our child the moment
// the start returns, running or already ended.  Started() lists them.

#include <QDir>
#include <QFile>
#include <QStringList>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

class TDetachedChildren {
 public:
  TDetachedChildren() { prctl(PR_SET_CHILD_SUBREAPER, 1); }
  ~TDetachedChildren() {
    // Reap the ended ones we were handed; the rest go to init again.
    for (const QString& pid : Pids()) waitpid(pid.toInt(), nullptr, WNOHANG);
    prctl(PR_SET_CHILD_SUBREAPER, 0);
  }
  TDetachedChildren(const TDetachedChildren&) = delete;
  TDetachedChildren& operator=(const TDetachedChildren&) = delete;

  // The names ("comm") of our children whose names contain |part|.
  QStringList Started(const QString& part) const {
    QStringList names;
    for (const QString& pid : Pids()) {
      QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
      if (!comm.open(QIODevice::ReadOnly)) continue;
      const QString name = QString::fromLocal8Bit(comm.readAll()).trimmed();
      if (name.contains(part)) names << name;
    }
    return names;
  }

 private:
  // Our children's process ids, from the fourth field of /proc/<pid>/stat.
  static QStringList Pids() {
    QStringList pids;
    const QString self = QString::number(::getpid());
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
      if (!pid.front().isDigit()) continue;
      QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
      if (!stat.open(QIODevice::ReadOnly)) continue;
      const QByteArray text = stat.readAll();
      // The name may hold blanks and parentheses: the fields follow the last ')'.
      const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
      if (fields.value(1) == self.toLatin1()) pids << pid;
    }
    return pids;
  }
};
