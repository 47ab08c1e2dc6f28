// The main window when files fail it: a full disk at Ctrl+S and at close,
// a settings file that cannot be read at start, a file too large to open;
// and settings files in UTF-8 or UTF-16 or with values code page 932 cannot
// hold.
// The full disk is a real tmpfs of a few kilobytes where the test may mount
// one, and the writer's fault seam everywhere.
#include "commands/CommandIds.h"
#include "TestFiles.h"
#include "MainWindowFixture.h"
#include "TinyFilesystem.h"
#include "app/DataModule.h"
#include "common/FileIO.h"
#include "midi/MIDI.h"
#include "app/Main.h"
#include "editor/widgets/NuvoEdit.h"
#include "midi/RecorderBackend.h"
#include "common/ScriptedPrompt.h"
#include "ScopedEnv.h"
#include "dialogs/SplashScreen.h"
#include "editor/Settings.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

const QByteArray kOldSong = "o4 cdefg\r\n";
const QByteArray kOldSettings = "[Personal]\r\nYourName=Tester\r\n[MyScript]\r\nCounter=7\r\n";
const QString kDiskFull = QStringLiteral("ディスクの空き容量が不足しています");

// Where the files of a test live, and how the disk fills up: a real tmpfs
// that the test fills, or an ordinary folder with the writer's seam failing
// every write after a few bytes.
class Disk {
 public:
  explicit Disk(bool real) : real_(real) {
    if (real_) tiny_.emplace(64);
  }
  // Empty when the disk can be used; else why the case is skipped.
  QString Unavailable() const {
    if (!real_) return plain_.isValid() ? QString() : QStringLiteral("no temporary folder");
    return tiny_->Mounted() ? QString() : tiny_->Why();
  }
  QString Path() const { return real_ ? tiny_->Path() : plain_.path(); }
  QString FilePath(const QString& name) const { return QDir(Path()).filePath(name); }
  void MakeFull() {
    if (real_) tiny_->Fill();
    else faults_.emplace(TWriteFaults{.failAfterBytes = 3});
  }
  const char* Name() const { return real_ ? "tmpfs" : "write seam"; }

 private:
  bool real_;
  QTemporaryDir plain_;
  std::optional<TTinyFilesystem> tiny_;
  std::optional<TScopedWriteFaults> faults_;
};

// The files in |folder| besides the tmpfs filler.
QStringList Leftovers(const QString& folder) {
  QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  names.removeAll(QStringLiteral(".filler"));
  return names;
}

class WindowFiles : public MainWindowFixture {
 protected:
  // Each case brings its own settings folder.
  void Start(const QString& home, const QStringList& arguments = {}) {
    UseHome(home);
    MainWindowFixture::Start(arguments);
  }

  bool Close() {
    QCloseEvent close;
    QApplication::sendEvent(form.get(), &close);
    return close.isAccepted();
  }
};

class SaveFailures : public WindowFiles, public ::testing::WithParamInterface<bool> {};

// Ctrl+S on a small song when the disk is full: the error says so, the file
// still holds the old song, the document stays modified and closing asks
// again (and does not close when that save fails too).
TEST_P(SaveFailures, SaveOnAFullDiskKeepsTheOldSong) {
  Disk disk(GetParam());
  if (!disk.Unavailable().isEmpty()) GTEST_SKIP() << disk.Unavailable().toStdString();
  QTemporaryDir home;
  WriteAll(home.filePath(QStringLiteral("Orlenta.env")), kOldSettings);
  const QString song = disk.FilePath(QStringLiteral("song.zmo"));
  WriteAll(song, kOldSong);
  Start(home.path());
  form->OpenDocument(song);
  ASSERT_EQ(form->Edit->FileName(), song);
  form->Edit->ReplaceSelection(QStringLiteral("t120 l8 "), true);
  disk.MakeFull();

  form->MenuItem(CommandId::Save)->trigger();
  ASSERT_EQ(prompt.MessageTexts().size(), 1) << disk.Name();
  EXPECT_TRUE(prompt.MessageTexts()[0].contains(kDiskFull)) << prompt.MessageTexts()[0].toStdString();
  EXPECT_EQ(prompt.asked.back().message.kind, TPromptKind::Error);
  EXPECT_EQ(ReadAll(song), kOldSong) << disk.Name();
  EXPECT_TRUE(form->Edit->Modified());
  EXPECT_EQ(Leftovers(disk.Path()), QStringList{QStringLiteral("song.zmo")}) << "a temporary file was left behind";

  prompt.messageAnswers = {pbYes};
  EXPECT_FALSE(Close()) << "the window closed although the song could not be saved";
  EXPECT_EQ(ReadAll(song), kOldSong);
  EXPECT_TRUE(form->Edit->Modified());
}

