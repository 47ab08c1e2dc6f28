// vadrun --doc: scripts over document files, with and without --write.

#include "ScopedEnv.h"
#include "common/Codec.h"
#include "scripthost/DocRun.h"
#include "common/FileIO.h"
#include "TinyFilesystem.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sstream>
#include <sys/wait.h>

namespace {

struct DocRunFixture : ::testing::Test {
  QTemporaryDir dir;
  std::istringstream in;
  std::ostringstream out, err;
  std::optional<ScopedEnv> home;

  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // The run reads the user's settings from here; none exist.
    home.emplace("ORLENTA_HOME", dir.path().toUtf8());
  }

  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  QString WriteScript(const QString& body) {
    return Write(QStringLiteral("s.p2s"), Cp932::Encode(QStringLiteral("begin\r\n") + body + QStringLiteral("\r\nend.\r\n")));
  }
  static QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  int Run(const QStringList& args) { return DocRun::Main(args, in, out, err); }
};

const QByteArray kDocument = Cp932::Encode(QStringLiteral("o4drm\r\n曲 sol\r\n"));

TEST_F(DocRunFixture, PrintsTheResultingTextInCodePage932) {
  const QString doc = Write(QStringLiteral("song.zmo"), kDocument);
  const QString script = WriteScript(QStringLiteral(
      "Alert(IntToStr(SelStart) + ':' + IntToStr(SelLength));"
      "insertText('[', ']');"
      "SelStart := 0; SelLength := 10000; SelText := ExchangeNoteType(SelText, Italy, America);"
      "MessageBox('済', '', 0);"));
  EXPECT_EQ(Run({QStringLiteral("--doc"), doc, script}), 0) << err.str();
  EXPECT_EQ(out.str(), "0:0\n\xE6\xB8\x88\n" + Cp932::Encode(QStringLiteral("[]o4cde\r\n曲 goa\r\n")).toStdString());
  EXPECT_EQ(Read(doc), kDocument) << "without --write the file stays as it was";
  EXPECT_EQ(err.str(), "");
}

TEST_F(DocRunFixture, WriteReplacesTheFileAndEditingFileNamesIt) {
  const QString doc = Write(QStringLiteral("song.zmo"), kDocument);
  const QString script = WriteScript(QStringLiteral("insertText(EditingFile, Crlf);"));
  EXPECT_EQ(Run({QStringLiteral("--doc"), doc, QStringLiteral("--write"), script}), 0) << err.str();
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(Read(doc), Cp932::Encode(QDir(dir.path()).absoluteFilePath(QStringLiteral("song.zmo")) +
                                     QStringLiteral("\r\n") + Cp932::FromBytes(kDocument.toStdString())));
}

TEST_F(DocRunFixture, AFailedRunLeavesTheFileAndReportsTheMessage) {
  const QString doc = Write(QStringLiteral("song.zmo"), kDocument);
  const QString script = WriteScript(QStringLiteral("insertText('x', 'y'); Alert(NoteToChar(200));"));
  EXPECT_EQ(Run({QStringLiteral("--doc"), doc, QStringLiteral("--write"), script}), 1);
  EXPECT_EQ(Read(doc), kDocument);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(QString::fromStdString(err.str()),
            QStringLiteral("エラーコード:2(ERR_OUTOFNOTE)\r\nZelmoが演奏できる音域の限界を超えています。\n"));
}

TEST_F(DocRunFixture, UnreadableFilesAndBadArgumentsRunNothing) {
  const QString doc = Write(QStringLiteral("song.zmo"), kDocument);
  const QString script = WriteScript(QStringLiteral("Alert('ran');"));
  EXPECT_EQ(Run({QStringLiteral("--doc"), doc, dir.filePath(QStringLiteral("missing.p2s"))}), 1);
  EXPECT_EQ(Run({QStringLiteral("--doc"), dir.filePath(QStringLiteral("missing.zmo")), script}), 1);
  EXPECT_EQ(Run({QStringLiteral("--doc"), doc, dir.path()}), 1);
  EXPECT_EQ(Run({QStringLiteral("--doc"), doc}), 2);
  EXPECT_EQ(Run({QStringLiteral("--doc"), doc, script, script}), 2);
  EXPECT_EQ(out.str(), "");
  EXPECT_FALSE(err.str().empty());
  EXPECT_TRUE(DocRun::Wanted({QStringLiteral("--doc"), doc}));
  EXPECT_FALSE(DocRun::Wanted({script}));
}

TEST_F(DocRunFixture, NotationComesFromTheSettingsFile) {
  Write(QStringLiteral("Orlenta.env"), "[ZelmoENV]\r\nNoteTypes=2\r\n");
  const QString doc = Write(QStringLiteral("song.zmo"), QByteArray());
  const QString script = WriteScript(QStringLiteral("SelText := NoteToChar(70) + Separator;"));
  EXPECT_EQ(Run({QStringLiteral("--doc"), doc, script}), 0) << err.str();
  EXPECT_EQ(out.str(), "o5b|");
}

// --write on a full disk: the run fails with the reason and the document
// keeps its old content.  The real vadrun on a real tmpfs, and the same code
// in this process with the writer's fault seam.
TEST_F(DocRunFixture, WriteOnAFullDiskFailsAndKeepsTheFile) {
  const QString script = WriteScript(QStringLiteral("insertText('t120 ', '');"));
  {
    const QString doc = Write(QStringLiteral("song.zmo"), kDocument);
    TScopedWriteFaults full({.failAfterBytes = 4});
    EXPECT_EQ(Run({QStringLiteral("--doc"), doc, QStringLiteral("--write"), script}), 1);
    EXPECT_EQ(Read(doc), kDocument);
    EXPECT_TRUE(QString::fromStdString(err.str()).contains(QStringLiteral("ディスクの空き容量が不足しています")))
        << err.str();
  }
  TTinyFilesystem disk(64);
  if (!disk.Mounted()) GTEST_SKIP() << "the real vadrun on a full disk: " << disk.Why().toStdString();
  const QString doc = disk.FilePath(QStringLiteral("song.zmo"));
  {
    QFile file(doc);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kDocument);
  }
  ASSERT_GT(disk.Fill(), 0);
  const QString errors = dir.filePath(QStringLiteral("stderr.txt"));
  const QString command = QStringLiteral("'%1' --doc '%2' --write '%3' </dev/null >/dev/null 2>'%4'")
                              .arg(QStringLiteral(VADRUN_PATH), doc, script, errors);
  const int status = std::system(command.toLocal8Bit().constData());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 0);
  EXPECT_EQ(Read(doc), kDocument);
  EXPECT_TRUE(QString::fromUtf8(Read(errors)).contains(QStringLiteral("ディスクの空き容量が不足しています")))
      << Read(errors).constData();
}

}  // namespace
