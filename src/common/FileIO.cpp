#include "common/FileIO.h"

#include "common/PathBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <mutex>
#include <optional>

#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// ---------------------------------------------------------------------------
// The fault seam

std::mutex gFaultsMutex;
std::optional<TWriteFaults> gFaults;
qint64 gFaultBytesWritten = 0;

// write(2) through the seam.  A write that crosses the seam's mark is cut
// short there, as a disk that fills up cuts it; the next one fails.
ssize_t RawWrite(int fd, const char* data, size_t size) {
  {
    std::lock_guard<std::mutex> lock(gFaultsMutex);
    if (gFaults && gFaults->failAfterBytes >= 0 && gFaults->failures > 0) {
      const qint64 room = gFaults->failAfterBytes - gFaultBytesWritten;
      if (room <= 0) {
        --gFaults->failures;
        errno = gFaults->error;
        return -1;
      }
      size = size_t(std::min<qint64>(qint64(size), room));
      gFaultBytesWritten += qint64(size);
    }
  }
  return ::write(fd, data, size);
}

int RawSync(int fd) {
  {
    std::lock_guard<std::mutex> lock(gFaultsMutex);
    if (gFaults && gFaults->syncError != 0) {
      errno = gFaults->syncError;
      return -1;
    }
  }
  return ::fsync(fd);
}

// ---------------------------------------------------------------------------
// Small POSIX helpers; each returns 0 or an errno value.

QByteArray Encoded(const QString& path) { return PathBytes::Encode(path); }

QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

void SetError(QString* errorMessage, const QString& text) {
  if (errorMessage) *errorMessage = text;
}

