#pragma once
// A lock file shared by every running copy of the program (QLockFile's
// protocol: a plain file created exclusively, holding the owner's process
// id), that never follows a symbolic link.
//
// QLockFile takes a link at the lock's name for a lock held by someone
// else: it reads what the link points to, opens it for writing to remove a
// "stale" lock, and waits the whole timeout when that target cannot be
// written, after which the caller reports a lock it can never get.  No copy
// of the program ever makes a link there (an exclusive create makes a plain
// file), so a link is nobody's lock: the link itself is removed (never what
// it points to) and the lock taken as usual.  Anything else that is not a
// plain file (a folder, a pipe, which would block a reader) is refused at
// once, without waiting.

#include <QLockFile>
#include <QString>

class TLockFile {
 public:
  explicit TLockFile(const QString& path) : path_(path), lock_(path) {}

  // As QLockFile::tryLock, after the check above.
  bool tryLock(int timeoutMs = 0);
  void unlock() { lock_.unlock(); }
  bool isLocked() const { return lock_.isLocked(); }
  void setStaleLockTime(int ms) { lock_.setStaleLockTime(ms); }
  // UnknownError when the name holds something that is no lock file.
  QLockFile::LockError error() const { return refused_ ? QLockFile::UnknownError : lock_.error(); }
  const QString& path() const { return path_; }

 private:
  QString path_;
  QLockFile lock_;
  bool refused_ = false;
};
