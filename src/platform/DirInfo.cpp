#include "platform/DirInfo.h"

#include <QDir>
#include <QList>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kRandomLetters = 6;

bool IsNameLetter(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

QString ExistingDir(const QString& path) {
  if (path.isEmpty() || !QFileInfo(path).isDir()) return {};
  QString dir = QDir::cleanPath(path);
  if (!dir.endsWith(u'/')) dir += u'/';
  return dir;
}

}  // namespace

QString TDirInfo::WinePrefix() {
  const QString prefix = qEnvironmentVariable("WINEPREFIX");
  return prefix.isEmpty() ? QDir::homePath() + QStringLiteral("/.wine") : prefix;
}

QString TDirInfo::WindowsDir() { return ExistingDir(WinePrefix() + QStringLiteral("/drive_c/windows")); }

QString TDirInfo::SystemDir() {
  return ExistingDir(WinePrefix() + QStringLiteral("/drive_c/windows/system32"));
}

QString TDirInfo::DocumentsDir() {
  return ExistingDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString TDirInfo::TempDir() { return ExistingDir(QDir::tempPath()); }

QString TDirInfo::MakeTempFileName(const QString& folder, const QString& prefix, const QString& extension) {
  if (folder.isEmpty()) return {};
  const QDir dir(folder);
  static const char kLetters[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  for (int attempt = 0; attempt < 100; ++attempt) {
    QString name = prefix;
    for (int i = 0; i < kRandomLetters; ++i) name += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(62)]);
    if (!extension.isEmpty()) name += QLatin1Char('.') + extension;
    const QString path = dir.filePath(name);
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      return path;
    }
    if (errno != EEXIST) return {};
  }
  return {};
}

int TDirInfo::RemoveOldTempFiles(const QString& folder, const QString& prefix, const QStringList& extensions,
                                 qint64 maxAgeSeconds) {
  if (folder.isEmpty() || prefix.isEmpty()) return 0;
  DIR* dir = ::opendir(QFile::encodeName(folder).constData());
  if (!dir) return 0;
  const QByteArray head = QFile::encodeName(prefix);
  QList<QByteArray> tails;
  for (const QString& extension : extensions) tails << "." + QFile::encodeName(extension);
  const int dirFd = ::dirfd(dir);
  const time_t now = ::time(nullptr);
  int removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const QByteArrayView name(entry->d_name);
    if (!name.startsWith(head)) continue;
    const QByteArrayView rest = name.sliced(head.size());
    const auto tail = std::find_if(tails.begin(), tails.end(), [&](const QByteArray& t) {
      return rest.size() == kRandomLetters + t.size() && rest.endsWith(t);
    });
    if (tail == tails.end() || !std::all_of(rest.begin(), rest.begin() + kRandomLetters, IsNameLetter)) continue;
    struct stat st {};
    // AT_SYMLINK_NOFOLLOW: a link is looked at, not what it points to; and
    // unlinkat removes a name, never a link's target.
    if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_uid != ::geteuid()) continue;
    if (st.st_mtim.tv_sec > now || now - st.st_mtim.tv_sec < maxAgeSeconds) continue;
    if (::unlinkat(dirFd, entry->d_name, 0) == 0) ++removed;
  }
  ::closedir(dir);
  return removed;
}
