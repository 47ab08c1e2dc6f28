// Where the Zelmo programs are found: our own store first, else the Wine
// prefix's registry with its Windows paths; a path counts only while its
// file exists, and a missing file is never registered.
#include "ZelmoStore.h"
#include "platform/WinePrefix.h"
#include "zelmo/Zelmo.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

namespace {

class ZelmoPaths : public ::testing::Test {
 protected:
  QString Program(const char* name) {
    const QString path = programs.filePath(QString::fromUtf8(name));
    QDir().mkpath(QFileInfo(path).absolutePath());
    WriteAll(path, "#!/bin/sh\n");
    return path;
  }
  TScopedZelmoStore store;
  QTemporaryDir programs;
  TZelmo zelmo;
};

TEST_F(ZelmoPaths, SetThenGetEachPathIncludingBlanksAndJapanese) {
  const QString player = Program("Zelmo プレイヤー/Zelmo.exe");
  const QString transko = Program("変換 ツール/TRANSKO.EXE");
  const QString manual = Program("マニュアル/Zelmo manual.html");
  EXPECT_TRUE(zelmo.SetZelmoPath(player));
  EXPECT_TRUE(zelmo.SetTranskoPath(transko));
  EXPECT_TRUE(zelmo.SetManualPath(manual));
  EXPECT_EQ(zelmo.GetZelmoPath(), player);
  EXPECT_EQ(zelmo.GetTranskoPath(), transko);
  EXPECT_EQ(zelmo.GetManualPath(), manual);
  // Under the value names the Zelmo programs share.
  QSettings file(store.StoreFile(), QSettings::IniFormat);
  EXPECT_EQ(file.value(QStringLiteral("Zelmo.exe")).toString(), player);
  EXPECT_EQ(file.value(QStringLiteral("TRANSKO.EXE")).toString(), transko);
  EXPECT_EQ(file.value(QStringLiteral("Zelmo.Offline")).toString(), manual);
}

TEST_F(ZelmoPaths, MissingFileIsNeitherWrittenNorReturned) {
  const QString player = Program("Zelmo.exe");
  ASSERT_TRUE(zelmo.SetZelmoPath(player));
  // Setting a file that does not exist writes nothing: the old path stays.
  EXPECT_FALSE(zelmo.SetZelmoPath(programs.filePath(QStringLiteral("gone.exe"))));
  EXPECT_FALSE(zelmo.SetZelmoPath(QString()));
  EXPECT_FALSE(zelmo.SetTranskoPath(programs.path()));  // a folder is no program
  EXPECT_EQ(zelmo.GetZelmoPath(), player);
  EXPECT_TRUE(zelmo.GetTranskoPath().isEmpty());
  EXPECT_FALSE(QFileInfo(store.StoreFile()).exists() &&
               QSettings(store.StoreFile(), QSettings::IniFormat).contains(QStringLiteral("TRANSKO.EXE")));
  // A registered program that was removed reads as none.
  QFile::remove(player);
  EXPECT_TRUE(zelmo.GetZelmoPath().isEmpty());
  EXPECT_EQ(TZelmo::StoredPath(TZelmo::kZelmoValue), player);
}

TEST_F(ZelmoPaths, WineRegistryIsReadWhenOurStoreHasNoValue) {
  const QString player = store.CFile(QStringLiteral("Program Files/Zelmo/Zelmo.exe"));
  const QString transko = store.CFile(QStringLiteral("Program Files/Zelmo/変換/Transko.exe"));
  // As Wine writes it: escaped backslashes, \x escapes for other
  // characters, key and value names in any case, an expandable string.
  store.WriteUserReg(
      "WINE REGISTRY Version 2\n;; All keys relative to \\\\User\\\\S-1-5-21-0\n\n#arch=win32\n\n"
      "[Software\\\\Other] 1700000000\n\"Zelmo.exe\"=\"C:\\\\wrong.exe\"\n\n"
      "[Software\\\\Common\\\\Path] 1700000001\n#time=1d9f\n"
      "\"zelmo.exe\"=\"C:\\\\PROGRAM FILES\\\\Zelmo\\\\Zelmo.exe\"\n"
      "\"Transko.exe\"=str(2):\"c:\\\\Program Files\\\\Zelmo\\\\\\x5909\\x63db\\\\Transko.exe\"\n");
  EXPECT_EQ(zelmo.GetZelmoPath(), QFileInfo(player).canonicalFilePath());
  EXPECT_EQ(zelmo.GetTranskoPath(), QFileInfo(transko).canonicalFilePath());
  EXPECT_TRUE(zelmo.GetManualPath().isEmpty());
  // Our own store wins once it has a value.
  const QString own = Program("own/Zelmo.exe");
  ASSERT_TRUE(zelmo.SetZelmoPath(own));
  EXPECT_EQ(zelmo.GetZelmoPath(), own);
}

TEST_F(ZelmoPaths, BadWineRegistriesGiveNoPathAndNoCrash) {
  const struct {
    const char* what;
    QByteArray text;
  } cases[] = {
      {"no key", "WINE REGISTRY Version 2\n[Software\\\\Common] 1\n\"Zelmo.exe\"=\"C:\\\\a.exe\"\n"},
      {"unterminated value", "[Software\\\\Common\\\\Path] 1\n\"Zelmo.exe\"=\"C:\\\\Program"},
      {"not a string", "[Software\\\\Common\\\\Path] 1\n\"Zelmo.exe\"=dword:00000001\n"},
      {"drive without link", "[Software\\\\Common\\\\Path] 1\n\"Zelmo.exe\"=\"Q:\\\\Zelmo.exe\"\n"},
      {"binary junk", QByteArray("\xff\xfe[\0\0\"\\", 8)},
  };
  for (const auto& c : cases) {
    store.WriteUserReg(c.text);
    EXPECT_TRUE(zelmo.GetZelmoPath().isEmpty()) << c.what;
  }
  // A registry that cannot be read at all (here: a folder).
  QFile::remove(store.prefix.filePath(QStringLiteral("user.reg")));
  QDir(store.prefix.path()).mkdir(QStringLiteral("user.reg"));
  QString error;
  EXPECT_TRUE(TWinePrefix().ReadUserValue(QStringLiteral("Software\\Common\\Path"), QStringLiteral("Zelmo.exe"), &error)
                  .isEmpty());
  EXPECT_FALSE(error.isEmpty());
  EXPECT_TRUE(zelmo.GetZelmoPath().isEmpty());
}

TEST_F(ZelmoPaths, WindowsPathNeverClimbsAboveItsDrive) {
  const QString player = store.CFile(QStringLiteral("Zelmo/Zelmo.exe"));
  // A program beside drive C:'s folder, which no Windows path can name.
  QDir(store.prefix.path()).mkpath(QStringLiteral("Zelmo"));
  WriteAll(store.prefix.filePath(QStringLiteral("Zelmo/Zelmo.exe")), "#!/bin/sh\n");
  const struct {
    const char* what;
    const char* value;
  } cases[] = {
      {"above the root", "C:\\\\..\\\\Zelmo\\\\Zelmo.exe"},
      {"far above the root", "C:\\\\Zelmo\\\\..\\\\..\\\\..\\\\.\\\\Zelmo\\\\Zelmo.exe"},
      {"forward slashes", "C:/../Zelmo/./Zelmo.exe"},
  };
  for (const auto& c : cases) {
    store.WriteUserReg(QByteArray("[Software\\\\Common\\\\Path] 1\n\"Zelmo.exe\"=\"") + c.value + "\"\n");
    EXPECT_EQ(QFileInfo(zelmo.GetZelmoPath()).canonicalFilePath(), QFileInfo(player).canonicalFilePath()) << c.what;
  }
  // A name holding a lone surrogate (a registry's "\xD800") is one name
  // among the others, not the whole rest of the path.
  const QString driveC = QDir(store.prefix.filePath(QStringLiteral("drive_c"))).canonicalPath();
  const QString odd = QStringLiteral("b") + QChar(0xD800);
  EXPECT_EQ(TWinePrefix().ToLinuxPath(QStringLiteral("C:\\Zelmo\\") + odd + QStringLiteral("\\..\\Zelmo.exe")),
            driveC + QStringLiteral("/Zelmo/Zelmo.exe"));
  EXPECT_EQ(TWinePrefix().ToLinuxPath(QStringLiteral("C:\\zelmo\\") + odd), driveC + QStringLiteral("/Zelmo/") + odd);
}

TEST(WinePrefix, PathsBetweenWindowsAndLinux) {
  EXPECT_EQ(TWinePrefix::ToWindowsPath(QStringLiteral("/tmp/a b/曲.zmo")), QStringLiteral("Z:\\tmp\\a b\\曲.zmo"));
  EXPECT_TRUE(TWinePrefix::IsWindowsPath(QStringLiteral("C:\\a")));
  EXPECT_TRUE(TWinePrefix::IsWindowsPath(QStringLiteral("z:/a")));
  EXPECT_FALSE(TWinePrefix::IsWindowsPath(QStringLiteral("/usr/bin/zelmo")));
  EXPECT_FALSE(TWinePrefix::IsWindowsPath(QStringLiteral("C:")));
  TScopedZelmoStore store;
  // The Z: drive is the root: a path round-trips.
  EXPECT_EQ(TWinePrefix().ToLinuxPath(QStringLiteral("Z:\\tmp")), QStringLiteral("/tmp"));
  // A Linux path is left as it is.
  EXPECT_EQ(TWinePrefix().ToLinuxPath(QStringLiteral("/opt/z")), QStringLiteral("/opt/z"));
  EXPECT_EQ(TWinePrefix::UnescapeRegString(u"\"a\\\\b\\\"c\\x3042\\x41d\""), QStringLiteral("a\\b\"cあ\u041d"));
}

}  // namespace
