// The new document's header and the basic-data file: the header lines in
// their exact form and order, and the basic-data file written into a real
// (tiny) folder — round trip, other sections kept, failures that leave
// the file and the data as they were.

#include "dialogs/SongHeader.h"
#include "editor/IniFile.h"
#include "platform/VersionInfo.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

const QString kRule = QStringLiteral(";+------------------------------+\r\n");

TEST(SongHeader, HeaderLines) {
  TSongData all;
  all.Title = QStringLiteral("春");
  all.Composer = QStringLiteral("作者");
  all.Lylics = QStringLiteral("詞");
  all.Arranger = QStringLiteral("編");
  all.Genre = QStringLiteral("手入力のジャンル");
  all.MailAddress = QStringLiteral("a@example.org");
  all.URL = QStringLiteral("https://example.org/");
  all.UseMakeDate = true;
  all.MakeDate = QDate(2026, 3, 5);
  all.EditerTag = true;

  struct Case {
    const char* name;
    TSongData data;
    QString expected;
  };
  TSongData off;
  off.Title = QStringLiteral("春");
  off.OutPutHeader = false;
  off.Composer = QStringLiteral("作者");  // not written without the header
  TSongData empty;
  TSongData composerOnly;
  composerOnly.Composer = QStringLiteral("X");
  TSongData dateNoEditor;
  dateNoEditor.MakeDate = QDate(2026, 12, 15);
  dateNoEditor.UseMakeDate = true;
  const QString editor = QStringLiteral(";エディタ    ：%1 Version %2\r\n")
                             .arg(VersionInfo::ProductName(), VersionInfo::ProductVersion());
  const Case cases[] = {
      {"header off", off, QStringLiteral("*HEAD\"春\"\r\n")},
      {"all empty", empty, kRule + kRule + QStringLiteral("*HEAD\"\"\r\n")},
      {"one field", composerOnly, kRule + QStringLiteral(";作曲者      ：X\r\n") + kRule + QStringLiteral("*HEAD\"\"\r\n")},
      {"date only", dateNoEditor,
       kRule + QStringLiteral(";作成日      ：2026/12/15\r\n") + kRule + QStringLiteral("*HEAD\"\"\r\n")},
      {"every field, typed genre", all,
       kRule + QStringLiteral(";曲名        ：春\r\n"
                              ";作曲者      ：作者\r\n"
                              ";作詞者      ：詞\r\n"
                              ";編曲者      ：編\r\n"
                              ";ジャンル    ：手入力のジャンル\r\n"
                              ";メール      ：a@example.org\r\n"
                              ";ホームページ：https://example.org/\r\n"
                              ";作成日      ：2026/03/05\r\n") +
           editor + kRule + QStringLiteral("*HEAD\"春\"\r\n")},
  };
  for (const Case& c : cases) EXPECT_EQ(SongHeader::NewDocumentText(c.data), c.expected) << c.name;
  EXPECT_FALSE(VersionInfo::ProductVersion().isEmpty());
}

class BasicDataTest : public ::testing::Test {
 protected:
  QString Path(const char* name) { return dir.filePath(QString::fromLatin1(name)); }
  QTemporaryDir dir;
};

TEST_F(BasicDataTest, RoundTripKeepsOtherSectionsAndKeys) {
  const QString path = Path("song.zbd");
  WriteAll(path, "[mine]\r\nkeep=1\r\n\r\n[zbdbasicdata]\r\nExtra=stays\r\nComposer=old\r\n");
  TSongData data;
  data.Title = QStringLiteral("not stored");
  data.Composer = QStringLiteral("a=b");         // "=" inside a value
  data.Lylics = QStringLiteral("line1\r\nline2");  // a line break inside a value
  data.Arranger = QStringLiteral("編曲");
  data.Genre = QStringLiteral("民謡");
  data.MailAddress = QStringLiteral("m@example.org");
  data.URL = QStringLiteral("https://example.org/?a=1");
  data.UseMakeDate = true;
  data.EditerTag = false;
  QString error;
  ASSERT_TRUE(SongHeader::SaveBasicData(path, data, &error)) << error.toStdString();

  TIniFile ini(path);
  ASSERT_TRUE(ini.Load());
  EXPECT_EQ(ini.ReadString(u"mine", u"keep"), QStringLiteral("1"));
  EXPECT_EQ(ini.ReadString(u"zbdbasicdata", u"Extra"), QStringLiteral("stays"));
  EXPECT_EQ(ini.ReadString(u"zbdbasicdata", u"UseMakeDate"), QStringLiteral("1"));
  EXPECT_EQ(ini.ReadString(u"zbdbasicdata", u"EditerTag"), QStringLiteral("0"));
  EXPECT_FALSE(ini.ValueExists(u"zbdbasicdata", u"Title"));

  TSongData back;
  back.Title = QStringLiteral("kept");
  ASSERT_TRUE(SongHeader::LoadBasicData(path, &back, &error));
  EXPECT_EQ(back.Title, QStringLiteral("kept"));
  EXPECT_EQ(back.Composer, data.Composer);
  EXPECT_EQ(back.Lylics, data.Lylics);
  EXPECT_EQ(back.Arranger, data.Arranger);
  EXPECT_EQ(back.Genre, data.Genre);
  EXPECT_EQ(back.MailAddress, data.MailAddress);
  EXPECT_EQ(back.URL, data.URL);
  EXPECT_TRUE(back.UseMakeDate);
  EXPECT_FALSE(back.EditerTag);
}

TEST_F(BasicDataTest, MissingKeysClearAndNonZeroNumbersTick) {
  const QString path = Path("partial.zbd");
  WriteAll(path, "[zbdbasicdata]\r\nUseMakeDate=7\r\n");
  TSongData data;
  data.Composer = QStringLiteral("before");
  data.EditerTag = true;
  ASSERT_TRUE(SongHeader::LoadBasicData(path, &data, nullptr));
  EXPECT_TRUE(data.Composer.isEmpty());
  EXPECT_TRUE(data.UseMakeDate);
  EXPECT_FALSE(data.EditerTag);
}

TEST_F(BasicDataTest, FailuresSaySoAndChangeNothing) {
  TSongData data;
  data.Composer = QStringLiteral("as it was");
  QString error;
  // Reading: a missing file, a folder.
  EXPECT_FALSE(SongHeader::LoadBasicData(Path("none.zbd"), &data, &error));
  EXPECT_FALSE(error.isEmpty());
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.zbd")));
  error.clear();
  EXPECT_FALSE(SongHeader::LoadBasicData(Path("folder.zbd"), &data, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(data.Composer, QStringLiteral("as it was"));
  // Writing into a folder that does not exist.
  error.clear();
  EXPECT_FALSE(SongHeader::SaveBasicData(Path("no/such/dir.zbd"), data, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(QFile::exists(Path("no/such/dir.zbd")));
}

}  // namespace
