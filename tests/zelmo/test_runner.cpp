// Running the Zelmo programs: the command lines the fakes record (quoting,
// options, Windows paths under wine), temporary files, the two conversions
// with their failures, and the player's title.
#include "ProcessFamily.h"
#include "ZelmoFakes.h"
#include "common/Codec.h"
#include "platform/DirInfo.h"
#include "platform/Launcher.h"
#include "zelmo/BusyRun.h"
#include "zelmo/Zelmo.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include <sys/stat.h>

namespace {

class ZelmoRunner : public ::testing::Test {
 protected:
  // Without a display the fake player ends at once.
  ScopedEnv noDisplay{"DISPLAY"};
  TZelmoFakes fakes;
  TZelmo zelmo;
};

TEST_F(ZelmoRunner, PlayFileHandsPathAndOptionsAsSeparateArguments) {
  fakes.RegisterPlayer(QStringLiteral("zelmo"));
  const QString song = fakes.tmp.filePath(QStringLiteral("曲 の フォルダ/my \"song\".zmo"));
  EXPECT_TRUE(Launcher::Started(zelmo.PlayFile(song, QStringLiteral("*x *p  *e *a"))));
  const QStringList line = fakes.WaitFor(QStringLiteral("zelmo")).first();
  EXPECT_EQ(line.mid(2), (QStringList{QStringLiteral("zelmo"), song, QStringLiteral("*x"), QStringLiteral("*p"),
                                      QStringLiteral("*e"), QStringLiteral("*a")}));
}

TEST_F(ZelmoRunner, WindowsProgramsRunThroughWineWithZDrivePaths) {
  fakes.InstallWine();
  const QString player = fakes.RegisterPlayer(QStringLiteral("Zelmo.EXE"));
  const QString song = fakes.tmp.filePath(QStringLiteral("a b/曲.zmo"));
  EXPECT_TRUE(Launcher::Started(zelmo.PlayFile(song, QStringLiteral("*i"))));
  const QStringList line = fakes.WaitFor(QStringLiteral("zelmo+wine")).first();
  QString windows = QStringLiteral("Z:") + song;
  windows.replace(u'/', u'\\');
  EXPECT_EQ(line.mid(2), (QStringList{QStringLiteral("Zelmo.EXE"), windows, QStringLiteral("*i")}));
  EXPECT_EQ(Launcher::Build(player, {song}).arguments.first(), player);
}

// A machine with wine installed runs the tests as one without: the wine a
// Windows program starts through is the one ORLENTA_WINE names (empty: none),
// and only without that variable the first "wine" on PATH.
TEST_F(ZelmoRunner, TheMachinesWineIsNotUsedWhenOrlentaWineSaysWhich) {
  fakes.InstallSystemWine();
  const QString player = fakes.RegisterPlayer(QStringLiteral("Zelmo.EXE"));
  const QString song = fakes.tmp.filePath(QStringLiteral("曲.zmo"));
  EXPECT_TRUE(Launcher::Started(zelmo.PlayFile(song, QStringLiteral("*i"))));
  EXPECT_EQ(fakes.WaitFor(QStringLiteral("zelmo")).first().mid(2),
            (QStringList{QStringLiteral("Zelmo.EXE"), song, QStringLiteral("*i")}));
  EXPECT_EQ(Launcher::Build(player, {song}).program, player);
  {
    ScopedEnv unset("ORLENTA_WINE");
    const Launcher::TCommand command = Launcher::Build(player, {song});
    EXPECT_TRUE(command.program.endsWith(QLatin1String("system-bin/wine"))) << command.program.toStdString();
  }
  fakes.InstallWine();
  EXPECT_TRUE(Launcher::Started(zelmo.PlayFile(song, QStringLiteral("*i"))));
  EXPECT_EQ(fakes.WaitFor(QStringLiteral("zelmo+wine")).first().value(2), QStringLiteral("Zelmo.EXE"));
  EXPECT_FALSE(fakes.SystemWineRan());
}

TEST_F(ZelmoRunner, MissingPlayerFailsToLaunch) {
  EXPECT_FALSE(Launcher::Started(zelmo.PlayFile(QStringLiteral("/tmp/a.zmo"), QStringLiteral("*x"))));
  // Registered, then removed.
  QFile::remove(fakes.RegisterPlayer());
  EXPECT_FALSE(Launcher::Started(zelmo.PlayText(QStringLiteral("cde"), QStringLiteral("*x"))));
}

TEST_F(ZelmoRunner, PlayTextWritesAPrivateTemporaryZelmoFile) {
  fakes.RegisterPlayer();
  EXPECT_TRUE(Launcher::Started(zelmo.PlayText(QStringLiteral("*HEAD\"曲\"\nc d e"), QStringLiteral("*x *p"))));
  const QString file = fakes.WaitFor(QStringLiteral("zelmo")).first().value(3);
  const QFileInfo info(file);
  EXPECT_EQ(info.absolutePath(), QFileInfo(fakes.tmp.path()).absoluteFilePath());
  EXPECT_TRUE(info.fileName().startsWith(QLatin1String("zmo")));
  EXPECT_EQ(info.suffix(), QStringLiteral("zmo"));
  // Code page 932, CR LF after every line; the file stays for the player.
  EXPECT_EQ(ReadAll(file), Cp932::Encode(u"*HEAD\"曲\"\r\nc d e\r\n"));
  struct stat st {};
  ASSERT_EQ(stat(QFile::encodeName(file).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(ZelmoRunner, TemporaryNamesAreNeverShared) {
  QStringList names;
  for (int i = 0; i < 50; ++i) {
    const QString name = TDirInfo::MakeTempFileName(fakes.tmp.path(), QStringLiteral("zmo"), QStringLiteral("mid"));
    ASSERT_FALSE(name.isEmpty());
    EXPECT_TRUE(QFileInfo(name).isFile());
    EXPECT_FALSE(names.contains(name));
    names << name;
  }
  EXPECT_TRUE(TDirInfo::MakeTempFileName(fakes.tmp.filePath(QStringLiteral("missing")), QStringLiteral("zmo"),
                                         QStringLiteral("zmo"))
                  .isEmpty());
}

TEST_F(ZelmoRunner, TextToMidiThroughThePlayersStarO) {
  fakes.RegisterPlayer();
  // The target's folder is read-only except for the target itself: all the
  // player's output goes to a temporary folder of ours.
  const QString target = fakes.programs.filePath(QStringLiteral("出力 先/song.mid"));
  QDir().mkpath(QFileInfo(target).absolutePath());
  EXPECT_EQ(zelmo.TextToMidi(QStringLiteral("cdefg"), target), TZelmo::TConversion::Done);
  EXPECT_TRUE(ReadAll(target).startsWith("MThd"));
  const QStringList line = fakes.WaitFor(QStringLiteral("zelmo")).first();
  EXPECT_EQ(line.value(4), QStringLiteral("*o"));
  // Nothing is left behind in the temporary folder.
  EXPECT_TRUE(QDir(fakes.tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(ZelmoRunner, PlayerWithoutOutputLeavesTheTargetAlone) {
  ASSERT_TRUE(QFileInfo(QStringLiteral("/bin/true")).isFile());
  TZelmo().SetZelmoPath(QStringLiteral("/bin/true"));
  const QString target = fakes.programs.filePath(QStringLiteral("old.mid"));
  WriteAll(target, "old");
  EXPECT_EQ(zelmo.TextToMidi(QStringLiteral("cdefg"), target), TZelmo::TConversion::NoOutput);
  EXPECT_EQ(ReadAll(target), QByteArray("old"));
}

TEST_F(ZelmoRunner, MidiToTextWithTransko) {
  fakes.RegisterTransko(QStringLiteral("TRANSKO"));
  const QString midi = fakes.programs.filePath(QStringLiteral("入力 曲.mid"));
  WriteAll(midi, QByteArray("MThd\0\0\0\6\0\0\0\1\0\x60", 14));
  QString text;
  EXPECT_EQ(zelmo.MidiToText(midi, &text), TZelmo::TConversion::Done);
  EXPECT_EQ(text, QStringLiteral("*HEAD\"変換された曲\"\nt120 cdefg\n"));
  EXPECT_EQ(fakes.WaitFor(QStringLiteral("transko")).first().value(3), midi);

  // A file that is no MIDI file: the converter writes nothing.
  const QString notMidi = fakes.programs.filePath(QStringLiteral("text.mid"));
  WriteAll(notMidi, "hello");
  text = QStringLiteral("unchanged");
  EXPECT_EQ(zelmo.MidiToText(notMidi, &text), TZelmo::TConversion::NoOutput);
  EXPECT_EQ(text, QStringLiteral("unchanged"));
  {
    ScopedEnv none("FAKE_TRANSKO_MODE", "none");
    EXPECT_EQ(zelmo.MidiToText(midi, &text), TZelmo::TConversion::NoOutput);
  }
  QFile::remove(TZelmo::StoredPath(TZelmo::kTranskoValue));
  EXPECT_EQ(zelmo.MidiToText(midi, &text), TZelmo::TConversion::NotStarted);
}

TEST_F(ZelmoRunner, HangingConverterIsEndedWithAbort) {
  fakes.RegisterTransko();
  ScopedEnv hang("FAKE_TRANSKO_MODE", "hang");
  const QString midi = fakes.programs.filePath(QStringLiteral("a.mid"));
  WriteAll(midi, QByteArray("MThd\0\0\0\6\0\0\0\1\0\x60", 14));
  THangGuard guard(std::chrono::seconds(30), "the aborted conversion");
  bool sawBox = false;
  // The user sees the busy box and presses "中止(&A)".
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->objectName() == QLatin1String(TBusyRun::kBoxName) && top->isVisible()) {
        sawBox = true;
        auto* abort = top->findChild<QPushButton*>(QStringLiteral("AbortButton"));
        EXPECT_EQ(abort->text(), QStringLiteral("中止(&A)"));
        QTest::mouseClick(abort, Qt::LeftButton);
      }
  });
  poll.start(50);
  // The converter sleeps a minute: only the abort ends the wait before
  // the guard's 30 seconds.
  QString text = QStringLiteral("unchanged");
  EXPECT_EQ(zelmo.MidiToText(midi, &text), TZelmo::TConversion::Aborted);
  EXPECT_TRUE(sawBox);
  EXPECT_EQ(text, QStringLiteral("unchanged"));
}

// Plays the user: once |ready|, presses "中止(&A)" in the busy box when it
// shows.  |sawBox| tells whether it did.
std::unique_ptr<QTimer> PressAbortWhen(std::function<bool()> ready, bool& sawBox) {
  auto poll = std::make_unique<QTimer>();
  QObject::connect(poll.get(), &QTimer::timeout, [ready, &sawBox] {
    if (!ready()) return;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->objectName() == QLatin1String(TBusyRun::kBoxName) && top->isVisible()) {
        sawBox = true;
        QTest::mouseClick(top->findChild<QPushButton*>(QStringLiteral("AbortButton")), Qt::LeftButton);
      }
  });
  poll->start(20);
  return poll;
}

TEST_F(ZelmoRunner, AbortEndsWhatTheConverterStartedToo) {
  const QString midi = fakes.programs.filePath(QStringLiteral("a.mid"));
  WriteAll(midi, QByteArray("MThd\0\0\0\6\0\0\0\1\0\x60", 14));
  const struct {
    const char* what;
    bool player;  // the player's "*o" conversion, else Transko's
    TProcessFamily::THelper helper;
  } cases[] = {
      {"Transko, a helper that ends when asked", false, TProcessFamily::THelper::EndsOnTerm},
      {"Transko, a helper that ignores SIGTERM", false, TProcessFamily::THelper::IgnoresTerm},
      {"the player, a helper that ends when asked", true, TProcessFamily::THelper::EndsOnTerm},
      {"the player, a helper that ignores SIGTERM", true, TProcessFamily::THelper::IgnoresTerm},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    TProcessFamily converter(dir.path(), c.helper);
    if (c.player) ASSERT_TRUE(zelmo.SetZelmoPath(converter.Program()));
    else ASSERT_TRUE(zelmo.SetTranskoPath(converter.Program()));
    bool sawBox = false;
    const auto poll = PressAbortWhen([&] { return converter.HelperPid() > 0; }, sawBox);
    THangGuard guard(std::chrono::seconds(60), std::string("the aborted conversion: ") + c.what);
    QString text;
    const TZelmo::TConversion result =
        c.player ? zelmo.TextToMidi(QStringLiteral("cdefg"), fakes.programs.filePath(QStringLiteral("out.mid")))
                 : zelmo.MidiToText(midi, &text);
    EXPECT_EQ(result, TZelmo::TConversion::Aborted);
    EXPECT_TRUE(sawBox);
    // Nothing of the converter's is left once the conversion has returned.
    EXPECT_TRUE(converter.HelperGone()) << "the converter's own program is still running";
    if (c.helper == TProcessFamily::THelper::EndsOnTerm) {
      EXPECT_TRUE(converter.HelperWasAskedToEnd()) << "killed without being asked to end first";
    }
  }
}

TEST_F(ZelmoRunner, PlayersStartedWithoutWaitingRunInASessionOfTheirOwn) {
  // Ending this program (or its terminal's session) must not end them.
  const QString script = fakes.programs.filePath(QStringLiteral("player.sh"));
  const QString sessionFile = fakes.programs.filePath(QStringLiteral("session"));
  WriteAll(script, QStringLiteral("#!/bin/sh\nawk '{print $6}' /proc/$$/stat > \"%1.part\"\nmv \"%1.part\" \"%1\"\n")
                       .arg(sessionFile)
                       .toUtf8());
  QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  ASSERT_TRUE(zelmo.SetZelmoPath(script));
  ASSERT_TRUE(Launcher::Started(zelmo.PlayFile(fakes.programs.filePath(QStringLiteral("a.zmo")), QString())));
  ASSERT_TRUE(WaitUntil([&] { return QFile::exists(sessionFile); }, "the detached player"));
  const qint64 session = ReadAll(sessionFile).trimmed().toLongLong();
  EXPECT_GT(session, 0);
  EXPECT_NE(session, qint64(getsid(0)));
}

TEST(ZelmoTitle, PartsOfThePlayersTitle) {
  const struct {
    const char* title;
    const char* name;
    const char* folder;
    const char* last;
  } cases[] = {
      {"「song.zmo」[/tmp/a b/]演奏中 12:34", "song.zmo", "[/tmp/a b/]", "12:34"},
      {"「zmoAB12.zmo」[Z:\\tmp\\]停止 ×", "zmoAB12.zmo", "[Z:\\tmp\\]", "×"},
      {"<x.zmo>[C:\\曲\\]status", "x.zmo", "[C:\\曲\\]", "tatus"},
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    const QString title = QString::fromUtf8(c.title);
    EXPECT_EQ(TZelmo::TitlePart(title, 0), QString::fromUtf8(c.name)) << c.title;
    EXPECT_EQ(TZelmo::TitlePart(title, 1), QString::fromUtf8(c.folder)) << c.title;
    EXPECT_EQ(TZelmo::TitlePart(title, 2), QString::fromUtf8(c.last)) << c.title;
  }
}

TEST(ZelmoOptions, SplitLikeAWindowsCommandLine) {
  EXPECT_EQ(Launcher::SplitOptions(QStringLiteral(" *x  *p\t*e ")),
            (QStringList{QStringLiteral("*x"), QStringLiteral("*p"), QStringLiteral("*e")}));
  EXPECT_EQ(Launcher::SplitOptions(QStringLiteral("*t\"a b\" C:\\x\\ \"q\\\"q\"")),
            (QStringList{QStringLiteral("*ta b"), QStringLiteral("C:\\x\\"), QStringLiteral("q\"q")}));
  EXPECT_TRUE(Launcher::SplitOptions(QString()).isEmpty());
}

}  // namespace
