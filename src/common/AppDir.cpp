#include "common/AppDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const char kSettingsFileName[] = "Orlenta.env";

// The executable's full path.  QCoreApplication knows it once it exists;
// before that (static initialisers, headless tools) /proc tells us.
QString ExecutablePath() {
  if (QCoreApplication::instance()) return QCoreApplication::applicationFilePath();
  return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

}  // namespace

QString WithTrailingSlash(const QString& path) {
  if (path.endsWith(u'/')) return path;
  return path + u'/';
}

QString ResolveAppDir(const QString& orlentaHome, const QString& executableDir,
                      const QString& configHome) {
  if (!orlentaHome.isEmpty())
    return WithTrailingSlash(QDir::cleanPath(QDir(orlentaHome).absolutePath()));
  if (!executableDir.isEmpty()) {
    const QFileInfo portable(QDir(executableDir).filePath(QString::fromLatin1(kSettingsFileName)));
    if (portable.isFile()) return WithTrailingSlash(QDir::cleanPath(portable.absolutePath()));
  }
  QString base = configHome;
  if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.config");
  return WithTrailingSlash(QDir::cleanPath(QDir(base).absolutePath() + QStringLiteral("/Orlenta")));
}

QString ExecutableDir() {
  const QString path = ExecutablePath();
  if (path.isEmpty()) return QString();
  return WithTrailingSlash(QFileInfo(path).absolutePath());
}

QString AppExeName() {
  return QFileInfo(ExecutablePath()).fileName();
}

QString AppDir() {
  return ResolveAppDir(qEnvironmentVariable("ORLENTA_HOME"), ExecutableDir(),
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}
