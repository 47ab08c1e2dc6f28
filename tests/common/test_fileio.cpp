// Whole-file reads and atomic writes: a refused or failed write leaves the
// old file as it was and says why, in Japanese.

#include "common/FileIO.h"
#include "TinyFilesystem.h"
#include "ScopedUmask.h"
#include "Worked.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <vector>
#include <functional>
#include <optional>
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

// The files in |folder|, hidden ones too, besides a tmpfs filler.
QStringList FilesIn(const QString& folder) {
  QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  names.removeAll(QStringLiteral(".filler"));
  return names;
}

struct stat StatOf(const QString& path) {
  struct stat st {};
  stat(QFile::encodeName(path).constData(), &st);
  return st;
}

TEST(CommonFileIO, WriteAndReadBack) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("曲.zmo"));
  const QByteArray content("\x82\xa0\r\n\0binary\xff", 13);
  QString error;
  ASSERT_TRUE(Worked(WriteFileAtomically(path, content), &error)) << error.toStdString();
  EXPECT_TRUE(error.isEmpty());
  QByteArray read;
  ASSERT_TRUE(Worked(ReadFileBytes(path), &error, &read));
  EXPECT_EQ(read, content);
  // Replacing keeps no leftovers beside the file.
  ASSERT_TRUE(Worked(WriteFileAtomically(path, "new"), &error));
  EXPECT_EQ(Slurp(path), QByteArray("new"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
  // An empty file reads as empty, not as a failure.
  ASSERT_TRUE(Worked(WriteFileAtomically(path, QByteArray()), &error));
  ASSERT_TRUE(Worked(ReadFileBytes(path), &error, &read));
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
  ASSERT_TRUE(Worked(WriteFileAtomically(link, "new"), &error)) << error.toStdString();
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
    EXPECT_FALSE(Worked(WriteFileAtomically(c.path, "new content"), &error)) << c.name;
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
  // Readable by nobody, so the check holds whoever runs the tests (root
  // reads it as another user below; anyone else as its owner).
  QFile::setPermissions(secret, QFileDevice::Permissions());
  QDir(dir.path()).mkdir(QStringLiteral("closed"));
  QFile::setPermissions(dir.filePath(QStringLiteral("closed")), QFile::ReadOwner | QFile::ExeOwner |
                                                                  QFile::ReadOther | QFile::ExeOther);

  const int result = AsUnprivilegedUser([&]() {
    QString error;
    if (Worked(WriteFileAtomically(locked, "lost?"), &error)) return 1;
    if (!error.contains(QStringLiteral("読み取り専用"))) return 2;
    if (Worked(WriteFileAtomically(dir.filePath(QStringLiteral("closed/new.zmo")), "x"), &error)) return 3;
    if (!error.contains(QStringLiteral("保存できません"))) return 4;
    if (Worked(ReadFileBytes(secret), &error)) return 5;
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
  rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // Set only now: no assertion stands between it and putting it back.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  QString error;
  const bool written = Worked(WriteFileAtomically(path, QByteArray(1 << 20, 'x')), &error);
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
    const TFileBytes read = ReadFileBytes(c.path);
    EXPECT_FALSE(read) << c.name;
    EXPECT_TRUE(read.message.contains(c.mustMention)) << c.name << ": " << read.message.toStdString();
    EXPECT_TRUE(read.value.isEmpty()) << c.name;
  }
}

// A full disk, for real: a small tmpfs filled to the last block.  Small
// files are the ones that used to be lost, cut to nothing while the save
// reported success.
TEST(CommonFileIO, FullDiskKeepsTheOldFileAndSaysSo) {
  TTinyFilesystem disk(64);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Why().toStdString();
  const QString old = disk.FilePath(QStringLiteral("song.zmo"));
  Put(old, "the old song");
  const QString linked = disk.FilePath(QStringLiteral("linked.zmo"));
  Put(linked, "linked song");
  ASSERT_EQ(link(QFile::encodeName(linked).constData(), QFile::encodeName(disk.FilePath(QStringLiteral("other.zmo"))).constData()), 0);
  ASSERT_GT(disk.Fill(), 0);
  struct Case {
    const char* name;
    QString path;
    QByteArray content;
    QByteArray before;  // empty: no file before
  } cases[] = {
      {"a small file", old, "the new song, a little longer", "the old song"},
      {"a file larger than any buffer", old, QByteArray(40000, 'n'), "the old song"},
      {"a new file", disk.FilePath(QStringLiteral("new.zmo")), "new", {}},
      {"a file with two links", linked, QByteArray(5000, 'n'), "linked song"},
  };
  for (const Case& c : cases) {
    QString error;
    EXPECT_FALSE(Worked(WriteFileAtomically(c.path, c.content), &error)) << c.name;
    EXPECT_TRUE(error.contains(QStringLiteral("ディスクの空き容量が不足しています"))) << c.name << ": " << error.toStdString();
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(c.path))) << c.name;
    if (c.before.isEmpty()) {
      EXPECT_FALSE(QFile::exists(c.path)) << c.name;
    } else {
      EXPECT_EQ(Slurp(c.path), c.before) << c.name;
      EXPECT_TRUE(error.contains(QStringLiteral("元のファイルは変更されていません"))) << c.name;
    }
  }
  EXPECT_EQ(Slurp(disk.FilePath(QStringLiteral("other.zmo"))), QByteArray("linked song"));
  EXPECT_EQ(FilesIn(disk.Path()), (QStringList{"linked.zmo", "other.zmo", "song.zmo"})) << "leftovers";
  // With room again, the same writes succeed.
  disk.Empty();
  QString error;
  EXPECT_TRUE(Worked(WriteFileAtomically(old, "the new song"), &error)) << error.toStdString();
  EXPECT_EQ(Slurp(old), QByteArray("the new song"));
}

