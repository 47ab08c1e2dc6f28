// The recovery files: their layout (names with blanks and Japanese, any
// bytes), damaged files offered whole, and which files are left over.
#include "common/RecoveryStore.h"
#include "common/PathBytes.h"
#include "HangGuard.h"
#include "ScopedUmask.h"
#include "Worked.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(RecoveryStore, PackedTextsComeBackAsTheyWere) {
  struct Case {
    QString fileName;
    QByteArray bytes;
  } cases[] = {
      {QString(), QByteArray()},
      {QStringLiteral("/home/a b/曲 %1.zmo"), QByteArray("o4 c\r\n\x82\xA0\r\n")},
      {QStringLiteral("/x/y.zmo"), QByteArray("\r\n\r\n\0binary\xff", 13)},
      // A name in Shift-JIS on a UTF-8 system: its bytes, not U+FFFD.
      {PathBytes::Decode("/home/\x8B\xC8 a.zmo"), QByteArray("o4 c")},
  };
  for (const Case& c : cases) {
    const TRecoveredText text = TRecoveryStore::Unpack(QStringLiteral("p"), TRecoveryStore::Pack(c.fileName, c.bytes));
    EXPECT_EQ(text.fileName, c.fileName);
    EXPECT_EQ(text.bytes, c.bytes);
  }
  // A damaged file is all text, nothing lost.
  for (const QByteArray damaged : {QByteArray("o4 cde"), QByteArray("Orlenta recovery 1\r\nno end")}) {
    const TRecoveredText text = TRecoveryStore::Unpack(QStringLiteral("p"), damaged);
    EXPECT_TRUE(text.fileName.isEmpty());
    EXPECT_EQ(text.bytes, damaged);
  }
}

TEST(RecoveryStore, OnlyFilesOfProgramsThatAreGoneAreLeftOver) {
  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("Recovery"));
  TRecoveryStore mine(folder);
  QString error;
  ASSERT_TRUE(Worked(mine.Write(QStringLiteral("/a.zmo"), "mine"), &error)) << error.toStdString();
  // A file whose lock is held by a running program, and one with no lock.
  const QString running = QDir(folder).filePath(QStringLiteral("running.rcv"));
  QFile::copy(mine.OwnPath(), running);
  QLockFile held(running + QStringLiteral(".lock"));
  ASSERT_TRUE(held.tryLock(0));
  const QString gone = QDir(folder).filePath(QStringLiteral("gone.rcv"));
  QFile::copy(mine.OwnPath(), gone);

  TRecoveryStore next(folder);
  const QList<TRecoveredText> left = next.Leftovers();
  ASSERT_EQ(left.size(), 1);
  EXPECT_EQ(left.first().path, gone);
  EXPECT_EQ(left.first().fileName, QStringLiteral("/a.zmo"));
  // Claimed: a third program starting now is not offered it.
  EXPECT_TRUE(TRecoveryStore(folder).Leftovers().isEmpty());
  next.Forget(gone);
  EXPECT_FALSE(QFile::exists(gone));

  mine.Remove();
  EXPECT_TRUE(mine.OwnPath().isEmpty());
  EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.rcv")}, QDir::Files), QStringList{QStringLiteral("running.rcv")});
}

TEST(RecoveryStore, AFolderThatCannotBeMadeIsReported) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("plain"));
  QFile(file).open(QIODevice::WriteOnly);
  TRecoveryStore store(file + QStringLiteral("/Recovery"));
  QString error;
  EXPECT_FALSE(Worked(store.Write(QString(), "x"), &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_TRUE(store.OwnPath().isEmpty());
}

mode_t ModeOf(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Other users of the machine must not read songs the user has not saved,
// whatever the umask, the song's own file or an older version's folder allow.
TEST(RecoveryStore, KeptTextsAreTheUsersAlone) {
  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("Recovery"));
  TScopedUmask mask(0);
  for (const bool existed : {false, true}) {
    if (existed) {
      QDir(folder).removeRecursively();
      ASSERT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0777), 0);
    }
    TRecoveryStore store(folder);
    QString error;
    ASSERT_TRUE(Worked(store.Write(QStringLiteral("/a.zmo"), "secret song"), &error)) << error.toStdString();
    EXPECT_EQ(ModeOf(folder), 0700u) << "folder existed: " << existed;
    EXPECT_EQ(ModeOf(store.OwnPath()), 0600u) << "folder existed: " << existed;
    ASSERT_TRUE(Worked(store.Write(QStringLiteral("/a.zmo"), "secret song 2"), &error));
    EXPECT_EQ(ModeOf(store.OwnPath()), 0600u);
    store.Remove();
  }
}

// A lock that is a symbolic link is nobody's lock: it is neither followed
// nor waited for.
TEST(RecoveryStore, ALockThatIsALinkIsNotFollowed) {
  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("Recovery"));
  QDir().mkpath(folder);
  const QString gone = QDir(folder).filePath(QStringLiteral("gone.rcv"));
  QFile file(gone);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(TRecoveryStore::Pack(QString(), "text"));
  file.close();
  const QString target = dir.filePath(QStringLiteral("someone-elses"));
  QFile other(target);
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.write("not a lock");
  other.close();
  ASSERT_TRUE(QFile::link(target, gone + QStringLiteral(".lock")));

  THangGuard guard(std::chrono::seconds(60), "taking a left-over text");
  TRecoveryStore store(folder);
  const QList<TRecoveredText> left = store.Leftovers();
  ASSERT_EQ(left.size(), 1);
  EXPECT_EQ(left.first().bytes, QByteArray("text"));
  EXPECT_EQ(Read(target), QByteArray("not a lock")) << "the link's target was touched";
}

}  // namespace
