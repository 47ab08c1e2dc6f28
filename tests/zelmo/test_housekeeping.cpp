// What the play commands do behind the scenes: play files handed to the
// player in earlier sessions are cleared away at start, and the Wine
// registry is read again only when it changed.
#include "MainWindowFixture.h"
#include "commands/CommandIds.h"
#include "platform/WinePrefix.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sets the modification time of |path| (not following a link) |seconds| back.
void AgeBy(const QString& path, qint64 seconds) {
  struct stat st {};
  ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
  timespec times[2] = {st.st_atim, st.st_mtim};
  times[0].tv_sec -= seconds;
  times[1].tv_sec -= seconds;
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

class ZelmoHousekeeping : public MainWindowFixture {
 protected:
  void Activate() {
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(form.get(), &activate);
  }
};

TEST_F(ZelmoHousekeeping, PlayFilesOfEarlierSessionsGoAtStartOnlyOurOwn) {
  QTemporaryDir temp;
  ASSERT_TRUE(temp.isValid());
  ScopedEnv tmpdir("TMPDIR", QFile::encodeName(temp.path()));
  const QString outside = docs.filePath(QStringLiteral("song.zmo"));
  WriteAll(outside, "the user's song");
  struct Case {
    const char* name;
    const char* kind;  // "file", "link", "folder", "foreign", "linked twice"
    qint64 age;        // seconds
    bool goes;
  } cases[] = {
      {"zmoAb3dE9.zmo", "file", 2 * 86400, true},
      {"zmoXy7wQ1.mid", "file", 2 * 86400, true},    // the MIDI players' files
      {"zmoNew001.zmo", "file", 3600, false},         // a player may still read it
      {"zmoAb3dE9x.zmo", "file", 2 * 86400, false},   // not our pattern
      {"zmoAb3dE.zmo", "file", 2 * 86400, false},
      {"zmoAb3dE9.txt", "file", 2 * 86400, false},
      {"mysong.zmo", "file", 2 * 86400, false},
      {"zmo-b3dE9.zmo", "file", 2 * 86400, false},
      {"zmoLnk001.zmo", "link", 2 * 86400, false},    // neither the link nor the user's song
      {"zmoDir001.zmo", "folder", 2 * 86400, false},
      {"zmoOth001.zmo", "foreign", 2 * 86400, false}, // another user's
      {"zmoHrd001.zmo", "linked twice", 2 * 86400, false},
  };
  for (const Case& c : cases) {
    const QString path = temp.filePath(QString::fromLatin1(c.name));
    const QLatin1String kind(c.kind);
    if (kind == QLatin1String("link")) ASSERT_TRUE(QFile::link(outside, path));
    else if (kind == QLatin1String("folder")) ASSERT_TRUE(QDir(temp.path()).mkdir(QString::fromLatin1(c.name)));
    else WriteAll(path, "o4 c");
    // Only root can give a file away; others test the rest.
    if (kind == QLatin1String("foreign") && ::geteuid() == 0) {
      ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    }
    if (kind == QLatin1String("linked twice")) {
      ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(docs.filePath(QStringLiteral("kept"))).constData()), 0);
    }
    AgeBy(path, c.age);
  }
  AgeBy(outside, 2 * 86400);

  Start();
  for (const Case& c : cases) {
    if (QLatin1String(c.kind) == QLatin1String("foreign") && ::geteuid() != 0) continue;
    struct stat st {};
    const bool exists = ::lstat(QFile::encodeName(temp.filePath(QString::fromLatin1(c.name))).constData(), &st) == 0;
    EXPECT_EQ(exists, !c.goes) << c.name << " (" << c.kind << ")";
  }
  EXPECT_EQ(ReadAll(outside), QByteArray("the user's song"));
}

TEST_F(ZelmoHousekeeping, TheWineRegistryIsReadAgainOnlyWhenItChanged) {
  const QString prefix = home.filePath(QStringLiteral("wine"));
  ASSERT_TRUE(QDir().mkpath(prefix));
  const QString player = docs.filePath(QStringLiteral("Zelmo.exe"));
  WriteAll(player, "MZ");
  const QString registry = prefix + QStringLiteral("/user.reg");
  auto registryFor = [](const QString& program) {
    return "WINE REGISTRY Version 2\n\n[Software\\\\Common\\\\Path] 1700000000\n\"Zelmo.exe\"=\"" +
           program.toUtf8() + "\"\n";
  };
  WriteAll(registry, registryFor(player));
  Start();
  QAction* play = form->MenuItem(CommandId::ExecZelmo);
  ASSERT_TRUE(play->isEnabled());

  const int reads = TWinePrefix::RegistryReads();
  for (int i = 0; i < 5; ++i) Activate();
  EXPECT_TRUE(play->isEnabled());
  EXPECT_EQ(TWinePrefix::RegistryReads(), reads) << "the unchanged registry was read again";

  // Wine writes a new file: the player is gone from it.
  const QString missing = docs.filePath(QStringLiteral("gone/Zelmo.exe"));
  QFile::remove(registry);
  WriteAll(registry, registryFor(missing));
  Activate();
  EXPECT_FALSE(play->isEnabled()) << "a change of the registry was not seen";

  // Edited in place (the same file), its modification time put back.
  struct stat before {};
  ASSERT_EQ(::stat(QFile::encodeName(registry).constData(), &before), 0);
  {
    QFile file(registry);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
    ASSERT_EQ(file.write(registryFor(player)), registryFor(player).size());
  }
  const timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(registry).constData(), times, 0), 0);
  Activate();
  EXPECT_TRUE(play->isEnabled()) << "an edit in place was not seen";
}

}  // namespace
