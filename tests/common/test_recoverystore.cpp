// The recovery files: their layout (names with blanks and Japanese, any
// bytes), damaged files offered whole, and which files are left over.
#include "common/RecoveryStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>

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
  ASSERT_TRUE(mine.Write(QStringLiteral("/a.zmo"), "mine", &error)) << error.toStdString();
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
  EXPECT_FALSE(store.Write(QString(), "x", &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_TRUE(store.OwnPath().isEmpty());
}

}  // namespace