// Writes all of |bytes| from the current offset.  A write that makes no
// progress is a full disk, whatever the system says.
int WriteAll(int fd, const char* data, qint64 size) {
  while (size > 0) {
    const size_t chunk = size_t(std::min<qint64>(size, qint64(1) << 30));
    const ssize_t n = RawWrite(fd, data, chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return ENOSPC;
    data += n;
    size -= n;
  }
  return 0;
}

int SyncFile(int fd) {
  while (RawSync(fd) != 0) {
    if (errno == EINTR) continue;
    // A file that cannot be synced (a special file) was still written.
    if (errno == EINVAL) return 0;
    return errno;
  }
  return 0;
}

int CloseFile(int fd) {
  // close(2) must not be retried on Linux; EINTR there means it is closed.
  if (::close(fd) != 0 && errno != EINTR) return errno;
  return 0;
}

// A rename is only durable once the folder that holds the name is synced.
void SyncFolder(const QString& folder) {
  const int fd = ::open(Encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The writer's temporary files: "." + the target's name + "." + a tag +
// "-" + 8 lowercase hexadecimal digits.
const char kTemporaryTag[] = "orlenta";
constexpr int kRandomDigits = 8;

// The part of a temporary file's name before the random digits, for a
// target named |fileName|.  A long name plus the suffix could pass the file
// system's limit on a name's length; such a file gets a name without its own.
QString TemporaryPrefix(const QString& fileName, const char* tag) {
  const QString base = Encoded(fileName).size() > 200 ? QString() : fileName;
  return QStringLiteral(".%1.%2-").arg(base, QLatin1String(tag));
}

// A new, empty file beside |target| with an unguessable name (see above),
// created exclusively with |mode|.  It is locked (flock) for as long as the
// descriptor stays open, which tells the clean-up below that it is in use.
int CreateBeside(const QString& target, const char* tag, mode_t mode, QString* created, int* error) {
  const QFileInfo info(target);
  const QString prefix = TemporaryPrefix(info.fileName(), tag);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QString name =
        prefix + QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), kRandomDigits, 16, QLatin1Char('0'));
    const QString path = QDir(info.absolutePath()).filePath(name);
    const int fd = ::open(Encoded(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd >= 0) {
      ::flock(fd, LOCK_EX | LOCK_NB);  // a file system without locks still works
      *created = path;
      return fd;
    }
    if (errno == EEXIST || errno == EINTR) continue;
    *error = errno;
    return -1;
  }
  *error = EEXIST;
  return -1;
}

// How long a temporary file must have stood untouched before a later save
// takes it for abandoned.  A running save writes its file and closes it
// right before the rename; an older version of this program did not lock
// its files, so the age alone must rule out a save in progress.
constexpr time_t kAbandonedAfterSeconds = 60;

bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// Removes the temporary files that saves of |target| left behind when they
// were cut off (the program killed during a save, the machine down): each
// can hold the whole document, hidden beside it.  Only what is plainly ours
// and plainly abandoned goes:
//  - the name is exactly one a save of this target gives its temporary file
//    (TemporaryPrefix + 8 hexadecimal digits).  Backups ("orlenta-backup")
//    stay: a failed save may have told the user to find the old content there;
//  - a plain file with one link, owned by this user; a symbolic link is not
//    followed, let alone removed;
//  - untouched for kAbandonedAfterSeconds (its modification time not in the
//    future either);
//  - and not locked: a save in progress, of this or another running copy
//    of the program, holds a lock on its file.
void RemoveStaleTemporaries(const QString& target) {
  const QFileInfo info(target);
  const QByteArray prefix = Encoded(TemporaryPrefix(info.fileName(), kTemporaryTag));
  DIR* dir = ::opendir(Encoded(info.absolutePath()).constData());
  if (!dir) return;
  const int dirFd = ::dirfd(dir);
  const time_t now = ::time(nullptr);
  while (const dirent* entry = ::readdir(dir)) {
    const QByteArrayView name(entry->d_name);
    if (name.size() != prefix.size() + kRandomDigits || !name.startsWith(prefix)) continue;
    if (!std::all_of(name.begin() + prefix.size(), name.end(), IsLowerHex)) continue;
    const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    struct stat named {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == ::geteuid() &&
        st.st_mtim.tv_sec <= now && now - st.st_mtim.tv_sec >= kAbandonedAfterSeconds &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        // Still the same file under that name.
        ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == st.st_dev &&
        named.st_ino == st.st_ino)
      ::unlinkat(dirFd, entry->d_name, 0);
    ::close(fd);
  }
  ::closedir(dir);
}

// ---------------------------------------------------------------------------
// Messages

// Why a file in |info|'s folder could not be created, as far as we can tell
// before trying.
QString WriteRefusal(const QFileInfo& info) {
  const QString path = Native(info.filePath());
  struct stat file {};
  const bool exists = ::stat(Encoded(info.filePath()).constData(), &file) == 0;
  if (exists && S_ISDIR(file.st_mode))
    return QStringLiteral("「%1」はフォルダです。\r\nファイル名を指定してください。").arg(path);
  const QString folderPath = info.absolutePath();
  struct stat folder {};
  if (::stat(Encoded(folderPath).constData(), &folder) != 0)
    return QStringLiteral("「%1」に保存できません。\r\nフォルダ「%2」が見つかりません。")
        .arg(path, Native(folderPath));
  if (!S_ISDIR(folder.st_mode))
    return QStringLiteral("「%1」に保存できません。\r\n「%2」はフォルダではありません。")
        .arg(path, Native(folderPath));
  // A device or a pipe would be replaced by a plain file (or block).
  if (exists && !S_ISREG(file.st_mode))
    return QStringLiteral("「%1」は通常のファイルではないため、保存できません。").arg(path);
  if (exists && ::access(Encoded(info.filePath()).constData(), W_OK) != 0)
    return QStringLiteral("「%1」は読み取り専用のため、保存できません。").arg(path);
  return QString();
}

QString CannotCreate(const QString& path, int error) {
  return QStringLiteral("「%1」に保存できません。\r\n%2").arg(Native(path), SystemErrorText(error));
}

QString WriteFailed(const QString& path, int error, bool existed) {
  return QStringLiteral("「%1」の書き込みに失敗しました。\r\n%2\r\n%3")
      .arg(Native(path), SystemErrorText(error),
           existed ? QStringLiteral("元のファイルは変更されていません。")
                   : QStringLiteral("ファイルは作成されていません。"));
}

// ---------------------------------------------------------------------------
// Replacing: a temporary file renamed over the target

struct TOldFile {
  bool exists = false;
  struct stat st {};
};

// Gives the temporary file |fd| the old file's owner, group and permissions.
// Returns false when the owner or group cannot be kept (only root may give
// a file away), so the caller can write in place instead.
bool CopyOwnership(int fd, const TOldFile& old, TNewFileAccess access) {
  if (!old.exists) return true;
  bool kept = true;
  if (old.st.st_uid != ::geteuid() || old.st.st_gid != ::getegid()) {
    if (::fchown(fd, old.st.st_uid, old.st.st_gid) != 0) {
      // Keep at least the group where we belong to it.
      kept = false;
      if (old.st.st_uid == ::geteuid() && ::fchown(fd, uid_t(-1), old.st.st_gid) == 0) kept = true;
    }
  }
  // After chown, which clears set-user and set-group bits.
  ::fchmod(fd, old.st.st_mode & (access == TNewFileAccess::OwnerOnly ? 07700 : 07777));
  return kept;
}

enum class TReplaceResult { Done, Failed, WriteInPlace };

TReplaceResult Replace(const QString& target, const QByteArray& bytes, const TOldFile& old,
                       TNewFileAccess access, QString* errorMessage) {
  QString temporary;
  int error = 0;
  // A new file gets 0666 less the umask, as any program's new file, or the
  // user's alone; an old one gets its own permissions below, before it has
  // any content.
  const mode_t mode = old.exists || access == TNewFileAccess::OwnerOnly ? 0600 : 0666;
  const int fd = CreateBeside(target, kTemporaryTag, mode, &temporary, &error);
  if (fd < 0) {
    SetError(errorMessage, CannotCreate(target, error));
    return TReplaceResult::Failed;
  }
  const QByteArray encodedTemporary = Encoded(temporary);
  auto abandon = [&](int fdToClose) {
    if (fdToClose >= 0) ::close(fdToClose);
    ::unlink(encodedTemporary.constData());
  };
  if (!CopyOwnership(fd, old, access) && ::geteuid() != 0) {
    abandon(fd);
    return TReplaceResult::WriteInPlace;
  }
  error = WriteAll(fd, bytes.constData(), bytes.size());
  if (error == 0) error = SyncFile(fd);
  if (error != 0) {
    abandon(fd);
    SetError(errorMessage, WriteFailed(target, error, old.exists));
    return TReplaceResult::Failed;
  }
  error = CloseFile(fd);
  if (error == 0 && ::rename(encodedTemporary.constData(), Encoded(target).constData()) != 0) error = errno;
  if (old.exists && (error == EBUSY || error == EXDEV)) {
    // A file mounted on its own (a container's bind mount) cannot be
    // replaced, only written.
    abandon(-1);
    return TReplaceResult::WriteInPlace;
  }
  if (error != 0) {
    abandon(-1);
    SetError(errorMessage, WriteFailed(target, error, old.exists));
    return TReplaceResult::Failed;
  }
  SyncFolder(QFileInfo(target).absolutePath());
  return TReplaceResult::Done;
}

// ---------------------------------------------------------------------------
// Writing in place, for files with several hard links (and files whose owner
// a replacement could not keep, or that are mounted on their own): back up,
// write, check, remove the backup; on failure put the old content back.

int ReadAllFrom(int fd, QByteArray* out, qint64 size) {
  QByteArray data(size, Qt::Uninitialized);
  qint64 done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, data.data() + done, size_t(size - done), done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) break;
    done += n;
  }
  data.truncate(done);
  *out = std::move(data);
  return 0;
}

