// The settings file "Orlenta.env": defaults, reading every value, writing
// them back in order with foreign content kept, and failures.

#include "ScopedEnv.h"
#include "common/AppDir.h"
#include "editor/ColorTables.h"
#include "common/HistoryLists.h"
#include "editor/IniFile.h"
#include "editor/Settings.h"
#include "FreshHistory.h"
#include "Worked.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>

#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray Slurp(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void Put(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    path = dir.filePath(QStringLiteral("Orlenta.env"));
    settings.Histories = &lists;
  }
  QTemporaryDir dir;
  QString path;
  THistoryLists lists;
  TOrlentaSettings settings;
};

void ExpectDefaults(const TOrlentaSettings& s, const THistoryLists& lists) {
  EXPECT_TRUE(s.YourName.isEmpty());
  EXPECT_TRUE(s.MailAddr.isEmpty());
  EXPECT_TRUE(s.HomePage.isEmpty());
  EXPECT_TRUE(s.FileHistory.isEmpty());
  for (int i = 0; i < THistoryLists::Count; ++i) EXPECT_TRUE(lists[i].isEmpty()) << i;
  EXPECT_FALSE(s.Coloring);
  EXPECT_EQ(s.CategoryColors, DefaultCategoryColors());
  EXPECT_EQ(s.MemberColors, DefaultMemberColors());
  EXPECT_EQ(s.CommandStr, QStringLiteral("*x *p *e *a"));
  EXPECT_TRUE(s.CustomPlayer.isEmpty());
  EXPECT_TRUE(s.ZelmoCostom.isEmpty());
  EXPECT_TRUE(s.Players.isEmpty());
  EXPECT_EQ(s.NoteTypes, 0);
  EXPECT_EQ(s.Devicenum, -1);
  EXPECT_EQ(s.Keymap, 0);
  EXPECT_EQ(s.SeparatorChar, QStringLiteral("|"));
  EXPECT_FALSE(s.LineNumbers);
  EXPECT_FALSE(s.BracketMatch);
}

TEST_F(SettingsFile, MissingFileGivesDefaultsAndIsCreatedByTheFirstSave) {
  settings.YourName = QStringLiteral("stale");
  lists[2] << QStringLiteral("stale");
  QString error;
  EXPECT_TRUE(Worked(settings.Load(path), &error));
  ExpectDefaults(settings, lists);

  settings.YourName = QStringLiteral("SomeBody");
  ASSERT_TRUE(Worked(settings.Save(path), &error)) << error.toStdString();
  const QByteArray expected =
      "[Personal]\r\nYourName=SomeBody\r\nMailAddr=\r\nHomePage=\r\n\r\n"
      "[Enumlog]\r\nFileHistory=\r\n0=\r\n1=\r\n2=\r\n3=\r\n4=\r\n5=\r\n6=\r\n\r\n"
      "[Coloring]\r\nColoring=0\r\n0=8388608\r\n1=128\r\n2=255\r\n3=0\r\n4=16711680\r\n5=16711680\r\n"
      "6=16711680\r\n7=16711680\r\n8=16711680\r\n9=16711935\r\n10=16711935\r\n11=16711935\r\n12=255\r\n"
      "13=16711935\r\n14=12632256\r\n"
      "MC1=6291711\r\nMC2=6324479\r\nMC3=4243711\r\nMC4=8454143\r\nMC5=4259776\r\nMC6=4259616\r\n"
      "MC7=49152\r\nMC8=4227136\r\nMC9=10534912\r\nMC10=16769024\r\nMC11=16752640\r\nMC12=16736288\r\n"
      "MC13=16736416\r\nMC14=16736511\r\nMC15=12591359\r\nMC16=4219040\r\nMC17=8421504\r\n\r\n"
      "[ZelmoENV]\r\nCommandStr=*x *p *e *a\r\nCustomPlayer=\r\nZelmoCostom=\r\nPlayers=\r\n"
      "NoteTypes=0\r\nDevicenum=-1\r\nKeymap=0\r\nMidiInput=\r\nSeparatorChar=|\r\n\r\n"
      "[Editor]\r\nFontName=\r\nFontSize=0\r\nTextColor=$0080000008\r\nBackColor=$0080000005\r\n"
      "LineNumbers=0\r\nBracketMatch=0\r\n\r\n";
  EXPECT_EQ(QString::fromLatin1(Slurp(path)), QString::fromLatin1(expected));
}

