#pragma once
// A real, tiny filesystem for tests of a full disk: a tmpfs of a few
// kilobytes mounted on a temporary folder and unmounted again at the end.
//
// Mounting needs root (CAP_SYS_ADMIN).  The first mount of a process moves
// the process into a mount namespace of its own when it can (a process with
// one thread), so the mounts never show outside the test; otherwise the
// tmpfs is mounted where it is and detached by the destructor.  Where it
// cannot be mounted at all, Mounted() is false and Why() says why, for
// GTEST_SKIP().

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
    PrivateMounts();
    const QByteArray options = "size=" + QByteArray::number(kibibytes) + "k,mode=0777";
    if (mount("tmpfs", Native(folder_.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
              options.constData()) != 0) {
      why_ = QStringLiteral("mount -t tmpfs failed: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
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

  static void PrivateMounts() {
    static const bool done = [] {
      if (unshare(CLONE_NEWNS) != 0) return false;  // threads already running
      return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    }();
    (void)done;
  }

  QTemporaryDir folder_;
  bool mounted_ = false;
  QString why_;
};
