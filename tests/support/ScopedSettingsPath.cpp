#include "ScopedSettingsPath.h"

#include <QSettings>
#include <QStandardPaths>

namespace {

// Where the files point now.
QString& Current() {
  static QString current = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return current;
}

void PointAt(const QString& folder) {
  Current() = folder;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
}

}  // namespace

TScopedSettingsPath::TScopedSettingsPath(const QString& folder) : previous_(Current()) { PointAt(folder); }

TScopedSettingsPath::~TScopedSettingsPath() { PointAt(previous_); }