TEST_F(SettingsFile, EveryValueRoundTrips) {
  settings.YourName = QStringLiteral("山田 太郎");
  settings.MailAddr = QStringLiteral("yamada@example.jp");
  settings.HomePage = QStringLiteral("http://example.jp/~yamada/");
  settings.FileHistory = {QStringLiteral("/home/y/曲 1.zmo"), QStringLiteral("/home/y/b.zmo")};
  for (int i = 0; i < THistoryLists::Count; ++i) lists[i] = {QStringLiteral("h%1").arg(i), QStringLiteral("x y")};
  lists[5] = {QStringLiteral("*TEXT\"歌詞, 一番\""), QString()};
  settings.Coloring = true;
  for (int i = 0; i < kCategoryCount; ++i) settings.CategoryColors[size_t(i)] = 0x010203 * (i + 1);
  for (int n = 1; n <= kMemberColorCount; ++n) settings.MemberColors[size_t(n)] = 0x0A0B0C + n;
  settings.CommandStr = QStringLiteral("*x *p");
  settings.CustomPlayer = QStringLiteral("C:\\Program Files\\Player\\p.exe,file");
  settings.ZelmoCostom = {QStringLiteral("速く|*x *t150"), QStringLiteral("")};
  settings.Players = {QStringLiteral("Player|/opt/my player/play"), QStringLiteral("Other|/usr/bin/other")};
  settings.NoteTypes = 2;
  settings.Devicenum = 3;
  settings.Keymap = 1;
  settings.MidiInput = QStringLiteral("USB Keyboard:USB Keyboard MIDI 1 24:0");
  settings.SeparatorChar = QStringLiteral(" / ");
  settings.EditorFontName = QStringLiteral("IPAゴシック");
  settings.EditorFontSize = 14;
  settings.EditorTextColor = 0x102030;
  settings.EditorBackColor = SystemColor(15);
  settings.LineNumbers = true;
  settings.BracketMatch = true;
  QString error;
  ASSERT_TRUE(Worked(settings.Save(path), &error)) << error.toStdString();

  THistoryLists readLists;
  TOrlentaSettings read;
  read.Histories = &readLists;
  ASSERT_TRUE(Worked(read.Load(path), &error));
  EXPECT_EQ(read.YourName, settings.YourName);
  EXPECT_EQ(read.MailAddr, settings.MailAddr);
  EXPECT_EQ(read.HomePage, settings.HomePage);
  EXPECT_EQ(read.FileHistory, settings.FileHistory);
  for (int i = 0; i < THistoryLists::Count; ++i) EXPECT_EQ(readLists[i], lists[i]) << i;
  EXPECT_EQ(read.Coloring, true);
  EXPECT_EQ(read.CategoryColors, settings.CategoryColors);
  EXPECT_EQ(read.MemberColors, settings.MemberColors);
  EXPECT_EQ(read.CommandStr, settings.CommandStr);
  EXPECT_EQ(read.CustomPlayer, settings.CustomPlayer);
  EXPECT_EQ(read.ZelmoCostom, settings.ZelmoCostom);
  EXPECT_EQ(read.Players, settings.Players);  // the blank in the path is quoted
  EXPECT_EQ(read.NoteTypes, 2);
  EXPECT_EQ(read.Devicenum, 3);
  EXPECT_EQ(read.Keymap, 1);
  EXPECT_EQ(read.MidiInput, settings.MidiInput);
  // Surrounding blanks of a value are not kept by the file format.
  EXPECT_EQ(read.SeparatorChar, QStringLiteral("/"));
  EXPECT_EQ(read.EditorFontName, settings.EditorFontName);
  EXPECT_EQ(read.EditorFontSize, 14);
  EXPECT_EQ(read.EditorTextColor, 0x102030);
  EXPECT_EQ(read.EditorBackColor, SystemColor(15));
  EXPECT_TRUE(read.LineNumbers);
  EXPECT_TRUE(read.BracketMatch);
  EXPECT_TRUE(Slurp(path).contains("Players=\"Player|/opt/my player/play\",Other|/usr/bin/other\r\n"));
}

