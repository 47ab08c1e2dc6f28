#include "platform/DirInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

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
    for (int i = 0; i < 6; ++i) name += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(62)]);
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
