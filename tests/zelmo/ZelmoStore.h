#pragma once
// A private program-path store and Wine prefix for a test: the store's file
// lives in a temporary folder, and WINEPREFIX points at an empty prefix with
// its drive links, so nothing of the user's own setup is read or written.

#include "ScopedEnv.h"
#include "ScopedSettingsPath.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

class TScopedZelmoStore {
 public:
  TScopedZelmoStore() : settingsPath_(config.path()), wineEnv_("WINEPREFIX", QFile::encodeName(prefix.path())) {
    QDir(prefix.path()).mkpath(QStringLiteral("dosdevices"));
    QDir(prefix.path()).mkpath(QStringLiteral("drive_c"));
    QFile::link(QStringLiteral("../drive_c"), prefix.filePath(QStringLiteral("dosdevices/c:")));
    QFile::link(QStringLiteral("/"), prefix.filePath(QStringLiteral("dosdevices/z:")));
  }

  // The store's file as the Zelmo programs would read it.
  QString StoreFile() const { return config.filePath(QStringLiteral("Common/Path.conf")); }
  // Writes the prefix's user registry.
  void WriteUserReg(const QByteArray& text) { WriteAll(prefix.filePath(QStringLiteral("user.reg")), text); }
  // A file inside the prefix's C: drive, created with its folders.
  QString CFile(const QString& relative, const QByteArray& content = "x") {
    const QString path = prefix.filePath(QStringLiteral("drive_c/") + relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    WriteAll(path, content);
    return path;
  }

  QTemporaryDir config;
  QTemporaryDir prefix;

 private:
  TScopedSettingsPath settingsPath_;
  ScopedEnv wineEnv_;
};