// The same faults where no file system can be mounted: the writer's seam
// cuts a write short and fails the next, or fails the sync.
TEST(CommonFileIO, EveryWriteFailureLeavesTheOldFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("song.zmo"));
  struct Case {
    const char* name;
    TWriteFaults faults;
    const char* mustMention;
  } cases[] = {
      {"nothing written", {.failAfterBytes = 0}, "ディスクの空き容量が不足しています"},
      {"a short write", {.failAfterBytes = 5}, "ディスクの空き容量が不足しています"},
      {"a quota", {.failAfterBytes = 5, .error = EDQUOT}, "クォータ"},
      {"a read-only file system", {.failAfterBytes = 0, .error = EROFS}, "読み取り専用"},
      {"a damaged disk", {.failAfterBytes = 100, .error = EIO}, "入出力エラー"},
      {"the sync fails", {.syncError = EIO}, "入出力エラー"},
      {"the sync finds the disk full", {.syncError = ENOSPC}, "ディスクの空き容量が不足しています"},
      {"an error without its own text", {.failAfterBytes = 0, .error = EPROTO}, "エラー番号"},
  };
  for (const Case& c : cases) {
    Put(path, "the old song");
    QString error;
    {
      TScopedWriteFaults faults(c.faults);
      EXPECT_FALSE(Worked(WriteFileAtomically(path, QByteArray(300, 'n')), &error)) << c.name;
    }
    EXPECT_EQ(Slurp(path), QByteArray("the old song")) << c.name;
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.mustMention))) << c.name << ": " << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("元のファイルは変更されていません"))) << c.name;
    EXPECT_FALSE(error.contains(QStringLiteral("Unknown"))) << c.name;
    EXPECT_EQ(FilesIn(dir.path()), QStringList{QStringLiteral("song.zmo")}) << c.name << ": leftovers";
  }
}

