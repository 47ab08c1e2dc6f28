#include "platform/DirInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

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