// Quitting on a full disk leaves "Orlenta.env" as it was and says why.
TEST_P(SaveFailures, SettingsWrittenAtCloseOnAFullDiskStayAsTheyWere) {
  Disk disk(GetParam());
  if (!disk.Unavailable().isEmpty()) GTEST_SKIP() << disk.Unavailable().toStdString();
  const QString env = disk.FilePath(QStringLiteral("Orlenta.env"));
  WriteAll(env, kOldSettings);
  Start(disk.Path());
  QAction* coloring = form->MenuItem(CommandId::ColoringOnOff);
  coloring->trigger();  // a changed value to write
  disk.MakeFull();

  EXPECT_TRUE(Close()) << "a settings file that cannot be written does not keep the window open";
  EXPECT_EQ(ReadAll(env), kOldSettings) << disk.Name();
  ASSERT_EQ(prompt.MessageTexts().size(), 1);
  EXPECT_TRUE(prompt.MessageTexts()[0].contains(kDiskFull)) << prompt.MessageTexts()[0].toStdString();
  EXPECT_TRUE(prompt.MessageTexts()[0].contains(QStringLiteral("Orlenta.env")));
  EXPECT_EQ(prompt.asked.back().message.kind, TPromptKind::Error);
}

INSTANTIATE_TEST_SUITE_P(App, SaveFailures, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Tmpfs" : "WriteSeam");
                         });