TEST(CommonFileIO, SystemErrorsReadInJapanese) {
  const struct {
    int error;
    const char* text;
  } cases[] = {
      {ENOSPC, "ディスクの空き容量が不足しています"}, {EDQUOT, "クォータ"}, {EROFS, "読み取り専用"},
      {EACCES, "権限がありません"},                   {EPERM, "権限がありません"}, {EIO, "入出力エラー"},
      {EFBIG, "大きすぎます"},                         {ENAMETOOLONG, "長すぎます"}, {12345, "エラー番号 12345"},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(SystemErrorText(c.error).contains(QString::fromUtf8(c.text))) << c.error;
}

// Files with several hard links are written in place, so every link sees
// the new content; a failure part way puts the old content back.
TEST(CommonFileIO, HardLinksKeepSharingTheContent) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString a = dir.filePath(QStringLiteral("a.zmo"));
  const QString b = dir.filePath(QStringLiteral("b.zmo"));
  const QByteArray old("the old song, which is long enough");
  Put(a, old);
  ASSERT_EQ(link(QFile::encodeName(a).constData(), QFile::encodeName(b).constData()), 0);
  const ino_t inode = StatOf(a).st_ino;
  QString error;

  ASSERT_TRUE(Worked(WriteFileAtomically(a, "new"), &error)) << error.toStdString();
  EXPECT_EQ(Slurp(b), QByteArray("new"));
  EXPECT_EQ(StatOf(a).st_ino, inode);
  EXPECT_EQ(StatOf(a).st_nlink, nlink_t(2));
  EXPECT_EQ(FilesIn(dir.path()), (QStringList{"a.zmo", "b.zmo"})) << "backup left behind";

  // The backup copy is written first (3 bytes), then the write in place
  // fails once: the old content comes back from the copy.
  {
    TScopedWriteFaults faults({.failAfterBytes = 3 + 2, .failures = 1});
    EXPECT_FALSE(Worked(WriteFileAtomically(b, QByteArray(100, 'x')), &error));
  }
  EXPECT_TRUE(error.contains(QStringLiteral("ディスクの空き容量が不足しています"))) << error.toStdString();
  EXPECT_EQ(Slurp(a), QByteArray("new"));
  EXPECT_EQ(FilesIn(dir.path()), (QStringList{"a.zmo", "b.zmo"}));

  // When even that fails, the backup stays and the message names it.
  {
    TScopedWriteFaults faults({.failAfterBytes = 3 + 2});
    EXPECT_FALSE(Worked(WriteFileAtomically(a, QByteArray(100, 'x')), &error));
  }
  const QStringList files = FilesIn(dir.path());
  ASSERT_EQ(files.size(), 3) << files.join(u' ').toStdString();
  const QString backup = dir.filePath(files[0]);  // hidden names sort first
  EXPECT_EQ(Slurp(backup), QByteArray("new"));
  EXPECT_TRUE(error.contains(QDir::toNativeSeparators(backup))) << error.toStdString();
}

// Saving as root keeps a file another user owns that user's, and a user
// who may write someone else's file does not take it over.
TEST(CommonFileIO, OwnerAndGroupSurviveASave) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777));
  const QString theirs = dir.filePath(QStringLiteral("theirs.zmo"));
  Put(theirs, "old");
  ASSERT_EQ(chown(QFile::encodeName(theirs).constData(), 65534, 65534), 0);
  ASSERT_EQ(chmod(QFile::encodeName(theirs).constData(), 0640), 0);
  QString error;
  ASSERT_TRUE(Worked(WriteFileAtomically(theirs, "new"), &error)) << error.toStdString();
  EXPECT_EQ(Slurp(theirs), QByteArray("new"));
  EXPECT_EQ(StatOf(theirs).st_uid, uid_t(65534));
  EXPECT_EQ(StatOf(theirs).st_gid, gid_t(65534));
  EXPECT_EQ(StatOf(theirs).st_mode & 07777, mode_t(0640));

  // root's file that everyone may write, saved by another user.
  const QString shared = dir.filePath(QStringLiteral("shared.zmo"));
  Put(shared, "old");
  ASSERT_EQ(chmod(QFile::encodeName(shared).constData(), 0666), 0);
  const int result = AsUnprivilegedUser([&]() {
    QString childError;
    return Worked(WriteFileAtomically(shared, "written by nobody"), &childError) ? 0 : 1;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Slurp(shared), QByteArray("written by nobody"));
  EXPECT_EQ(StatOf(shared).st_uid, uid_t(0));
  EXPECT_EQ(StatOf(shared).st_mode & 07777, mode_t(0666));
  EXPECT_EQ(FilesIn(dir.path()), (QStringList{"shared.zmo", "theirs.zmo"}));
}

