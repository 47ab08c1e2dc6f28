// Colouring files: what is written, what comes back, foreign content kept,
// and the files and values that must not turn the colours into garbage.

#include "TestFiles.h"
#include "Worked.h"
#include "editor/ColoringFile.h"
#include "editor/IniFile.h"
#include "common/FileIO.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Every colour different, so a value landing in the wrong place shows.
TColoringSet DistinctSet(int seed) {
  TColoringSet set;
  for (int i = 0; i < kWorkingColorCount; ++i) set.Colors[size_t(i)] = (seed * 0x010101 + i * 0x030201) & 0xFFFFFF;
  for (int n = 0; n <= kMemberColorCount; ++n) set.Members[size_t(n)] = (seed * 0x020304 + n * 0x0A0B0C) & 0xFFFFFF;
  return set;
}

class ColoringFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    path = dir.filePath(QStringLiteral("mine.zcl"));
  }
  QTemporaryDir dir;
  QString path;
};

TEST_F(ColoringFile, ValuesAreDollarZeroZeroAndUpperCaseHex) {
  EXPECT_EQ(TColoringFile::FormatColor(0x800000), QStringLiteral("$00800000"));  // navy
  EXPECT_EQ(TColoringFile::FormatColor(0), QStringLiteral("$00000000"));
  EXPECT_EQ(TColoringFile::FormatColor(0xabcdef), QStringLiteral("$00ABCDEF"));
  EXPECT_EQ(TColoringFile::FormatColor(kWindowTextColor), QStringLiteral("$0080000008"));
}

TEST_F(ColoringFile, RoundTripRestoresEverythingButTheTwoColoursNotStored) {
  TColoringSet saved = DistinctSet(1);
  saved.Colors[3] = kWindowColor;  // a system colour comes back too
  QString error;
  ASSERT_TRUE(Worked(TColoringFile::Save(path, saved), &error)) << error.toStdString();

  const QByteArray bytes = ReadAll(path);
  EXPECT_TRUE(bytes.startsWith("[Coloring]\r\n0=$00")) << bytes.toStdString();
  EXPECT_TRUE(bytes.contains("\r\n3=$0080000005\r\n"));
  EXPECT_TRUE(bytes.contains("\r\nMC17="));
  EXPECT_FALSE(bytes.contains("\r\n15=")) << "コード記号'' is not part of the file";
  EXPECT_FALSE(bytes.contains("\r\n16="));

  TColoringSet loaded = DistinctSet(7);
  const TColoringSet before = loaded;
  ASSERT_TRUE(Worked(TColoringFile::Load(path, loaded), &error)) << error.toStdString();
  for (int i = 0; i < TColoringFile::kStoredColors; ++i) EXPECT_EQ(loaded.Colors[size_t(i)], saved.Colors[size_t(i)]) << i;
  EXPECT_EQ(loaded.Colors[15], before.Colors[15]);
  EXPECT_EQ(loaded.Colors[16], before.Colors[16]);
  for (int n = 1; n <= kMemberColorCount; ++n) EXPECT_EQ(loaded.Members[size_t(n)], saved.Members[size_t(n)]) << n;
}

TEST_F(ColoringFile, ReadsDecimalAndDollarHexAndAMissingKeyIsBlack) {
  WriteAll(path,
           "[coloring]\r\n0=255\r\n1=$FF00\r\n2=$00FF0000\r\n3=$0080000008\r\n"
           "MC1=16\r\nMC16=$10\r\n");  // no MC17, nothing for 4 … 14
  TColoringSet set = DistinctSet(3);
  QString error;
  ASSERT_TRUE(Worked(TColoringFile::Load(path, set), &error)) << error.toStdString();
  EXPECT_EQ(set.Colors[0], 0xFF);
  EXPECT_EQ(set.Colors[1], 0xFF00);
  EXPECT_EQ(set.Colors[2], 0xFF0000);
  EXPECT_EQ(set.Colors[3], kWindowTextColor);
  for (int i = 4; i < 15; ++i) EXPECT_EQ(set.Colors[size_t(i)], 0) << i;
  EXPECT_EQ(set.Members[1], 16);
  EXPECT_EQ(set.Members[16], 16);
  EXPECT_EQ(set.Members[17], 0) << "the blank's colour is black when MC17 is missing";
}

