#include "common/LockFile.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

bool TLockFile::tryLock(int timeoutMs) {
  refused_ = false;
  // The name as QLockFile itself encodes it.
  const QByteArray name = QFile::encodeName(path_);
  struct stat st {};
  if (::lstat(name.constData(), &st) == 0) {
    if (S_ISLNK(st.st_mode)) {
      // unlink(2) removes the link, never its target.
      if (::unlink(name.constData()) != 0 && errno != ENOENT) {
        refused_ = true;
        return false;
      }
    } else if (!S_ISREG(st.st_mode)) {
      refused_ = true;
      return false;
    }
  }
  return lock_.tryLock(timeoutMs);
}