// A file mounted on its own (as containers mount single configuration
// files) cannot be replaced by a rename; it is written in place.
TEST(CommonFileIO, AFileMountedOnItsOwnIsWrittenInPlace) {
  TTinyFilesystem namespaceOfOurOwn(4);  // also moves the test into its own mount namespace
  if (!namespaceOfOurOwn.Mounted()) GTEST_SKIP() << namespaceOfOurOwn.Why().toStdString();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString source = dir.filePath(QStringLiteral("source.env"));
  const QString mounted = dir.filePath(QStringLiteral("Orlenta.env"));
  Put(source, "old");
  Put(mounted, "");
  ASSERT_EQ(mount(QFile::encodeName(source).constData(), QFile::encodeName(mounted).constData(), nullptr,
                  MS_BIND, nullptr),
            0);
  QString error;
  const bool written = Worked(WriteFileAtomically(mounted, "new settings"), &error);
  const QByteArray seen = Slurp(mounted);
  umount2(QFile::encodeName(mounted).constData(), MNT_DETACH);
  EXPECT_TRUE(written) << error.toStdString();
  EXPECT_EQ(seen, QByteArray("new settings"));
  EXPECT_EQ(Slurp(source), QByteArray("new settings"));
  EXPECT_EQ(FilesIn(dir.path()), (QStringList{"Orlenta.env", "source.env"}));
}

TEST(CommonFileIO, ADanglingLinkGetsItsTargetWritten) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString link = dir.filePath(QStringLiteral("link.zmo"));
  ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("target.zmo")), link));
  QString error;
  ASSERT_TRUE(Worked(WriteFileAtomically(link, "new"), &error)) << error.toStdString();
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(Slurp(dir.filePath(QStringLiteral("target.zmo"))), QByteArray("new"));
}

// Too large to hold: refused before a byte is read.  A sparse file makes
// the case cheap.
TEST(CommonFileIO, FilesLargerThanTheLimitAreRefused) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString huge = dir.filePath(QStringLiteral("huge.zmo"));
  Put(huge, "");
  ASSERT_EQ(truncate(QFile::encodeName(huge).constData(), kMaxFileBytes + 1), 0);
  const TFileBytes read = ReadFileBytes(huge);
  const QString& error = read.message;
  const QString& reason = read.reason;
  EXPECT_FALSE(read);
  EXPECT_TRUE(read.value.isEmpty());
  EXPECT_TRUE(error.contains(QStringLiteral("大きすぎる"))) << error.toStdString();
  EXPECT_TRUE(error.contains(QStringLiteral("512 MiB"))) << error.toStdString();
  EXPECT_TRUE(reason.contains(QStringLiteral("大きすぎます"))) << reason.toStdString();
  EXPECT_GE(kMaxFileBytes, qint64(512) << 20);
}

}  // namespace

// ---------------------------------------------------------------------------
// Temporary files that saves left behind

namespace {

// A save of |target| in a child process that is killed by a signal in the
// middle of writing (the file size limit ends it as kill -9 would: nothing
// of the writer's own clean-up runs).
void SaveKilledHalfway(const QString& target, const QByteArray& bytes) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
    rlimit small{8, 8};
    setrlimit(RLIMIT_FSIZE, &small);
    std::signal(SIGXFSZ, SIG_DFL);
    QString error;
    Worked(WriteFileAtomically(target, bytes), &error);
    _exit(0);  // not reached: the write past the limit ends the child
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the save was not cut off";
}

