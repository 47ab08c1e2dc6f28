// The main window when files fail it: a full disk at Ctrl+S and at close,
// a settings file that cannot be read at start, a file too large to open.
// The full disk is a real tmpfs of a few kilobytes where the test may mount
// one, and the writer's fault seam everywhere.
#include "TestFiles.h"
#include "TinyFilesystem.h"
#include "DataModule.h"
#include "FileIO.h"
#include "MIDI.h"
#include "Main.h"
#include "NuvoEdit.h"
#include "RecorderBackend.h"
#include "ScriptedPrompt.h"
#include "ScopedEnv.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <optional>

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

class SaveFailures : public ::testing::TestWithParam<bool> {
 protected:
  void Start(const QString& home, const QStringList& arguments = {}) {
    env_.emplace("ORLENTA_HOME", QFile::encodeName(home));
    form = std::make_unique<TOrlentaMainForm>(arguments);
    datas = new TDatas(form.get(), &midi);
    datas->MIDI().Channels(0).SetWaitFunction([](int) {});
    form->FormShow();
  }

  void TearDown() override {
    if (form) form->Edit->SetModified(false);
    form.reset();
  }

  bool Close() {
    QCloseEvent close;
    QApplication::sendEvent(form.get(), &close);
    return close.isAccepted();
  }

  std::optional<ScopedEnv> env_;
  TScriptedPrompt prompt;
  TRecorderBackend midi{2};
  std::unique_ptr<TOrlentaMainForm> form;
  TDatas* datas = nullptr;
};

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

  form->MenuItem(QStringLiteral("Save"))->trigger();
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
  QAction* coloring = form->MenuItem(QStringLiteral("ColoringOnOff"));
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

}  // namespace