// A settings file that exists but cannot be read is reported once at start,
// naming the file and the cause; the session runs on the defaults without
// the first-run question, and the file is never written, even when it has
// become readable by the time the window closes.
TEST_F(WindowFiles, UnreadableSettingsAreReportedAtStartAndNeverOverwritten) {
  struct Case {
    const char* name;
    std::function<void(const QString&)> make;
    const char* cause;
    bool readableBeforeClose;  // cut down to kOldSettings before the window closes
  } cases[] = {
      {"a folder", [](const QString& path) { ASSERT_TRUE(QDir().mkdir(path)); }, "フォルダです", false},
      {"a file too large to hold",
       [](const QString& path) {
         WriteAll(path, kOldSettings);
         ASSERT_EQ(truncate(QFile::encodeName(path).constData(), kMaxFileBytes + 1), 0);
       },
       "大きすぎます", true},
      // Read as text it would have no name in it: the welcome question would
      // come and its answer replace the file.
      {"a file that is no text",
       [](const QString& path) { WriteAll(path, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\x01[Personal]\r\n", 30)); },
       "テキストとして読めません", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir home;
    const QString env = home.filePath(QStringLiteral("Orlenta.env"));
    c.make(env);
    const QFileInfo before(env);
    const QByteArray made = before.isFile() && !c.readableBeforeClose ? ReadAll(env) : QByteArray();
    prompt.asked.clear();
    Start(home.path());
    ASSERT_EQ(prompt.MessageTexts().size(), 1);
    const QString atStart = prompt.MessageTexts()[0];
    EXPECT_EQ(prompt.asked[0].message.kind, TPromptKind::Error);
    EXPECT_TRUE(atStart.contains(QDir::toNativeSeparators(env))) << atStart.toStdString();
    EXPECT_TRUE(atStart.contains(QString::fromUtf8(c.cause))) << atStart.toStdString();
    EXPECT_EQ(prompt.CountOf(TScriptedPrompt::Asked::Input), 0) << "the first-run question";
    EXPECT_EQ(form->Settings().CommandStr, TOrlentaSettings::DefaultCommandStr());
    form->MenuItem(CommandId::ColoringOnOff)->trigger();

    // Now readable: still not written, the values in memory are defaults.
    if (c.readableBeforeClose) {
      ASSERT_EQ(truncate(QFile::encodeName(env).constData(), kOldSettings.size()), 0);
    }
    EXPECT_TRUE(Close());
    ASSERT_EQ(prompt.MessageTexts().size(), 2);
    const QString atClose = prompt.MessageTexts()[1];
    EXPECT_TRUE(atClose.contains(QDir::toNativeSeparators(env))) << atClose.toStdString();
    EXPECT_FALSE(atClose.contains(QStringLiteral("指定してください"))) << atClose.toStdString();
    if (before.isFile()) {
      EXPECT_EQ(ReadAll(env), c.readableBeforeClose ? kOldSettings : made);
    } else {
      EXPECT_TRUE(QFileInfo(env).isDir());
    }
    form.reset();
  }
}

// The start-up message must not hide behind the splash window, which stays
// on top of everything.
TEST_F(WindowFiles, TheStartUpMessageComesAfterTheSplashHasGone) {
  // Notes whether the splash window was on screen when the message came.
  class SplashWatchingPrompt : public TScriptedPrompt {
   public:
    std::vector<bool> splashShown;
    TPromptButton Message(const TMessageRequest& request) override {
      bool shown = false;
      for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<TOrlentaOpening*>(window) && window->isVisible()) shown = true;
      splashShown.push_back(shown);
      return TScriptedPrompt::Message(request);
    }
  } watch;
  QTemporaryDir home;
  ASSERT_TRUE(QDir().mkdir(home.filePath(QStringLiteral("Orlenta.env"))));
  UseHome(home.path());
  {
    ScopedEnv withSplash("ORLENTA_TESTING");  // the tests' switch that leaves the splash out
    form = std::make_unique<TOrlentaMainForm>(QStringList());
  }
  datas = new TDatas(form.get(), &midi);
  form->show();
  form->FormShow();
  ASSERT_EQ(watch.MessageTexts().size(), 1);
  EXPECT_TRUE(watch.MessageTexts()[0].contains(QStringLiteral("フォルダです")));
  EXPECT_EQ(watch.splashShown, std::vector<bool>{false});
}

// A settings file someone saved as UTF-8 (with a byte order mark) is read
// and written back as UTF-8: "[♪]" stays apart from "[?]", and the file
// comes back byte for byte but for the values the program writes.
TEST_F(WindowFiles, UnicodeSettingsSurviveAStartAndAClose) {
  QTemporaryDir home;
  const QString env = home.filePath(QStringLiteral("Orlenta.env"));
  const QByteArray foreign = QStringLiteral("[♪]\r\n曲=♪ 🎵\r\n\r\n[?]\r\n曲=?\r\n\r\n").toUtf8();
  WriteAll(env, "\xEF\xBB\xBF[Personal]\r\nYourName=" + QStringLiteral("山田 ♪").toUtf8() + "\r\n\r\n" + foreign);
  Start(home.path());
  EXPECT_EQ(form->Settings().YourName, QStringLiteral("山田 ♪"));
  EXPECT_TRUE(Close());
  EXPECT_EQ(prompt.MessageTexts(), QStringList());
  const QByteArray first = ReadAll(env);
  EXPECT_TRUE(first.startsWith("\xEF\xBB\xBF[Personal]\r\nYourName=" + QStringLiteral("山田 ♪").toUtf8() + "\r\n"))
      << first.constData();
  EXPECT_TRUE(first.contains(foreign)) << first.constData();
  form.reset();

  Start(home.path());
  EXPECT_TRUE(Close());
  EXPECT_EQ(ReadAll(env), first);
}

// A settings file saved in UTF-16 (with its byte order mark, as Windows
// editors save "Unicode") is read: no welcome question, the name as it
// was.  It is written back in UTF-16 with the same byte order, so any
// program that reads it still can, and what other programs put there stays.
TEST_F(WindowFiles, Utf16SettingsAreReadAndWrittenBackInUtf16) {
  const auto utf16 = [](const QString& text, bool bigEndian) {
    QByteArray bytes;
    for (const QChar c : text) {
      const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
      bytes += bigEndian ? high : low;
      bytes += bigEndian ? low : high;
    }
    return bytes;
  };
  const QString name = QStringLiteral("山田 ♪");
  const QString foreign = QStringLiteral("[MyScript]\r\nCounter=7\r\n曲=") + QString::fromUtf8("🎵") + QStringLiteral("\r\n");
  for (const bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "big endian" : "little endian");
    QTemporaryDir home;
    const QString env = home.filePath(QStringLiteral("Orlenta.env"));
    const QByteArray bom = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    WriteAll(env, bom + utf16(QStringLiteral("[Personal]\r\nYourName=") + name + QStringLiteral("\r\n\r\n") + foreign, bigEndian));
    prompt.asked.clear();
    Start(home.path());
    EXPECT_EQ(prompt.CountOf(TScriptedPrompt::Asked::Input), 0) << "the first-run question";
    EXPECT_EQ(prompt.MessageTexts(), QStringList());
    EXPECT_EQ(form->Settings().YourName, name);
    form->MenuItem(CommandId::ColoringOnOff)->trigger();  // a changed value to write
    EXPECT_TRUE(Close());
    EXPECT_EQ(prompt.MessageTexts(), QStringList());
    const QByteArray first = ReadAll(env);
    EXPECT_TRUE(first.startsWith(bom + utf16(QStringLiteral("[Personal]\r\nYourName=") + name + QStringLiteral("\r\n"), bigEndian)));
    // Any UTF-16 reader takes it: Qt's own, told the encoding by the mark.
    QStringDecoder decode(QStringConverter::Utf16, QStringConverter::Flag::Default);
    const QString read = decode(first);
    EXPECT_FALSE(decode.hasError());
    EXPECT_TRUE(read.contains(QStringLiteral("YourName=") + name + QStringLiteral("\r\n"))) << read.toStdString();
    EXPECT_TRUE(read.contains(foreign)) << read.toStdString();
    EXPECT_TRUE(read.contains(QStringLiteral("[Coloring]\r\nColoring=1\r\n"))) << read.toStdString();
    form.reset();

    // Started again: the same name, and the same bytes at close.
    Start(home.path());
    EXPECT_EQ(form->Settings().YourName, name);
    EXPECT_TRUE(form->MenuItem(CommandId::ColoringOnOff)->isChecked());
    EXPECT_TRUE(Close());
    EXPECT_EQ(ReadAll(env), first);
    form.reset();
  }
}

// A code page 932 file stays one; a value it cannot hold is written with
// "?" and the user is told which, once.
TEST_F(WindowFiles, ValuesACodePageFileCannotHoldAreToldOnce) {
  QTemporaryDir home;
  const QString env = home.filePath(QStringLiteral("Orlenta.env"));
  WriteAll(env, kOldSettings);
  Start(home.path());
  form->Settings().HomePage = QStringLiteral("https://example.jp/🎵");
  form->MenuItem(CommandId::SaveUpdate)->trigger();
  ASSERT_EQ(prompt.MessageTexts().size(), 1);
  EXPECT_EQ(prompt.asked[0].message.kind, TPromptKind::Warning);
  EXPECT_TRUE(prompt.MessageTexts()[0].contains(QStringLiteral("[Personal] HomePage"))) << prompt.MessageTexts()[0].toStdString();
  EXPECT_TRUE(ReadAll(env).contains("HomePage=https://example.jp/?\r\n"));
  EXPECT_TRUE(Close());
  EXPECT_EQ(prompt.MessageTexts().size(), 1) << "told again";
  EXPECT_TRUE(ReadAll(env).contains("[MyScript]\r\nCounter=7\r\n"));
}

// Too large to hold: refused with a message before a byte is read, and the
// window keeps its document.
TEST_F(WindowFiles, AFileTooLargeIsRefusedWhenOpened) {
  QTemporaryDir home;
  WriteAll(home.filePath(QStringLiteral("Orlenta.env")), kOldSettings);
  const QString huge = home.filePath(QStringLiteral("huge.zmo"));
  WriteAll(huge, "");
  ASSERT_EQ(truncate(QFile::encodeName(huge).constData(), kMaxFileBytes + 1), 0);
  Start(home.path());
  form->Edit->ReplaceSelection(QStringLiteral("cde"), true);
  prompt.fileAnswers = {TFileAnswer{true, huge, 1}};
  prompt.messageAnswers = {pbNo};  // do not save the untitled document
  form->MenuItem(CommandId::Open)->trigger();
  ASSERT_FALSE(prompt.MessageTexts().isEmpty());
  const QString shown = prompt.MessageTexts().last();
  EXPECT_TRUE(shown.contains(QStringLiteral("大きすぎる"))) << shown.toStdString();
  EXPECT_EQ(prompt.asked.back().message.kind, TPromptKind::Error);
  EXPECT_NE(form->Edit->FileName(), huge);
}

// Characters code page 932 cannot hold (a pasted emoji): Ctrl+S and Save As
// ask first, No by default; No writes nothing and keeps the document
// modified, Yes writes them as "?".
TEST_F(WindowFiles, UnencodableCharactersAreAskedAboutBeforeSaving) {
  struct Case {
    const char* name;
    QLatin1String command;
    TPromptButton answer;
  };
  const Case cases[] = {
      {"Save, No", CommandId::Save, pbNo},
      {"Save, Yes", CommandId::Save, pbYes},
      {"Save As, No", CommandId::SaveAs, pbNo},
      {"Save As, Yes", CommandId::SaveAs, pbYes},
  };
  QTemporaryDir home;
  WriteAll(home.filePath(QStringLiteral("Orlenta.env")), kOldSettings);
  Start(home.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString song = home.filePath(QStringLiteral("song.zmo"));
    const QString other = home.filePath(QStringLiteral("other.zmo"));
    QFile::remove(other);
    WriteAll(song, kOldSong);
    form->OpenDocument(song);
    ASSERT_EQ(form->Edit->FileName(), song);
    form->Edit->selectAll();
    form->Edit->ReplaceSelection(QString::fromUtf8("o4 c \xF0\x9F\x8E\xB5"), true);
    prompt.asked.clear();
    const bool saveAs = c.command == CommandId::SaveAs;
    if (saveAs) prompt.fileAnswers = {TFileAnswer{true, other, 1}};
    prompt.messageAnswers = {c.answer};
    form->MenuItem(c.command)->trigger();

    ASSERT_EQ(prompt.MessageTexts().size(), 1);
    EXPECT_TRUE(prompt.MessageTexts()[0].contains(QStringLiteral("保存できない文字"))) << prompt.MessageTexts()[0].toStdString();
    EXPECT_EQ(prompt.asked.back().message.defaultButton, pbNo);
    const QString target = saveAs ? other : song;
    if (c.answer == pbNo) {
      EXPECT_EQ(ReadAll(song), kOldSong);
      EXPECT_FALSE(QFileInfo::exists(other));
      EXPECT_TRUE(form->Edit->Modified());
      EXPECT_EQ(form->Edit->FileName(), song);
    } else {
      EXPECT_EQ(ReadAll(target), QByteArray("o4 c ?"));
      EXPECT_FALSE(form->Edit->Modified());
      EXPECT_EQ(form->Edit->FileName(), target);
    }
    form->Edit->SetModified(false);  // the next case opens without a question
  }
}

}  // namespace
