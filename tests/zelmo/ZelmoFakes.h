#pragma once
// The fake Zelmo player, Transko and wine (one program, fake_zelmo, named by
// the role it plays) registered for a test, and the log they write.

#include "HangGuard.h"
#include "ScopedEnv.h"
#include "TestFiles.h"
#include "ZelmoStore.h"
#include "zelmo/Zelmo.h"
#include "WaitUntil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <optional>
#include <signal.h>

class TZelmoFakes {
 public:
  TZelmoFakes() : logEnv_("FAKE_ZELMO_LOG", QFile::encodeName(LogPath())), tmpEnv_("TMPDIR", QFile::encodeName(tmp.path())) {
    // The machine's own wine may be installed: Windows programs start as
    // they are unless a test installs the fake wine.
    wineEnv_.emplace("ORLENTA_WINE", QByteArray());
  }
  ~TZelmoFakes() {
    // Players still showing their window end with the test.
    for (const QStringList& line : Lines())
      if (line.value(0).startsWith(QLatin1String("zelmo")) && line.value(1).toInt() > 0) kill(line.value(1).toInt(), SIGTERM);
  }

  // A program named |name| (in a folder with blanks and Japanese) that is the fake.
  QString Fake(const QString& name) {
    const QString path = programs.filePath(QStringLiteral("Zelmo プログラム/") + name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    QFile::link(QStringLiteral(FAKE_ZELMO), path);
    return path;
  }
  // Registers fakes as the player and the converter.
  QString RegisterPlayer(const QString& name = QStringLiteral("zelmo")) {
    const QString path = Fake(name);
    TZelmo().SetZelmoPath(path);
    return path;
  }
  QString RegisterTransko(const QString& name = QStringLiteral("transko")) {
    const QString path = Fake(name);
    TZelmo().SetTranskoPath(path);
    return path;
  }
  // Makes the fake "wine" the wine Windows programs start through.
  void InstallWine() {
    const QString dir = programs.filePath(QStringLiteral("wine-bin"));
    QDir().mkpath(dir);
    QFile::link(QStringLiteral(FAKE_ZELMO), dir + QStringLiteral("/wine"));
    wineEnv_.reset();
    wineEnv_.emplace("ORLENTA_WINE", QFile::encodeName(dir + QStringLiteral("/wine")));
  }
  // Puts a "wine" first on PATH that stands for a machine's installed wine:
  // it logs "system-wine" and fails, so a test that reached it shows.
  void InstallSystemWine() {
    const QString dir = programs.filePath(QStringLiteral("system-bin"));
    QDir().mkpath(dir);
    const QString wine = dir + QStringLiteral("/wine");
    WriteAll(wine, "#!/bin/sh\nprintf 'system-wine\\t%s\\t%s\\n' \"$$\" \"$*\" >> \"$FAKE_ZELMO_LOG\"\n"
                   "echo 'the machine wine ran in a test' >&2\nexit 1\n");
    QFile::setPermissions(wine, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    pathEnv_.emplace("PATH", QFile::encodeName(dir) + ":" + qgetenv("PATH"));
  }

  QString LogPath() const { return logDir_.filePath(QStringLiteral("fake.log")); }
  // The log's lines, split at tabs.
  QList<QStringList> Lines() const {
    QList<QStringList> lines;
    for (const QString& line : QString::fromUtf8(ReadAll(LogPath())).split(u'\n', Qt::SkipEmptyParts))
      lines << line.split(u'\t');
    return lines;
  }
  // Did the machine's wine of InstallSystemWine run?
  bool SystemWineRan() const {
    for (const QStringList& line : Lines())
      if (line.value(0) == QLatin1String("system-wine")) return true;
    return false;
  }
  // Waits (events processed) until the log has |count| lines starting with |role|.
  QList<QStringList> WaitFor(const QString& role, int count = 1) {
    const std::string what = "the fake " + role.toStdString();
    QList<QStringList> found;
    WaitUntil(
        [&] {
          found.clear();
          for (const QStringList& line : Lines())
            if (line.value(0) == role) found << line;
          return found.size() >= count;
        },
        what.c_str());
    return found;
  }

  TScopedZelmoStore store;
  QTemporaryDir programs;
  QTemporaryDir tmp;  // TMPDIR: where temporary files go

 private:
  QTemporaryDir logDir_;
  ScopedEnv logEnv_;
  ScopedEnv tmpEnv_;
  std::optional<ScopedEnv> wineEnv_;
  std::optional<ScopedEnv> pathEnv_;
};
