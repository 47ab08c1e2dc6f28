// Unsaved text survives a crash: it is kept a moment after typing stops,
// removed when saved or given up, offered back at the next start after the
// program was killed (kill -9) or ended by the desktop (SIGTERM), and never
// written over the user's own file.
#include "app/Recovery.h"
#include "commands/CommandIds.h"
#include "common/Codec.h"
#include "common/RecoveryStore.h"
#include "MainWindowFixture.h"
#include "editor/widgets/StatusPanels.h"
#include "WaitUntil.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTest>

namespace {

class RecoveryTest : public MainWindowFixture {
 protected:
  QString Folder() { return home.filePath(QStringLiteral("Recovery")); }
  QStringList Kept() { return QDir(Folder()).entryList({QStringLiteral("*.rcv")}, QDir::Files); }
  QByteArray KeptContent() { return ReadAll(QDir(Folder()).filePath(Kept().value(0))); }
  bool WaitFor(const std::function<bool()>& done) { return WaitUntil(done, "the recovery files"); }

  // A text left by an earlier program for |fileName|.
  QString Leftover(const QString& fileName, const QByteArray& bytes) {
    QDir().mkpath(Folder());
    const QString path = QDir(Folder()).filePath(QStringLiteral("earlier.rcv"));
    WriteAll(path, TRecoveryStore::Pack(fileName, bytes));
    return path;
  }

  // The real program, restoring |leftover| and keeping it in its own file.
  void StartChild(QProcess& child, const QString& leftover) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ORLENTA_HOME"), home.path());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../orlenta"),
                {QStringLiteral("--recover"), leftover});
    ASSERT_TRUE(child.waitForStarted(-1));
    ASSERT_TRUE(WaitFor([&] { return !QFile::exists(leftover) && Kept().size() == 1; }))
        << "the program did not take the text over";
  }

  const QByteArray song = "o4 c\r\nd e \x82\xA0";  // "あ" in code page 932
};

// Texts handed over to another Orlenta, recorded instead of started.
class TStartRecorder {
 public:
  TStartRecorder() : saved_(TRecovery::StartProgram()) {
    TRecovery::StartProgram() = [this](const QString& program, const QStringList& arguments) {
      started << (QStringList{program} + arguments);
      return true;
    };
  }
  ~TStartRecorder() { TRecovery::StartProgram() = saved_; }

  QList<QStringList> started;

 private:
  TRecovery::TStartProgram saved_;
};

TEST_F(RecoveryTest, TypedTextIsKeptAfterAPauseAndGoesWhenSavedOrGivenUp) {
  Start();
  form->Recovery()->SetDelay(100);
  QTest::keyClicks(form->Edit->viewport(), QStringLiteral("o4 cde"));
  EXPECT_TRUE(Kept().isEmpty()) << "written on the key press";
  ASSERT_TRUE(WaitFor([&] { return Kept().size() == 1; }));
  EXPECT_EQ(KeptContent(), TRecoveryStore::Pack(QString(), "o4 cde"));

  const QString path = docs.filePath(QStringLiteral("song.zmo"));
  prompt.fileAnswers = {TFileAnswer{true, path, 1}};
  form->MenuItem(CommandId::SaveAs)->trigger();
  ASSERT_FALSE(form->Edit->Modified());
  EXPECT_TRUE(Kept().isEmpty()) << "a saved text is still kept";

  QTest::keyClicks(form->Edit->viewport(), QStringLiteral("f"));
  ASSERT_TRUE(WaitFor([&] { return Kept().size() == 1; }));
  EXPECT_EQ(KeptContent(), TRecoveryStore::Pack(path, "o4 cdef"));
  prompt.messageAnswers = {pbNo};  // do not save
  EXPECT_TRUE(form->close());
  EXPECT_TRUE(Kept().isEmpty()) << "a text given up at close is still kept";
  EXPECT_EQ(ReadAll(path), QByteArray("o4 cde"));
}

