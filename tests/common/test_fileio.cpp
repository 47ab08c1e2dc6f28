// Whole-file reads and atomic writes: a refused or failed write leaves the
// old file as it was and says why, in Japanese.

#include "FileIO.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

QByteArray Slurp(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "<unreadable>";
  return file.readAll();
}

void Put(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

TEST(CommonFileIO, WriteAndReadBack) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("曲.zmo"));
  const QByteArray content("\x82\xa0\r\n\0binary\xff", 13);
  QString error;
  ASSERT_TRUE(WriteFileAtomically(path, content, &error)) << error.toStdString();
  EXPECT_TRUE(error.isEmpty());
  QByteArray read;
  ASSERT_TRUE(ReadFileBytes(path, &read, &error));
  EXPECT_EQ(read, content);
  // Replacing keeps no leftovers beside the file.
  ASSERT_TRUE(WriteFileAtomically(path, "new", &error));
  EXPECT_EQ(Slurp(path), QByteArray("new"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
  // An empty file reads as empty, not as a failure.
  ASSERT_TRUE(WriteFileAtomically(path, QByteArray(), &error));
  ASSERT_TRUE(ReadFileBytes(path, &read, &error));
  EXPECT_TRUE(read.isEmpty());
}

TEST(CommonFileIO, ReplacingKeepsLinksAndPermissions) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString target = dir.filePath(QStringLiteral("real.zmo"));
  const QString link = dir.filePath(QStringLiteral("link.zmo"));
  Put(target, "old");
  const auto mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
  ASSERT_TRUE(QFile::setPermissions(target, mode));
  ASSERT_TRUE(QFile::link(target, link));
  QString error;
  ASSERT_TRUE(WriteFileAtomically(link, "new", &error)) << error.toStdString();
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(Slurp(target), QByteArray("new"));
  EXPECT_EQ(QFileInfo(target).permissions() & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                                QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
            mode);
}

TEST(CommonFileIO, RefusedWritesLeaveTheOldFileAndExplain) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString old = dir.filePath(QStringLiteral("old.zmo"));
  Put(old, "old content");
  QDir(dir.path()).mkdir(QStringLiteral("folder"));
  const QString fifo = dir.filePath(QStringLiteral("pipe"));
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

  struct Case {
    const char* name;
    QString path;
    QString mustMention;
  } cases[] = {
      {"a folder as the target", dir.filePath(QStringLiteral("folder")), QStringLiteral("フォルダです")},
      {"missing folder", dir.filePath(QStringLiteral("nowhere/x.zmo")), QStringLiteral("見つかりません")},
      {"a file used as a folder", old + QStringLiteral("/x.zmo"), QStringLiteral("フォルダではありません")},
      {"a folder nobody may create files in", QStringLiteral("/proc/orlenta-test.zmo"),
       QStringLiteral("保存できません")},
      {"no name", QString(), QStringLiteral("ファイル名")},
      {"a pipe", fifo, QStringLiteral("通常のファイルではない")},
  };
  for (const Case& c : cases) {
    QString error;
    EXPECT_FALSE(WriteFileAtomically(c.path, "new content", &error)) << c.name;
    EXPECT_TRUE(error.contains(c.mustMention)) << c.name << ": " << error.toStdString();
  }
  EXPECT_EQ(Slurp(old), QByteArray("old content"));
  EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("folder"))).isDir());
  EXPECT_FALSE(QFileInfo(fifo).isFile());
}

// Permission checks mean nothing to root, which is who runs the tests in a
// container: run |body| as an unprivileged user in a child process then.
// Returns |body|'s result.
int AsUnprivilegedUser(const std::function<int()>& body) {
  if (geteuid() != 0) return body();
  const pid_t child = fork();
  if (child == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(99);
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

TEST(CommonFileIO, PermissionsAreRespected) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777));  // everyone may enter and create
  const QString locked = dir.filePath(QStringLiteral("locked.zmo"));
  Put(locked, "keep me");
  QFile::setPermissions(locked, QFile::ReadOwner | QFile::ReadOther | QFile::ReadGroup);
  const QString secret = dir.filePath(QStringLiteral("secret.env"));
  Put(secret, "hidden");
  QFile::setPermissions(secret, QFile::ReadOwner | QFile::WriteOwner);
  QDir(dir.path()).mkdir(QStringLiteral("closed"));
  QFile::setPermissions(dir.filePath(QStringLiteral("closed")), QFile::ReadOwner | QFile::ExeOwner |
                                                                  QFile::ReadOther | QFile::ExeOther);

  const int result = AsUnprivilegedUser([&]() {
    QString error;
    if (WriteFileAtomically(locked, "lost?", &error)) return 1;
    if (!error.contains(QStringLiteral("読み取り専用"))) return 2;
    if (WriteFileAtomically(dir.filePath(QStringLiteral("closed/new.zmo")), "x", &error)) return 3;
    if (!error.contains(QStringLiteral("保存できません"))) return 4;
    QByteArray bytes;
    if (ReadFileBytes(secret, &bytes, &error)) return 5;
    if (!error.contains(QStringLiteral("開けません"))) return 6;
    return 0;
  });
  EXPECT_EQ(result, 0) << "step that went wrong (see the lambda)";
  EXPECT_EQ(Slurp(locked), QByteArray("keep me"));
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("closed/new.zmo"))));
}

TEST(CommonFileIO, WriteThatFailsHalfwayKeepsTheOldFile) {
  // A file size limit makes the write fail part way, as a full disk would,
  // and it works for root too.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("song.zmo"));
  Put(path, "the old song");
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  QString error;
  const bool written = WriteFileAtomically(path, QByteArray(1 << 20, 'x'), &error);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_FALSE(written);
  EXPECT_TRUE(error.contains(QStringLiteral("書き込みに失敗しました"))) << error.toStdString();
  EXPECT_EQ(Slurp(path), QByteArray("the old song"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "temporary file left behind";
}

TEST(CommonFileIO, ReadFailuresExplain) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString fifo = dir.filePath(QStringLiteral("pipe"));
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  struct Case {
    const char* name;
    QString path;
    QString mustMention;
  } cases[] = {
      {"missing", dir.filePath(QStringLiteral("none.zmo")), QStringLiteral("見つかりません")},
      {"a folder", dir.path(), QStringLiteral("フォルダです")},
      {"no name", QString(), QStringLiteral("ファイル名")},
      {"a pipe, which would block", fifo, QStringLiteral("通常のファイルではない")},
      {"a device", QStringLiteral("/dev/zero"), QStringLiteral("通常のファイルではない")},
  };
  for (const Case& c : cases) {
    QByteArray bytes("untouched");
    QString error;
    EXPECT_FALSE(ReadFileBytes(c.path, &bytes, &error)) << c.name;
    EXPECT_TRUE(error.contains(c.mustMention)) << c.name << ": " << error.toStdString();
    EXPECT_EQ(bytes, QByteArray("untouched")) << c.name;
  }
}

}  // namespace