// Puts |content| into the open file |fd| from its start and cuts it there.
int Overwrite(int fd, const QByteArray& content) {
  if (::lseek(fd, 0, SEEK_SET) < 0) return errno;
  if (int error = WriteAll(fd, content.constData(), content.size())) return error;
  if (::ftruncate(fd, content.size()) != 0) return errno;
  return SyncFile(fd);
}

bool WriteInPlace(const QString& target, const QByteArray& bytes, TNewFileAccess access, QString* errorMessage) {
  const QByteArray encodedTarget = Encoded(target);
  const int fd = ::open(encodedTarget.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    SetError(errorMessage, CannotCreate(target, errno));
    return false;
  }
  struct stat st {};
  QByteArray old;
  int error = ::fstat(fd, &st) != 0 ? errno : ReadAllFrom(fd, &old, st.st_size);
  if (error != 0) {
    ::close(fd);
    SetError(errorMessage, WriteFailed(target, error, true));
    return false;
  }
  if (access == TNewFileAccess::OwnerOnly && (st.st_mode & 077) != 0 && st.st_uid == ::geteuid())
    ::fchmod(fd, st.st_mode & 07700);

  // The backup copy, complete and synced before the file is touched.
  QString backup;
  const int backupFd = CreateBeside(target, "orlenta-backup", 0600, &backup, &error);
  if (backupFd < 0) {
    ::close(fd);
    SetError(errorMessage, WriteFailed(target, error, true));
    return false;
  }
  const QByteArray encodedBackup = Encoded(backup);
  error = WriteAll(backupFd, old.constData(), old.size());
  if (error == 0) error = SyncFile(backupFd);
  const int closeError = CloseFile(backupFd);
  if (error == 0) error = closeError;
  if (error == 0 && bytes.size() > old.size()) {
    // Take the blocks first: a full disk then refuses before anything of
    // the file changed.  File systems without preallocation just go on.
    const int reserved = ::posix_fallocate(fd, 0, bytes.size());
    if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL && reserved != ENOSYS) error = reserved;
  }
  if (error != 0) {
    ::close(fd);
    ::unlink(encodedBackup.constData());
    SetError(errorMessage, WriteFailed(target, error, true));
    return false;
  }

  error = Overwrite(fd, bytes);
  if (error == 0) {
    QByteArray check;
    error = ReadAllFrom(fd, &check, bytes.size() + 1);
    if (error == 0 && check != bytes) error = EIO;
  }
  if (error == 0) {
    error = CloseFile(fd);
    if (error == 0) {
      ::unlink(encodedBackup.constData());
      SyncFolder(QFileInfo(target).absolutePath());
      return true;
    }
    SetError(errorMessage, QStringLiteral("「%1」の書き込みに失敗しました。\r\n%2\r\n元の内容はバックアップ「%3」に残してあります。")
                               .arg(Native(target), SystemErrorText(error), Native(backup)));
    return false;
  }
  // Put the old content back; it fits in the blocks the file already had.
  const int restoreError = Overwrite(fd, old);
  ::close(fd);
  if (restoreError == 0) {
    ::unlink(encodedBackup.constData());
    SetError(errorMessage, WriteFailed(target, error, true));
  } else {
    SetError(errorMessage,
             QStringLiteral("「%1」の書き込みに失敗しました。\r\n%2\r\n元の内容はバックアップ「%3」に残してあります。")
                 .arg(Native(target), SystemErrorText(error), Native(backup)));
  }
  return false;
}

