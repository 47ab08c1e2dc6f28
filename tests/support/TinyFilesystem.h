#pragma once
// A real, tiny filesystem for tests of a full disk: a tmpfs of a few
// kilobytes mounted on a temporary folder and unmounted again at the end.
//
// Mounting needs root (CAP_SYS_ADMIN).  The first mount of a process moves
// the process into a mount namespace of its own when it can (a process with
// one thread, where namespaces are allowed), so the mounts never show outside
// the test; otherwise (unshare refused: threads running, no namespaces in a
// container) the tmpfs is mounted where it is and detached by the
// destructor.  Where it cannot be mounted at all, Mounted() is false and
// Why() says why, with why there is no namespace of our own, for
// GTEST_SKIP(): a test never fails or waits for want of either.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

class TTinyFilesystem {
 public:
  explicit TTinyFilesystem(int kibibytes = 64) {
    if (!folder_.isValid()) {
      why_ = QStringLiteral("no temporary folder");
      return;
    }
    if (geteuid() != 0) {
      why_ = QStringLiteral("mounting a tmpfs needs root");
      return;
    }
    const QString shared = PrivateMounts();
    const QByteArray options = "size=" + QByteArray::number(kibibytes) + "k,mode=0777";
    if (mount("tmpfs", Native(folder_.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
              options.constData()) != 0) {
      why_ = QStringLiteral("mount -t tmpfs failed: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
      if (!shared.isEmpty()) why_ += QStringLiteral(" (and %1)").arg(shared);
      return;
    }
    mounted_ = true;
  }

  ~TTinyFilesystem() {
    if (mounted_) umount2(Native(folder_.path()).constData(), MNT_DETACH);
  }

  TTinyFilesystem(const TTinyFilesystem&) = delete;
  TTinyFilesystem& operator=(const TTinyFilesystem&) = delete;

  bool Mounted() const { return mounted_; }
  const QString& Why() const { return why_; }
  QString Path() const { return folder_.path(); }
  QString FilePath(const QString& name) const { return folder_.filePath(name); }

  // Takes every free block with a filler file, so the next block any file
  // needs is refused with ENOSPC.  Returns the bytes the filler holds.
  qint64 Fill() {
    const int fd = open(Native(FilePath(QStringLiteral(".filler"))).constData(),
                        O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    qint64 total = 0;
    const QByteArray page(4096, 'f');
    for (;;) {
      const ssize_t n = write(fd, page.constData(), size_t(page.size()));
      if (n <= 0) break;
      total += n;
    }
    // The last block may have room for a few bytes more.
    while (write(fd, "f", 1) == 1) ++total;
    close(fd);
    return total;
  }

  // Gives the filler's space back.
  void Empty() { QFile::remove(FilePath(QStringLiteral(".filler"))); }

 private:
  static QByteArray Native(const QString& path) { return QFile::encodeName(path); }

  // Empty once the process has mounts of its own; else why it has not.
  static QString PrivateMounts() {
    static const QString why = [] {
      const auto failed = [](const char* step) {
        return QStringLiteral("no mount namespace of our own: %1: %2")
            .arg(QLatin1String(step), QString::fromLocal8Bit(std::strerror(errno)));
      };
      // Refused with threads running (EINVAL) or without namespaces (EPERM).
      if (unshare(CLONE_NEWNS) != 0) return failed("unshare");
      if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return failed("mount --make-rprivate");
      return QString();
    }();
    return why;
  }

  QTemporaryDir folder_;
  bool mounted_ = false;
  QString why_;
};