TEST_F(ColoringFile, ABadValueStopsLoadingAndKeepsWhatWasReadBefore) {
  for (const char* bad : {"$GG", "-1", "navy", "", "$1000000", "99999999999", "$80000020"}) {
    WriteAll(path, QByteArray("[Coloring]\r\n0=1\r\n1=2\r\n2=") + bad + "\r\n3=4\r\nMC1=5\r\n");
    TColoringSet set = DistinctSet(5);
    const TColoringSet before = set;
    QString error;
    EXPECT_FALSE(Worked(TColoringFile::Load(path, set), &error)) << bad;
    EXPECT_TRUE(error.contains(QStringLiteral("色の値ではありません"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("2="))) << error.toStdString();
    EXPECT_EQ(set.Colors[0], 1) << bad;
    EXPECT_EQ(set.Colors[1], 2) << bad;
    EXPECT_EQ(set.Colors[2], before.Colors[2]) << bad;
    EXPECT_EQ(set.Colors[3], before.Colors[3]) << bad;
    EXPECT_EQ(set.Members, before.Members) << bad;
  }
}

TEST_F(ColoringFile, AFileThatIsNoColouringFileChangesNothing) {
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  const Case cases[] = {
      {"picture", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
      {"other INI", "[ZelmoENV]\r\nKeymap=1\r\n"},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    WriteAll(path, c.bytes);
    TColoringSet set = DistinctSet(9);
    const TColoringSet before = set;
    QString error;
    EXPECT_FALSE(Worked(TColoringFile::Load(path, set), &error)) << c.name;
    EXPECT_TRUE(error.contains(QStringLiteral("色分けファイルではありません"))) << c.name << error.toStdString();
    EXPECT_EQ(set.Colors, before.Colors) << c.name;
    EXPECT_EQ(set.Members, before.Members) << c.name;
  }
  TColoringSet set = DistinctSet(9);
  QString error;
  EXPECT_FALSE(Worked(TColoringFile::Load(dir.filePath(QStringLiteral("gone.zcl")), set), &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(Worked(TColoringFile::Load(dir.path(), set), &error)) << "a folder";
  EXPECT_EQ(set.Colors, DistinctSet(9).Colors);
}

TEST_F(ColoringFile, SavingKeepsForeignContent) {
  WriteAll(path,
           "[Notes]\r\nAuthor=\x8e\x52\x93\x63\r\n\r\n"  // 山田 in code page 932
          
           "[Coloring]\r\nComment=dark theme\r\n0=$00FFFFFF\r\n");
  QString error;
  ASSERT_TRUE(Worked(TColoringFile::Save(path, DistinctSet(2)), &error)) << error.toStdString();
  TIniFile ini(path);
  ASSERT_TRUE(ini.Load());
  EXPECT_EQ(ini.ReadString(u"Notes", u"Author"), QStringLiteral("山田"));
  EXPECT_EQ(ini.ReadString(u"Coloring", u"Comment"), QStringLiteral("dark theme"));
  EXPECT_EQ(ini.ReadString(u"Coloring", u"0"), TColoringFile::FormatColor(DistinctSet(2).Colors[0]));
}

TEST_F(ColoringFile, AFileThatCannotBeWrittenIsReportedAndKept) {
  WriteAll(path, "[Coloring]\r\n0=$00123456\r\n");
  QString error;
  {
    TWriteFaults full;
    full.failAfterBytes = 10;  // the disk fills up half way
    TScopedWriteFaults faults(full);
    EXPECT_FALSE(Worked(TColoringFile::Save(path, DistinctSet(4)), &error));
  }
  EXPECT_TRUE(error.contains(QStringLiteral("保存できませんでした"))) << error.toStdString();
  EXPECT_EQ(ReadAll(path), QByteArray("[Coloring]\r\n0=$00123456\r\n"));
  // A folder that does not exist.
  EXPECT_FALSE(Worked(TColoringFile::Save(dir.filePath(QStringLiteral("no/such/x.zcl")), DistinctSet(4)), &error));
  EXPECT_FALSE(error.isEmpty());
  // A picture: read as text and written back it would be lost.
  const QByteArray picture("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  WriteAll(path, picture);
  EXPECT_FALSE(Worked(TColoringFile::Save(path, DistinctSet(4)), &error));
  EXPECT_TRUE(error.contains(QStringLiteral("テキストとして読めません"))) << error.toStdString();
  EXPECT_EQ(ReadAll(path), picture);
}

}  // namespace