TEST_F(RecoveryTest, AKilledProgramsTextIsOfferedAndRestoredWithoutTouchingTheFile) {
  const QString path = Doc("song.zmo", "o4 g");
  QProcess child;
  StartChild(child, Leftover(path, song));
  child.kill();  // SIGKILL: nothing of the program's own ending runs
  child.waitForFinished(-1);

  prompt.messageAnswers = {pbYes};
  Start();
  ASSERT_EQ(prompt.CountOf(TScriptedPrompt::Asked::Message), 1);
  EXPECT_TRUE(prompt.asked.front().message.text.contains(QStringLiteral("保存されていない変更が残っています")));
  EXPECT_TRUE(prompt.asked.front().message.text.contains(path));
  EXPECT_EQ(Cp932::Encode(Cp932::ToCrLf(form->Edit->toPlainText())), song);
  EXPECT_EQ(form->Edit->FileName(), path);
  EXPECT_TRUE(form->Edit->Modified());
  EXPECT_EQ(ReadAll(path), QByteArray("o4 g")) << "recovery wrote over the user's file";
  // Kept again by this program, the old file gone.
  ASSERT_EQ(Kept().size(), 1);
  EXPECT_EQ(KeptContent(), TRecoveryStore::Pack(path, song));
  EXPECT_EQ(QDir(Folder()).filePath(Kept().first()), form->Recovery()->Store().OwnPath());
}

TEST_F(RecoveryTest, TheFileOnTheCommandLineGetsItsTextBackInThisWindow) {
  // As a file manager starts the program: the song's path is the argument,
  // here also through a linked folder (the same file all the same).
  const QString path = Doc("song.zmo", "o4 g");
  ASSERT_TRUE(QFile::link(docs.path(), home.filePath(QStringLiteral("linked"))));
  for (const QString& argument : {path, home.filePath(QStringLiteral("linked/song.zmo"))}) {
    SCOPED_TRACE(argument.toStdString());
    const QString leftover = Leftover(path, song);
    TStartRecorder handOver;
    prompt.asked.clear();
    prompt.messageAnswers = {pbYes};
    Start({argument});
    ASSERT_EQ(prompt.CountOf(TScriptedPrompt::Asked::Message), 1);
    EXPECT_TRUE(prompt.asked.front().message.text.contains(QStringLiteral("復元しますか")));
    EXPECT_TRUE(handOver.started.isEmpty()) << "a second program was started for the same song";
    EXPECT_EQ(Cp932::Encode(Cp932::ToCrLf(form->Edit->toPlainText())), song);
    EXPECT_EQ(QFileInfo(form->Edit->FileName()).canonicalFilePath(), QFileInfo(path).canonicalFilePath());
    EXPECT_TRUE(form->Edit->Modified());
    EXPECT_EQ(form->StatusBar->PanelText(TStatusPanels::Modified), QStringLiteral("変更あり"));
    EXPECT_EQ(ReadAll(path), QByteArray("o4 g")) << "recovery wrote over the user's file";
    // Taken over: kept in this program's own file, the left-over one gone.
    EXPECT_FALSE(QFile::exists(leftover));
    ASSERT_EQ(Kept().size(), 1);
    EXPECT_EQ(QDir(Folder()).filePath(Kept().first()), form->Recovery()->Store().OwnPath());
    EXPECT_EQ(KeptContent(), TRecoveryStore::Pack(form->Edit->FileName(), song));
    form->Edit->SetModified(false);  // given up: the next round starts clean
    form.reset();
    ASSERT_TRUE(Kept().isEmpty());
  }
}

TEST_F(RecoveryTest, ATextOfAnotherFileGoesToAProgramOfItsOwn) {
  const QString path = Doc("song.zmo", "o4 g");
  const QString leftover = Leftover(docs.filePath(QStringLiteral("other.zmo")), song);
  TStartRecorder handOver;
  prompt.messageAnswers = {pbYes};
  Start({path});
  ASSERT_EQ(handOver.started.size(), 1);
  EXPECT_EQ(handOver.started.first(),
            (QStringList{QCoreApplication::applicationFilePath(), QStringLiteral("--recover"), leftover}));
  // This window keeps its own song, and the text waits for the other program.
  EXPECT_EQ(form->Edit->toPlainText(), QStringLiteral("o4 g"));
  EXPECT_EQ(form->Edit->FileName(), path);
  EXPECT_FALSE(form->Edit->Modified());
  EXPECT_TRUE(QFile::exists(leftover));
  EXPECT_TRUE(Kept() == QStringList{QFileInfo(leftover).fileName()});
}

TEST_F(RecoveryTest, NoRemovesTheLeftOverText) {
  Leftover(QString(), song);
  prompt.messageAnswers = {pbNo};
  Start();
  EXPECT_EQ(prompt.CountOf(TScriptedPrompt::Asked::Message), 1);
  EXPECT_TRUE(form->Edit->toPlainText().isEmpty());
  EXPECT_FALSE(form->Edit->Modified());
  EXPECT_TRUE(Kept().isEmpty());
}

