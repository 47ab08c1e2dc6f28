// File names that are not UTF-8 (a song named in Shift-JIS on an old disk):
// their bytes survive the trip through text, and the program's own file
// access reaches them where Qt's file classes cannot.

#include "common/FileIO.h"
#include "common/PathBytes.h"
#include "Worked.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The names in |folder| as bytes (QDir leaves out those it cannot decode).
QList<QByteArray> NamesIn(const QByteArray& folder) {
  QList<QByteArray> names;
  if (DIR* dir = ::opendir(folder.constData())) {
    while (const dirent* entry = ::readdir(dir))
      if (QByteArrayView(entry->d_name) != "." && QByteArrayView(entry->d_name) != "..") names << entry->d_name;
    ::closedir(dir);
  }
  return names;
}

TEST(PathBytes, EveryNameComesBackAsTheSameBytes) {
  const QByteArray names[] = {
      "plain.zmo",
      "\xE6\x9B\xB2.zmo",           // 曲.zmo in UTF-8
      "\x8B\xC8.zmo",               // 曲.zmo in Shift-JIS
      "\xFF\xFE",                   // bytes no UTF-8 sequence starts with
      "\xE6\x9B",                   // a UTF-8 sequence cut short
      "\xC0\xAF",                   // an overlong "/"
      "\xED\xA0\x80",               // an encoded surrogate
      "\xF0\x90\x82\x80 \xF4\x90\x80\x80",  // U+10080 (a low half in the escape range), then beyond U+10FFFF
      "a\x80" "b\xE6\x9B\xB2" "c\xA0",
  };
  for (const QByteArray& name : names) {
    const QString text = PathBytes::Decode(name);
    EXPECT_EQ(PathBytes::Encode(text), name) << name.toHex().constData();
    const bool valid = QString::fromUtf8(name).toUtf8() == name;
    EXPECT_EQ(PathBytes::HasRawBytes(text), !valid) << name.toHex().constData();
    // Valid UTF-8 reads exactly as Qt reads it.
    if (valid) {
      EXPECT_EQ(text, QFile::decodeName(name));
    }
  }
  const QChar escapes[] = {QChar(0xDC8B), QChar(0xDCC8)};
  EXPECT_EQ(PathBytes::Decode("\x8B\xC8"), QString(escapes, 2));
}

TEST(PathBytes, ArgumentsAndDroppedUrlsKeepTheBytes) {
  const char* argv[] = {"orlenta", "/tmp/\x8B\xC8.zmo", "\xE6\x9B\xB2.zmo"};
  const QStringList arguments = PathBytes::Arguments(3, argv);
  ASSERT_EQ(arguments.size(), 2);
  EXPECT_EQ(PathBytes::Encode(arguments[0]), QByteArray("/tmp/\x8B\xC8.zmo"));
  EXPECT_EQ(arguments[1], QStringLiteral("曲.zmo"));

  // A file manager sends the name's bytes percent-encoded.
  EXPECT_EQ(PathBytes::Encode(PathBytes::LocalFile(QUrl(QStringLiteral("file:///tmp/a%20%8B%C8.zmo")))),
            QByteArray("/tmp/a \x8B\xC8.zmo"));
  EXPECT_EQ(PathBytes::LocalFile(QUrl(QStringLiteral("file:///tmp/%E6%9B%B2.zmo"))), QStringLiteral("/tmp/曲.zmo"));
  EXPECT_TRUE(PathBytes::LocalFile(QUrl(QStringLiteral("https://example.org/a.zmo"))).isEmpty());
}

TEST(PathBytes, AFileNamedInShiftJisIsReadAndWritten) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QByteArray raw = QFile::encodeName(dir.path()) + "/\x8B\xC8.zmo";
  const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "o4 c", 4), 4);
  ::close(fd);

  const QString path = PathBytes::Decode(raw);
  qint64 size = 0;
  EXPECT_TRUE(IsPlainFile(path, &size));
  EXPECT_EQ(size, 4);
  QByteArray bytes;
  QString error;
  ASSERT_TRUE(Worked(ReadFileBytes(path), &error, &bytes)) << error.toStdString();
  EXPECT_EQ(bytes, QByteArray("o4 c"));
  ASSERT_TRUE(Worked(WriteFileAtomically(path, "o4 d"), &error)) << error.toStdString();
  ASSERT_TRUE(Worked(ReadFileBytes(path), &error, &bytes));
  EXPECT_EQ(bytes, QByteArray("o4 d"));
  // Written under its own name, with nothing beside it.
  EXPECT_EQ(NamesIn(QFile::encodeName(dir.path())), QList<QByteArray>{"\x8B\xC8.zmo"});
  // A folder whose name is not UTF-8 takes new files too.
  const QByteArray folder = QFile::encodeName(dir.path()) + "/\x95\x88";
  ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
  const QString inFolder = PathBytes::Decode(folder + "/new.zmo");
  ASSERT_TRUE(Worked(WriteFileAtomically(inFolder, "new"), &error)) << error.toStdString();
  EXPECT_TRUE(IsPlainFile(inFolder));
  // QTemporaryDir cannot remove what it cannot name.
  ::unlink(PathBytes::Encode(inFolder).constData());
  ::rmdir(folder.constData());
  ::unlink(raw.constData());
}

}  // namespace