TEST_F(SettingsFile, UnreadableValuesGiveTheirDefaults) {
  Put(path,
      "garbage before any section\r\n"
      "[coloring]\r\n"
      "Coloring=yes\r\n"
      "0=navy\r\n"
      "1=$FF\r\n"
      "MC1=\r\n"
      "MC2=-\r\n"
      "[ZELMOENV]\r\n"
      "NoteTypes=7\r\n"
      "Devicenum=-5\r\n"
      "Keymap=2\r\n"
      "CommandStr=\r\n"
      "\x01\x02\xff\xfe binary\r\n"
      "[Enumlog]\r\n"
      "9=not a history list\r\n"
      "[Editor]\r\n"
      "FontSize=200\r\n"
      "TextColor=-1\r\n"
      "BackColor=$1000000\r\n");
  QString error;
  ASSERT_TRUE(Worked(settings.Load(path), &error));
  EXPECT_FALSE(settings.Coloring);
  // A size the font box cannot show and numbers that are no colour.
  EXPECT_EQ(settings.EditorFontSize, 0);
  EXPECT_EQ(settings.EditorTextColor, kWindowTextColor);
  EXPECT_EQ(settings.EditorBackColor, kWindowColor);
  EXPECT_EQ(settings.CategoryColors[0], 0x800000);
  EXPECT_EQ(settings.CategoryColors[1], 0xFF);
  EXPECT_EQ(settings.MemberColors[1], 0x6000FF);
  EXPECT_EQ(settings.MemberColors[2], 0x6080FF);
  // Numbers that would index past the notation and key-map tables, or name
  // no device, fall back to their defaults.
  EXPECT_EQ(settings.NoteTypes, 0);
  EXPECT_EQ(settings.Devicenum, -1);
  EXPECT_EQ(settings.Keymap, 0);
  // A present but empty string is a value, not a missing key.
  EXPECT_TRUE(settings.CommandStr.isEmpty());
}

TEST_F(SettingsFile, SetDefaultsResetsEverything) {
  settings.YourName = QStringLiteral("x");
  settings.FileHistory = {QStringLiteral("/a.zmo")};
  settings.CategoryColors[3] = 1;
  settings.MemberColors[17] = 2;
  settings.CommandStr.clear();
  settings.Devicenum = 4;
  settings.SeparatorChar = QStringLiteral("/");
  lists[6] << QStringLiteral("mark");
  settings.SetDefaults();
  EXPECT_EQ(settings.Histories, &lists);
  ExpectDefaults(settings, lists);
}

TEST_F(SettingsFile, ColoringFlag) {
  struct Case {
    const char* value;
    bool on;
  } cases[] = {{"0", false}, {"1", true}, {"-1", true}, {"42", true}, {"$0", false}, {"on", false}};
  for (const Case& c : cases) {
    Put(path, QByteArray("[Coloring]\r\nColoring=") + c.value + "\r\n");
    settings.Load(path);
    EXPECT_EQ(settings.Coloring, c.on) << c.value;
  }
}

TEST_F(SettingsFile, ForeignSectionsAndKeysSurviveASave) {
  Put(path,
      "; written by hand\r\n"
      "[MyScript]\r\n"
      "Counter=12\r\n"
      "\r\n"
      "[personal]\r\n"
      "Nickname=taro\r\n"
      "yourname=old name\r\n"
      "[ZelmoENV]\r\n"
      "Keymap=1\r\n"
      "Extra=keep\r\n");
  QString error;
  ASSERT_TRUE(Worked(settings.Load(path), &error));
  EXPECT_EQ(settings.YourName, QStringLiteral("old name"));
  settings.YourName = QStringLiteral("new name");
  ASSERT_TRUE(Worked(settings.Save(path), &error)) << error.toStdString();

  TIniFile ini(path);
  ASSERT_TRUE(ini.Load());
  EXPECT_EQ(ini.Sections(), (QStringList{QStringLiteral("MyScript"), QStringLiteral("personal"),
                                         QStringLiteral("ZelmoENV"), QStringLiteral("Enumlog"),
                                         QStringLiteral("Coloring"), QStringLiteral("Editor")}));
  EXPECT_EQ(ini.ReadString(u"MyScript", u"Counter"), QStringLiteral("12"));
  EXPECT_EQ(ini.Keys(u"Personal"), (QStringList{QStringLiteral("Nickname"), QStringLiteral("yourname"),
                                                 QStringLiteral("MailAddr"), QStringLiteral("HomePage")}));
  EXPECT_EQ(ini.ReadString(u"Personal", u"YourName"), QStringLiteral("new name"));
  EXPECT_EQ(ini.ReadString(u"ZelmoENV", u"Extra"), QStringLiteral("keep"));
  EXPECT_EQ(ini.Keys(u"ZelmoENV").first(), QStringLiteral("Keymap"));
  EXPECT_FALSE(Slurp(path).contains("written by hand"));
}