// Sets the file's modification time |seconds| into the past.
void AgeBy(const QString& path, int seconds) {
  struct stat st {};
  ASSERT_EQ(lstat(QFile::encodeName(path).constData(), &st), 0);
  timespec times[2] = {st.st_atim, st.st_mtim};
  times[0].tv_sec -= seconds;
  times[1].tv_sec -= seconds;
  ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

}  // namespace

TEST(CommonFileIO, ASaveRemovesWhatAKilledSaveOfTheSameFileLeft) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString target = dir.filePath(QStringLiteral("曲.zmo"));
  Put(target, "old");
  SaveKilledHalfway(target, QByteArray(4096, 'n'));
  QStringList left = FilesIn(dir.path());
  left.removeAll(QStringLiteral("曲.zmo"));
  ASSERT_EQ(left.size(), 1) << "the killed save left no temporary file";
  const QString stale = dir.filePath(left.first());
  EXPECT_TRUE(left.first().startsWith(QStringLiteral(".曲.zmo.orlenta-")));
  EXPECT_EQ(Slurp(target), QByteArray("old"));

  // Just left: it might be a save still running (in another copy of the
  // program), so it stays.
  QString error;
  ASSERT_TRUE(Worked(WriteFileAtomically(target, "one"), &error)) << error.toStdString();
  EXPECT_TRUE(QFile::exists(stale)) << "a temporary file a minute has not passed over was removed";

  AgeBy(stale, 120);
  ASSERT_TRUE(Worked(WriteFileAtomically(target, "two"), &error)) << error.toStdString();
  EXPECT_FALSE(QFile::exists(stale)) << "the abandoned temporary file stays beside the song";
  EXPECT_EQ(FilesIn(dir.path()), QStringList{QStringLiteral("曲.zmo")});
  EXPECT_EQ(Slurp(target), QByteArray("two"));
}

TEST(CommonFileIO, OnlyPlainlyAbandonedTemporaryFilesOfOurOwnGo) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString target = dir.filePath(QStringLiteral("song.zmo"));
  Put(target, "old");
  const QString outside = dir.filePath(QStringLiteral("outside.txt"));
  Put(outside, "not ours");
  struct Case {
    const char* name;
    const char* kind;  // "file", "link", "foreign", "locked", "linked twice"
    bool goes;
  } cases[] = {
      {".song.zmo.orlenta-0123abcd", "file", true},
      {".song.zmo.orlenta-backup-0123abcd", "file", false},  // a failed save may point the user to it
      {".other.zmo.orlenta-0123abcd", "file", false},        // another file's save
      {".song.zmo.orlenta-0123abc", "file", false},          // not our pattern
      {".song.zmo.orlenta-0123ABCD", "file", false},
      {".song.zmo.orlenta-0123abcdx", "file", false},
      {"song.zmo.orlenta-0123abcd", "file", false},
      {".song.zmo.orlenta-11111111", "link", false},         // neither the link nor its target
      {".song.zmo.orlenta-22222222", "foreign", false},      // another user's
      {".song.zmo.orlenta-33333333", "locked", false},       // a save in progress holds its lock
      {".song.zmo.orlenta-44444444", "linked twice", false},
  };
  std::vector<int> held;
  for (const Case& c : cases) {
    const QString path = dir.filePath(QString::fromLatin1(c.name));
    const QString kind = QString::fromLatin1(c.kind);
    if (kind == QLatin1String("link")) {
      ASSERT_TRUE(QFile::link(outside, path));
    } else {
      Put(path, "half a song");
    }
    // Only root can give a file away; others test the rest.
    if (kind == QLatin1String("foreign") && geteuid() == 0) {
      ASSERT_EQ(lchown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    }
    if (kind == QLatin1String("linked twice")) {
      ASSERT_EQ(link(QFile::encodeName(path).constData(), QFile::encodeName(dir.filePath(QStringLiteral("hard"))).constData()), 0);
    }
    if (kind == QLatin1String("locked")) {
      const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
      held.push_back(fd);
    }
    AgeBy(path, 3600);
  }
  AgeBy(outside, 3600);
  QString error;
  ASSERT_TRUE(Worked(WriteFileAtomically(target, "new"), &error)) << error.toStdString();
  for (const Case& c : cases) {
    struct stat st {};
    const bool exists = lstat(QFile::encodeName(dir.filePath(QString::fromLatin1(c.name))).constData(), &st) == 0;
    if (QLatin1String(c.kind) == QLatin1String("foreign") && geteuid() != 0) continue;
    EXPECT_EQ(exists, !c.goes) << c.name << " (" << c.kind << ")";
  }
  EXPECT_EQ(Slurp(outside), QByteArray("not ours"));
  for (int fd : held) close(fd);
}