TEST_F(RecoveryTest, TheDesktopsEndSignalKeepsSettingsAndText) {
  const QString settings = home.filePath(QStringLiteral("Orlenta.env"));
  const QByteArray before = ReadAll(settings);
  QProcess child;
  StartChild(child, Leftover(QString(), song));
  THangGuard guard(std::chrono::seconds(120), "the program ending on SIGTERM");
  child.terminate();  // SIGTERM, as at logout
  ASSERT_TRUE(child.waitForFinished(-1));
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(child.exitCode(), 0);
  EXPECT_NE(ReadAll(settings), before) << "the settings were not written";
  ASSERT_EQ(Kept().size(), 1) << "the unsaved text was not kept";
  EXPECT_EQ(KeptContent(), TRecoveryStore::Pack(QString(), song));
}

// A lock file that is a symbolic link (to a file the program may not
// write) is nobody's lock: the desktop's end signal still ends the program
// at once, with the settings written and the link's target untouched.
TEST_F(RecoveryTest, TheEndSignalEndsTheProgramWhenTheSettingsLockIsALink) {
  const QString settings = home.filePath(QStringLiteral("Orlenta.env"));
  const QByteArray before = ReadAll(settings);
  const QString target = docs.filePath(QStringLiteral("not-a-lock"));
  WriteAll(target, "someone else's");
  ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner));
  ASSERT_TRUE(QFile::link(target, settings + QStringLiteral(".lock")));
  THangGuard guard(std::chrono::seconds(90), "the program ending on SIGTERM");
  QProcess child;
  StartChild(child, Leftover(QString(), song));
  child.terminate();
  ASSERT_TRUE(child.waitForFinished(-1)) << "SIGTERM did not end the program";
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(child.exitCode(), 0);
  EXPECT_NE(ReadAll(settings), before) << "the settings were not written";
  EXPECT_EQ(ReadAll(target), QByteArray("someone else's"));
  EXPECT_FALSE(QFileInfo(settings + QStringLiteral(".lock")).isSymLink());
  ASSERT_EQ(Kept().size(), 1);
  EXPECT_EQ(KeptContent(), TRecoveryStore::Pack(QString(), song));
}

// Whatever holds the program up while it ends (here the settings lock,
// held by a live program), the end signal ends it within its grace time,
// the unsaved text kept first; a second signal ends it at once.
TEST_F(RecoveryTest, TheEndSignalAlwaysEndsTheProgram) {
  const QString settings = home.filePath(QStringLiteral("Orlenta.env"));
  QLockFile held(settings + QStringLiteral(".lock"));
  ASSERT_TRUE(held.tryLock(0));
  THangGuard guard(std::chrono::seconds(120), "the program ending on SIGTERM");
  for (const bool twice : {false, true}) {
    QProcess child;
    StartChild(child, Leftover(QString(), song));
    QFile::remove(QDir(Folder()).filePath(Kept().value(0)));  // kept again on the signal
    child.terminate();
    if (twice) {
      ASSERT_TRUE(WaitFor([&] { return Kept().size() == 1; })) << "the text was not kept first";
      child.terminate();
    }
    ASSERT_TRUE(child.waitForFinished(-1)) << "SIGTERM did not end the program (twice: " << twice << ")";
    // Once: the grace time or the lock's own time limit ends it, whichever
    // comes first; twice: the second signal.
    if (twice) {
      EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << "not ended by the second signal";
    }
    ASSERT_EQ(Kept().size(), 1) << "the unsaved text was not kept";
    EXPECT_EQ(KeptContent(), TRecoveryStore::Pack(QString(), song));
    const QString kept = QDir(Folder()).filePath(Kept().value(0));
    QFile::remove(kept);
    QFile::remove(kept + QStringLiteral(".lock"));
  }
}

TEST_F(RecoveryTest, ARunningProgramsTextIsNotOffered) {
  QProcess child;
  StartChild(child, Leftover(QString(), song));
  Start();
  EXPECT_EQ(prompt.CountOf(TScriptedPrompt::Asked::Message), 0) << "another program's text was offered";
  EXPECT_EQ(Kept().size(), 1);
  child.kill();
  child.waitForFinished(-1);
}

}  // namespace