TEST_F(SettingsFile, LineBreaksInValuesStayInsideTheirEntry) {
  settings.YourName = QStringLiteral("a\r\n[Personal]\r\nYourName=b");
  lists[0] = {QStringLiteral("x\ny")};
  QString error;
  ASSERT_TRUE(Worked(settings.Save(path), &error));
  THistoryLists readLists;
  TOrlentaSettings read;
  read.Histories = &readLists;
  ASSERT_TRUE(read.Load(path));
  EXPECT_EQ(read.YourName, settings.YourName);
  EXPECT_EQ(readLists[0], lists[0]);
  TIniFile ini(path);
  ASSERT_TRUE(ini.Load());
  EXPECT_EQ(ini.Keys(u"Personal").count(QStringLiteral("YourName")), 1);
}

TEST_F(SettingsFile, FailedSaveLeavesTheFileAndTheValues) {
  // The settings path taken by a folder: nothing can be written there.
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Orlenta.env")));
  settings.YourName = QStringLiteral("kept");
  QString error;
  EXPECT_FALSE(Worked(settings.Save(path), &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(settings.YourName, QStringLiteral("kept"));
  EXPECT_TRUE(QFileInfo(path).isDir());
  // Loading from it gives the defaults and says why.
  EXPECT_FALSE(Worked(settings.Load(path), &error));
  EXPECT_TRUE(error.contains(QStringLiteral("フォルダ"))) << error.toStdString();
  ExpectDefaults(settings, lists);
}

TEST_F(SettingsFile, FirstSaveCreatesTheConfigurationFolder) {
  const QString nested = dir.filePath(QStringLiteral("config/Orlenta/Orlenta.env"));
  QString error;
  ASSERT_TRUE(Worked(settings.Save(nested), &error)) << error.toStdString();
  EXPECT_TRUE(QFileInfo(nested).isFile());
}

TEST(SettingsPath, LivesInAppDir) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  ScopedEnv homeEnv("ORLENTA_HOME", home.path().toLocal8Bit());
  EXPECT_EQ(TOrlentaSettings::DefaultPath(), home.path() + QStringLiteral("/Orlenta.env"));
  EXPECT_EQ(TOrlentaSettings::FileBaseName(), QStringLiteral("Orlenta.env"));
}

TEST(SettingsHistories, ProcessWideListsByDefault) {
  TFreshHistory history;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("Orlenta.env"));
  Put(path, "[Enumlog]\r\n3=\"Composer A\",\"Composer B\"\r\n");
  TOrlentaSettings settings;
  ASSERT_TRUE(settings.Load(path));
  EXPECT_EQ(HistoryLists()[3], (QStringList{QStringLiteral("Composer A"), QStringLiteral("Composer B")}));
}

// Runs |body| in a child process; returns the child.
pid_t Child(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  return pid;
}

int ExitCode(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Two programs write the file at the same moment, over and over: one as the
// editor does at close, one adding keys of its own (as a second instance or
// a script's writer would).  Under the lock each rewrite starts from what
// the other last wrote, so nothing is lost and the file is whole.
TEST_F(SettingsFile, TwoProgramsWritingAtOnceLoseNothing) {
  Put(path, "[Personal]\r\nYourName=start\r\n");
  constexpr int kRounds = 40;
  const pid_t editor = Child([&] {
    THistoryLists childLists;
    TOrlentaSettings mine;
    mine.Histories = &childLists;
    for (int i = 0; i < kRounds; ++i) {
      mine.YourName = QStringLiteral("editor %1").arg(i);
      if (!mine.Save(path)) return 1;
    }
    return 0;
  });
  const pid_t other = Child([&] {
    for (int i = 0; i < kRounds; ++i) {
      const bool written = TIniFile::Update(path, [i](TIniFile& ini) {
                             ini.WriteInteger(u"Other", QStringLiteral("k%1").arg(i), i);
                           }).ok;
      if (!written) return 1;
    }
    return 0;
  });
  EXPECT_EQ(ExitCode(editor), 0);
  EXPECT_EQ(ExitCode(other), 0);
  TIniFile ini(path);
  ASSERT_TRUE(ini.Load());
  EXPECT_EQ(ini.Keys(u"Other").size(), kRounds) << Slurp(path).constData();
  EXPECT_EQ(ini.ReadString(u"Personal", u"YourName"), QStringLiteral("editor %1").arg(kRounds - 1));
  EXPECT_FALSE(QFile::exists(path + QStringLiteral(".lock")));
}

TEST_F(SettingsFile, TheLockOfAProgramThatEndedDoesNotBlock) {
  // A program that ended while holding the lock (a crash) leaves its lock
  // file behind.
  const pid_t crashed = Child([&] {
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(0)) return 1;
    _exit(0);  // no unlocking
  });
  ASSERT_EQ(ExitCode(crashed), 0);
  ASSERT_TRUE(QFile::exists(path + QStringLiteral(".lock")));
  QString error;
  EXPECT_TRUE(Worked(settings.Save(path), &error)) << error.toStdString();

  // A lock that is held makes the write wait, and fail with the file as it
  // was when the lock stays taken.
  Put(path, "[Personal]\r\nYourName=kept\r\n");
  QLockFile held(path + QStringLiteral(".lock"));
  ASSERT_TRUE(held.tryLock(0));
  const pid_t waiting = Child([&] {
    QString childError;
    const bool written = Worked(
        TIniFile::Update(path, [](TIniFile& ini) { ini.WriteString(u"Personal", u"YourName", QStringLiteral("lost")); }, 200),
        &childError);
    return !written && childError.contains(QStringLiteral("書き込み中")) ? 0 : 1;
  });
  EXPECT_EQ(ExitCode(waiting), 0);
  EXPECT_EQ(Slurp(path), QByteArray("[Personal]\r\nYourName=kept\r\n"));
}

