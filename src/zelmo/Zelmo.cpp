#include "zelmo/Zelmo.h"

#include "platform/WinePrefix.h"

#include <QFileInfo>
#include <QSettings>

namespace {

// The key the Zelmo programs share, as the Wine registry names it.
const QString kWineKey = QStringLiteral("Software\\Common\\Path");

QSettings Store() { return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Common"), QStringLiteral("Path")); }

}  // namespace

QString TZelmo::StoredPath(const char* name) {
  const QString key = QString::fromLatin1(name);
  const TWinePrefix prefix;
  QString value = Store().value(key).toString();
  if (value.isEmpty()) value = prefix.ReadUserValue(kWineKey, key);
  if (value.isEmpty()) return {};
  return TWinePrefix::IsWindowsPath(value) ? prefix.ToLinuxPath(value) : value;
}

QString TZelmo::GetPath(const char* name) {
  const QString path = StoredPath(name);
  return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

bool TZelmo::SetPath(const char* name, const QString& path) {
  if (path.isEmpty() || !QFileInfo(path).isFile()) return false;
  QSettings store = Store();
  store.setValue(QString::fromLatin1(name), QFileInfo(path).absoluteFilePath());
  store.sync();
  return store.status() == QSettings::NoError;
}
