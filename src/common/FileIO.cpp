#include "common/FileIO.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <mutex>
#include <optional>

#include <fcntl.h>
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

QByteArray Encoded(const QString& path) { return QFile::encodeName(path); }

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

// A new, empty file beside |target| with an unguessable name ("." + the
// target's name + a suffix), created exclusively with |mode|.
int CreateBeside(const QString& target, const char* tag, mode_t mode, QString* created, int* error) {
  const QFileInfo info(target);
  // A long name plus the suffix could pass the file system's limit on a
  // name's length; such a file gets a name without its own.
  QString base = info.fileName();
  if (Encoded(base).size() > 200) base.clear();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QString name = QStringLiteral(".%1.%2-%3")
                             .arg(base, QLatin1String(tag))
                             .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    const QString path = QDir(info.absolutePath()).filePath(name);
    const int fd = ::open(Encoded(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd >= 0) {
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

// ---------------------------------------------------------------------------
// Messages

// Why a file in |info|'s folder could not be created, as far as we can tell
// before trying.
QString WriteRefusal(const QFileInfo& info) {
  const QString path = Native(info.filePath());
  if (info.isDir())
    return QStringLiteral("「%1」はフォルダです。\r\nファイル名を指定してください。").arg(path);
  const QFileInfo folder(info.absolutePath());
  if (!folder.exists())
    return QStringLiteral("「%1」に保存できません。\r\nフォルダ「%2」が見つかりません。")
        .arg(path, Native(folder.filePath()));
  if (!folder.isDir())
    return QStringLiteral("「%1」に保存できません。\r\n「%2」はフォルダではありません。")
        .arg(path, Native(folder.filePath()));
  // A device or a pipe would be replaced by a plain file (or block).
  if (info.exists() && !info.isFile())
    return QStringLiteral("「%1」は通常のファイルではないため、保存できません。").arg(path);
  if (info.exists() && !info.isWritable())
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
bool CopyOwnership(int fd, const TOldFile& old) {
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
  ::fchmod(fd, old.st.st_mode & 07777);
  return kept;
}

enum class TReplaceResult { Done, Failed, WriteInPlace };

TReplaceResult Replace(const QString& target, const QByteArray& bytes, const TOldFile& old,
                       QString* errorMessage) {
  QString temporary;
  int error = 0;
  // A new file gets 0666 less the umask, as any program's new file; an old
  // one gets its own permissions below, before it has any content.
  const int fd = CreateBeside(target, "orlenta", old.exists ? 0600 : 0666, &temporary, &error);
  if (fd < 0) {
    SetError(errorMessage, CannotCreate(target, error));
    return TReplaceResult::Failed;
  }
  const QByteArray encodedTemporary = Encoded(temporary);
  auto abandon = [&](int fdToClose) {
    if (fdToClose >= 0) ::close(fdToClose);
    ::unlink(encodedTemporary.constData());
  };
  if (!CopyOwnership(fd, old) && ::geteuid() != 0) {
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

bool WriteInPlace(const QString& target, const QByteArray& bytes, QString* errorMessage) {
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
  QFileInfo info(path);
  for (int depth = 0; depth < 40 && info.isSymLink(); ++depth) info.setFile(info.symLinkTarget());
  return info.isSymLink() ? path : info.absoluteFilePath();
}

}  // namespace

// ---------------------------------------------------------------------------

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* errorMessage) {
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
  if (old.exists && old.st.st_nlink > 1) return WriteInPlace(target, bytes, errorMessage);
  switch (Replace(target, bytes, old, errorMessage)) {
    case TReplaceResult::Done:
      return true;
    case TReplaceResult::Failed:
      return false;
    case TReplaceResult::WriteInPlace:
      // Someone else's file we may write (a replacement would become
      // ours), or a file that cannot be replaced.
      return WriteInPlace(target, bytes, errorMessage);
  }
  return false;
}

bool ReadFileBytes(const QString& path, QByteArray* bytes, QString* errorMessage, QString* reason) {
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
      const QString why = QFileInfo(path).isSymLink() ? QStringLiteral("リンク先のファイルが見つかりません。")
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
  if (bytes) *bytes = std::move(data);
  return true;
}

QString WhyNothingCanBeWrittenIn(const QString& folder) {
  QString probe;
  int error = 0;
  const int fd = CreateBeside(QDir(folder).filePath(QStringLiteral("probe")), "orlenta", 0600, &probe, &error);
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