// A file that could not be read at start is never written: the values in
// memory are the defaults, not what the file holds.
TEST_F(SettingsFile, AFileUnreadableAtLoadIsNeverOverwritten) {
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Orlenta.env")));
  QString error;
  EXPECT_FALSE(Worked(settings.Load(path), &error));
  EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path))) << error.toStdString();
  EXPECT_TRUE(error.contains(QStringLiteral("フォルダです"))) << error.toStdString();
  EXPECT_FALSE(error.contains(QStringLiteral("指定してください"))) << error.toStdString();
  // The folder goes, a real file comes: still not written over.
  ASSERT_TRUE(QDir(dir.path()).rmdir(QStringLiteral("Orlenta.env")));
  Put(path, "[Personal]\r\nYourName=the real one\r\n");
  EXPECT_FALSE(Worked(settings.Save(path), &error));
  EXPECT_TRUE(error.contains(QStringLiteral("上書きしませんでした"))) << error.toStdString();
  EXPECT_EQ(Slurp(path), QByteArray("[Personal]\r\nYourName=the real one\r\n"));
  // Once it reads, it is the settings file again.
  ASSERT_TRUE(Worked(settings.Load(path), &error));
  settings.MailAddr = QStringLiteral("a@example.jp");
  EXPECT_TRUE(Worked(settings.Save(path), &error)) << error.toStdString();
  EXPECT_TRUE(Slurp(path).contains("MailAddr=a@example.jp"));
}

// Written back in the encoding it was read in; a new file is code page 932.
TEST_F(SettingsFile, TheFileKeepsItsEncoding) {
  Put(path, "\xEF\xBB\xBF[\xE2\x99\xAA]\r\nk=\xE2\x99\xAA\r\n[?]\r\nk=?\r\n");
  ASSERT_TRUE(settings.Load(path));
  settings.YourName = QString::fromUtf8("山田 🎵");
  QString notice;
  ASSERT_TRUE(Worked(settings.Save(path), &notice)) << notice.toStdString();
  EXPECT_TRUE(notice.isEmpty());
  const QByteArray utf8 = Slurp(path);
  EXPECT_TRUE(utf8.startsWith("\xEF\xBB\xBF[\xE2\x99\xAA]\r\nk=\xE2\x99\xAA\r\n\r\n[?]\r\nk=?\r\n\r\n")) << utf8.constData();
  EXPECT_TRUE(utf8.contains("YourName=" + QString::fromUtf8("山田 🎵").toUtf8() + "\r\n"));

  const QString fresh = dir.filePath(QStringLiteral("new.env"));
  const TResult replaced = settings.Save(fresh);
  ASSERT_TRUE(Worked(replaced, &notice)) << notice.toStdString();
  EXPECT_EQ(replaced.kind, TPromptKind::Warning) << "a notice, shown as a warning";
  EXPECT_TRUE(Slurp(fresh).startsWith("[Personal]\r\nYourName=\x8E\x52\x93\x63 ?\r\n"));
  EXPECT_TRUE(notice.contains(QStringLiteral("[Personal] YourName"))) << notice.toStdString();
  notice.clear();
  ASSERT_TRUE(Worked(settings.Save(fresh), &notice));
  EXPECT_TRUE(notice.isEmpty()) << "told once";
}

}  // namespace
