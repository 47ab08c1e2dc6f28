// What the program keeps of the user's songs and settings is the user's
// alone, and a song whose file name is not UTF-8 (named in Shift-JIS on an
// old disk) opens from the command line and the file history.
#include "app/Recovery.h"
#include "commands/CommandIds.h"
#include "common/FileIO.h"
#include "common/PathBytes.h"
#include "MainWindowFixture.h"
#include "WaitUntil.h"
#include "ScopedUmask.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMimeData>
#include <QWindow>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

mode_t ModeOf(const QString& path) {
  struct stat st {};
  return ::lstat(PathBytes::Encode(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A file created by its bytes (Qt cannot make one with such a name).
class PrivacyTest : public MainWindowFixture {
 protected:
  // QTemporaryDir cannot remove what it cannot name: files made here by
  // their bytes go by their bytes.
  void TearDown() override {
    MainWindowFixture::TearDown();
    for (const QByteArray& raw : rawFiles_) ::unlink(raw.constData());
  }

  QString MakeRawFile(const QString& folder, const QByteArray& name, const QByteArray& content) {
    const QByteArray raw = QFile::encodeName(folder) + '/' + name;
    const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::write(fd, content.constData(), size_t(content.size())), content.size());
    ::close(fd);
    rawFiles_ << raw;
    return PathBytes::Decode(raw);
  }

  QAction* HistoryEntry(int index) const {
    for (QAction* action : form->Menu(CommandId::FileHistory)->actions())
      if (action->objectName() == CommandId::HistoryItem(index)) return action;
    return nullptr;
  }

  // The real program started with |arguments| as bytes (QProcess would
  // pass them through QString); its pid.
  pid_t Spawn(const QList<QByteArray>& arguments) {
    const QByteArray program = QFile::encodeName(QCoreApplication::applicationDirPath() + QStringLiteral("/../orlenta"));
    QList<QByteArray> env;
    for (char** e = environ; *e; ++e) {
      const QByteArray entry(*e);
      if (!entry.startsWith("QT_QPA_PLATFORM=") && !entry.startsWith("ORLENTA_HOME=")) env << entry;
    }
    env << "QT_QPA_PLATFORM=offscreen" << "ORLENTA_HOME=" + QFile::encodeName(home.path());
    std::vector<char*> argv{const_cast<char*>(program.constData())};
    for (const QByteArray& a : arguments) argv.push_back(const_cast<char*>(a.constData()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const QByteArray& e : env) envp.push_back(const_cast<char*>(e.constData()));
    envp.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::execve(argv[0], argv.data(), envp.data());
      ::_exit(127);
    }
    return pid;
  }

  // Has the program |pid| put its handler for the desktop's end signal in
  // place (the end of its first show)?
  static bool CatchesSigterm(pid_t pid) {
    const QByteArray status = ReadAll(QStringLiteral("/proc/%1/status").arg(pid));
    for (const QByteArray& line : status.split('\n'))
      if (line.startsWith("SigCgt:")) return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
    return false;
  }

 private:
  QList<QByteArray> rawFiles_;
};

TEST_F(PrivacyTest, TheSettingsFolderAndFileAreMadeForTheUserAlone) {
  TScopedUmask mask(022);
  const QString fresh = home.filePath(QStringLiteral("fresh/Orlenta"));
  UseHome(fresh);
  prompt.inputAnswers = {TInputAnswer{true, QStringLiteral("Tester")}};
  Start();
  ASSERT_TRUE(form->SaveUpdate());
  EXPECT_EQ(ModeOf(fresh), 0700u);
  EXPECT_EQ(ModeOf(home.filePath(QStringLiteral("fresh"))), 0700u);
  EXPECT_EQ(ModeOf(fresh + QStringLiteral("/Orlenta.env")), 0600u);
}

TEST_F(PrivacyTest, AKeptSongIsTheUsersAloneWhateverItsOwnFileAllows) {
  TScopedUmask mask(0);
  Start();
  form->Recovery()->SetDelay(10);
  QTest::keyClicks(form->Edit->viewport(), QStringLiteral("o4 cde"));
  const QString folder = home.filePath(QStringLiteral("Recovery"));
  ASSERT_TRUE(WaitUntil([&] { return !form->Recovery()->Store().OwnPath().isEmpty(); }, "the recovery file"));
  EXPECT_EQ(ModeOf(folder), 0700u);
  EXPECT_EQ(ModeOf(form->Recovery()->Store().OwnPath()), 0600u);
  // The song the user saves keeps the usual rule.
  const QString song = docs.filePath(QStringLiteral("song.zmo"));
  prompt.fileAnswers = {TFileAnswer{true, song, 1}};
  form->MenuItem(CommandId::SaveAs)->trigger();
  EXPECT_EQ(ModeOf(song), 0666u);
}

// The command line, through main(): the program opens the file and keeps it
// in the history, whose file (here UTF-8) keeps the name's bytes; the next
// start opens it again from the history menu.
TEST_F(PrivacyTest, ANameThatIsNotUtf8OpensFromTheCommandLineAndTheHistory) {
  WriteAll(home.filePath(QStringLiteral("Orlenta.env")), "\xEF\xBB\xBF[Personal]\r\nYourName=Tester\r\n");
  const QByteArray name = "\x8B\xC8.zmo";  // 曲.zmo in Shift-JIS
  const QString song = MakeRawFile(docs.path(), name, "o4 c d e\r\n");
  const QByteArray raw = PathBytes::Encode(song);

  THangGuard guard(std::chrono::seconds(90), "the program started on a Shift-JIS name");
  const pid_t child = Spawn({raw});
  ASSERT_GT(child, 0);
  ASSERT_TRUE(WaitUntil([&] { return CatchesSigterm(child); }, "the program to start"));
  ::kill(child, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const QByteArray settings = ReadAll(home.filePath(QStringLiteral("Orlenta.env")));
  EXPECT_TRUE(settings.contains("FileHistory=" + raw)) << "the file was not opened: " << settings.constData();

  Start();
  ASSERT_FALSE(form->FileHistory.Items().isEmpty());
  EXPECT_EQ(PathBytes::Encode(form->FileHistory.Items().first()), raw);
  QAction* entry = HistoryEntry(0);
  ASSERT_NE(entry, nullptr);
  entry->trigger();
  EXPECT_EQ(prompt.CountOf(TScriptedPrompt::Asked::Message), 0) << "the history said the file is gone";
  EXPECT_EQ(form->Edit->toPlainText(), QStringLiteral("o4 c d e\n"));
  EXPECT_EQ(PathBytes::Encode(form->Edit->FileName()), raw);
  // Saved under the same name, not "as" something else.
  form->Edit->ReplaceSelection(QStringLiteral("f "), true);
  form->MenuItem(CommandId::Save)->trigger();
  EXPECT_EQ(prompt.CountOf(TScriptedPrompt::Asked::SaveFile), 0);
  const TFileBytes read = ReadFileBytes(song);
  ASSERT_TRUE(read) << read.message.toStdString();
  EXPECT_EQ(read.value, QByteArray("f o4 c d e\r\n"));
}

// A file manager's drop: the name's bytes come percent-encoded in the URL.
TEST_F(PrivacyTest, ADroppedNameThatIsNotUtf8Opens) {
  Start();
  form->show();
  QWindow* window = form->windowHandle();
  ASSERT_NE(window, nullptr);
  const QString song = MakeRawFile(docs.path(), "\x95\x88.zmo", "o5 g\r\n");
  QMimeData mime;
  mime.setData(QStringLiteral("text/uri-list"), "file://" + PathBytes::Encode(song).toPercentEncoding("/") + "\r\n");
  // Over the editor, as the window system delivers a drag and its drop.
  const QPointF at = form->Edit->viewport()->mapTo(form.get(), QPointF(20, 20));
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &enter);
  QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &drop);
  EXPECT_EQ(prompt.CountOf(TScriptedPrompt::Asked::Message), 0);
  EXPECT_EQ(form->Edit->toPlainText(), QStringLiteral("o5 g\n"));
  EXPECT_EQ(PathBytes::Encode(form->Edit->FileName()), PathBytes::Encode(song));
}

}  // namespace