// The file a path finally names: symbolic links are followed (also a
// dangling one, whose target the write creates), so the link is kept.
QString FinalTarget(const QString& path) {
  QString current = QFileInfo(path).absoluteFilePath();
  for (int depth = 0; depth < 40; ++depth) {
    struct stat st {};
    const QByteArray encoded = Encoded(current);
    if (::lstat(encoded.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    QByteArray link(PATH_MAX, Qt::Uninitialized);
    const ssize_t size = ::readlink(encoded.constData(), link.data(), size_t(link.size()));
    if (size <= 0 || size >= link.size()) return path;
    link.truncate(size);
    // A relative link is relative to the folder that holds it.
    current = QDir::cleanPath(QDir(QFileInfo(current).absolutePath()).absoluteFilePath(PathBytes::Decode(link)));
  }
  return path;  // a loop of links: the write reports it
}

// ---------------------------------------------------------------------------

bool Write(const QString& path, const QByteArray& bytes, TNewFileAccess access, QString* errorMessage) {
  if (path.isEmpty()) {
    SetError(errorMessage, QStringLiteral("保存先のファイル名が指定されていません。"));
    return false;
  }
  const QString target = FinalTarget(path);
  const QString refusal = WriteRefusal(QFileInfo(target));
  if (!refusal.isEmpty()) {
    SetError(errorMessage, refusal);
    return false;
  }
  TOldFile old;
  if (::stat(Encoded(target).constData(), &old.st) == 0) old.exists = true;
  else if (errno != ENOENT) {
    SetError(errorMessage, CannotCreate(target, errno));
    return false;
  }
  // Every hard link must see the new content: write the one file in place.
  RemoveStaleTemporaries(target);
  if (old.exists && old.st.st_nlink > 1) return WriteInPlace(target, bytes, access, errorMessage);
  switch (Replace(target, bytes, old, access, errorMessage)) {
    case TReplaceResult::Done:
      return true;
    case TReplaceResult::Failed:
      return false;
    case TReplaceResult::WriteInPlace:
      // Someone else's file we may write (a replacement would become
      // ours), or a file that cannot be replaced.
      return WriteInPlace(target, bytes, access, errorMessage);
  }
  return false;
}

bool Read(const QString& path, QByteArray* bytes, QString* errorMessage, QString* reason) {
  auto fail = [&](const QString& why, const QString& message) {
    if (reason) *reason = why;
    SetError(errorMessage, message);
    return false;
  };
  if (path.isEmpty())
    return fail(QStringLiteral("ファイル名が指定されていません。"), QStringLiteral("ファイル名が指定されていません。"));
  const QString shown = Native(path);
  // Devices and pipes are refused before they are opened (opening some
  // devices does something).
  struct stat st {};
  if (::stat(Encoded(path).constData(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
    return fail(QStringLiteral("通常のファイルではありません。"),
                QStringLiteral("「%1」は通常のファイルではないため、読み込めません。").arg(shown));
  // O_NONBLOCK: opening a pipe must not wait for a writer; it is refused
  // below anyway.
  const int fd = ::open(Encoded(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    const int error = errno;
    if (error == ENOENT) {
      struct stat link {};
      const bool dangling = ::lstat(Encoded(path).constData(), &link) == 0 && S_ISLNK(link.st_mode);
      const QString why = dangling ? QStringLiteral("リンク先のファイルが見つかりません。")
                                   : QStringLiteral("ファイルが見つかりません。");
      return fail(why, QStringLiteral("ファイル「%1」が見つかりません。").arg(shown));
    }
    return fail(SystemErrorText(error),
                QStringLiteral("ファイル「%1」を開けません。\r\n%2").arg(shown, SystemErrorText(error)));
  }
  if (::fstat(fd, &st) != 0) {
    const int error = errno;
    ::close(fd);
    return fail(SystemErrorText(error),
                QStringLiteral("ファイル「%1」を開けません。\r\n%2").arg(shown, SystemErrorText(error)));
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    return fail(QStringLiteral("フォルダです。"),
                QStringLiteral("「%1」はフォルダです。\r\nファイルを指定してください。").arg(shown));
  }
  // A pipe or a device would block or never end; only plain files are read.
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail(QStringLiteral("通常のファイルではありません。"),
                QStringLiteral("「%1」は通常のファイルではないため、読み込めません。").arg(shown));
  }
  auto tooLarge = [&](qint64 size) {
    ::close(fd);
    const QString why = QStringLiteral("ファイルが大きすぎます（%1 MiB、読み込めるのは %2 MiB まで）。")
                            .arg((size + (1 << 20) - 1) >> 20)
                            .arg(kMaxFileBytes >> 20);
    return fail(why, QStringLiteral("「%1」は大きすぎるため、読み込めません。\r\n%2").arg(shown, why));
  };
  if (st.st_size > kMaxFileBytes) return tooLarge(st.st_size);
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);

  // Read in pieces until the end, so a file that grows meanwhile is still
  // bounded and a failing medium (an I/O error) is reported.
  QByteArray data;
  data.reserve(qsizetype(st.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      return fail(SystemErrorText(error),
                  QStringLiteral("ファイル「%1」の読み込み中にエラーが発生しました。\r\n%2").arg(shown, SystemErrorText(error)));
    }
    if (got == 0) break;
    if (data.size() + got > kMaxFileBytes) return tooLarge(data.size() + got);
    data.append(buffer, got);
  }
  ::close(fd);
  *bytes = std::move(data);
  return true;
}

}  // namespace

TResult WriteFileAtomically(const QString& path, const QByteArray& bytes, TNewFileAccess access) {
  QString message;
  if (Write(path, bytes, access, &message)) return TResult::Ok();
  return TResult::Fail(message);
}

TFileBytes ReadFileBytes(const QString& path) {
  TFileBytes result;
  if (!Read(path, &result.value, &result.message, &result.reason)) {
    result.ok = false;
    result.kind = TPromptKind::Error;
  }
  return result;
}

bool IsPlainFile(const QString& path, qint64* size) {
  struct stat st {};
  if (path.isEmpty() || ::stat(Encoded(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (size) *size = st.st_size;
  return true;
}

bool MakePrivateFolder(const QString& folder, bool tighten) {
  if (folder.isEmpty()) return false;
  const QString absolute = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  // From the top down, each missing folder made for the user alone.
  qsizetype at = 0;
  while (at >= 0) {
    at = absolute.indexOf(u'/', at + 1);
    const QString part = at < 0 ? absolute : absolute.left(at);
    if (part.isEmpty()) continue;
    if (::mkdir(Encoded(part).constData(), 0700) == 0 || errno == EEXIST) continue;
    // Some systems refuse before they look (no write access to a parent
    // that holds the folder already).
    struct stat existing {};
    if (::stat(Encoded(part).constData(), &existing) != 0 || !S_ISDIR(existing.st_mode)) return false;
  }
  struct stat st {};
  const QByteArray encoded = Encoded(absolute);
  if (::lstat(encoded.constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
    if (tighten && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0) ::chmod(encoded.constData(), st.st_mode & 07700);
    return true;
  }
  // A link to a folder is used as it is.
  return ::stat(encoded.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreatePrivateFileIfMissing(const QString& path) {
  const int fd = ::open(Encoded(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
  if (fd >= 0) {
    ::close(fd);
    return true;
  }
  return errno == EEXIST;
}

QString WhyNothingCanBeWrittenIn(const QString& folder) {
  QString probe;
  int error = 0;
  const int fd = CreateBeside(QDir(folder).filePath(QStringLiteral("probe")), kTemporaryTag, 0600, &probe, &error);
  if (fd < 0) return SystemErrorText(error);
  const QByteArray bytes(512, 'p');
  error = WriteAll(fd, bytes.constData(), bytes.size());
  if (error == 0) error = SyncFile(fd);
  ::close(fd);
  ::unlink(Encoded(probe).constData());
  return error == 0 ? QString() : SystemErrorText(error);
}

QString SystemErrorText(int errorNumber) {
  switch (errorNumber) {
    case ENOSPC:
      return QStringLiteral("ディスクの空き容量が不足しています。");
    case EDQUOT:
      return QStringLiteral("ディスクの使用量の上限（クォータ）に達しています。");
    case EROFS:
      return QStringLiteral("読み取り専用のディスク（ファイルシステム）のため、書き込めません。");
    case EACCES:
    case EPERM:
      return QStringLiteral("アクセスする権限がありません。");
    case EFBIG:
      return QStringLiteral("ファイルが大きすぎます。");
    case EIO:
      return QStringLiteral("ディスクの読み書き中にエラーが発生しました（入出力エラー）。");
    case ENOENT:
      return QStringLiteral("ファイルまたはフォルダが見つかりません。");
    case ENOTDIR:
      return QStringLiteral("パスの途中にフォルダではないものがあります。");
    case EISDIR:
      return QStringLiteral("フォルダです。");
    case ENAMETOOLONG:
      return QStringLiteral("ファイル名またはパスが長すぎます。");
    case ELOOP:
      return QStringLiteral("シンボリックリンクが多すぎるか、循環しています。");
    case EMFILE:
    case ENFILE:
      return QStringLiteral("開いているファイルが多すぎます。");
    case ENOMEM:
      return QStringLiteral("メモリが不足しています。");
    case EBUSY:
    case ETXTBSY:
      return QStringLiteral("ファイルが使用中です。");
    case EEXIST:
      return QStringLiteral("一時ファイルを作成できません。");
    case ESTALE:
      return QStringLiteral("ネットワーク上のファイルが無効になりました。");
    case ENXIO:
    case ENODEV:
      return QStringLiteral("デバイスが見つかりません。");
    case EAGAIN:
      return QStringLiteral("一時的に利用できません。");
    case EXDEV:
      return QStringLiteral("別のディスクをまたいで置き換えることはできません。");
    case EMLINK:
      return QStringLiteral("リンクが多すぎます。");
    case EINVAL:
      return QStringLiteral("この場所ではその操作ができません。");
    default:
      return QStringLiteral("システムエラーが発生しました（エラー番号 %1）。").arg(errorNumber);
  }
}

TScopedWriteFaults::TScopedWriteFaults(const TWriteFaults& faults) {
  std::lock_guard<std::mutex> lock(gFaultsMutex);
  gFaults = faults;
  gFaultBytesWritten = 0;
}

TScopedWriteFaults::~TScopedWriteFaults() {
  std::lock_guard<std::mutex> lock(gFaultsMutex);
  gFaults.reset();
}