TEST(CommonFileIO, PrivateFilesAndFoldersAreTheUsersAlone) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TScopedUmask mask(022);
  // New: the user's alone; a document keeps the umask's rule.
  const QString folder = dir.filePath(QStringLiteral("a/b"));
  ASSERT_TRUE(MakePrivateFolder(folder));
  EXPECT_EQ(StatOf(dir.filePath(QStringLiteral("a"))).st_mode & 07777, 0700u);
  EXPECT_EQ(StatOf(folder).st_mode & 07777, 0700u);
  QString error;
  ASSERT_TRUE(Worked(WriteFileAtomically(folder + QStringLiteral("/kept.rcv"), "text", TNewFileAccess::OwnerOnly), &error));
  EXPECT_EQ(StatOf(folder + QStringLiteral("/kept.rcv")).st_mode & 07777, 0600u);
  ASSERT_TRUE(Worked(WriteFileAtomically(folder + QStringLiteral("/song.zmo"), "song"), &error));
  EXPECT_EQ(StatOf(folder + QStringLiteral("/song.zmo")).st_mode & 07777, 0644u);
  // An existing private file loses what others could do; a document keeps its mode.
  const QString shared = folder + QStringLiteral("/shared.rcv");
  Put(shared, "x");
  chmod(QFile::encodeName(shared).constData(), 0664);
  ASSERT_TRUE(Worked(WriteFileAtomically(shared, "y", TNewFileAccess::OwnerOnly), &error));
  EXPECT_EQ(StatOf(shared).st_mode & 07777, 0600u);
  chmod(QFile::encodeName(folder + QStringLiteral("/song.zmo")).constData(), 0664);
  ASSERT_TRUE(Worked(WriteFileAtomically(folder + QStringLiteral("/song.zmo"), "song 2"), &error));
  EXPECT_EQ(StatOf(folder + QStringLiteral("/song.zmo")).st_mode & 07777, 0664u);
  // An existing folder keeps its mode unless asked to tighten it.
  const QString open = dir.filePath(QStringLiteral("open"));
  ASSERT_EQ(mkdir(QFile::encodeName(open).constData(), 0755), 0);
  ASSERT_TRUE(MakePrivateFolder(open));
  EXPECT_EQ(StatOf(open).st_mode & 07777, 0755u);
  ASSERT_TRUE(MakePrivateFolder(open, true));
  EXPECT_EQ(StatOf(open).st_mode & 07777, 0700u);
  // A file where the folder should be.
  Put(dir.filePath(QStringLiteral("plain")), "x");
  EXPECT_FALSE(MakePrivateFolder(dir.filePath(QStringLiteral("plain/sub"))));
  // A new settings file made private before it is written; an existing one is left.
  const QString settings = folder + QStringLiteral("/Orlenta.env");
  ASSERT_TRUE(CreatePrivateFileIfMissing(settings));
  EXPECT_EQ(StatOf(settings).st_mode & 07777, 0600u);
  ASSERT_TRUE(Worked(WriteFileAtomically(settings, "[Personal]\r\n"), &error));
  EXPECT_EQ(StatOf(settings).st_mode & 07777, 0600u);
  ASSERT_TRUE(CreatePrivateFileIfMissing(settings));
  EXPECT_EQ(Slurp(settings), QByteArray("[Personal]\r\n"));
}
