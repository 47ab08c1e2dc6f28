// An open that fails after the save question was answered No loses nothing:
// the document keeps its text, its changed state (and the status line saying
// so), its undo history and its recovery file, so closing still asks.  Every
// way an open can fail, by every way a user opens a file: the open dialog
// (Ctrl+O), a drop on the editor and the file history menu.
#include "MainWindowFixture.h"
#include "ZelmoFakes.h"
#include "app/Recovery.h"
#include "commands/CommandIds.h"
#include "common/RecoveryStore.h"
#include "editor/widgets/StatusPanels.h"
#include "WaitUntil.h"

#include <QAction>
#include <QCloseEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <functional>
#include <optional>
#include <sys/stat.h>

namespace {

using namespace CommandId;

enum class TRoute { OpenDialog, Drop, History };

struct TFailure {
  const char* name;
  // Makes the file that cannot be opened (and whatever makes it fail).
  std::function<QString(class FailedOpenTest&)> make;
  // The error box it ends in, or empty when the history menu offers to
  // remove an entry that is no file any more.
  const char* message;
};

class FailedOpenTest : public MainWindowFixture, public ::testing::WithParamInterface<TFailure> {
 protected:
  QString RecoveryFolder() { return home.filePath(QStringLiteral("Recovery")); }
  QStringList Kept() { return QDir(RecoveryFolder()).entryList({QStringLiteral("*.rcv")}, QDir::Files); }

  // Types |text| as the user does and waits until the recovery file holds it.
  void TypeAndKeep(const QString& text) {
    QTest::keyClicks(form->Edit->viewport(), text);
    const QByteArray packed = TRecoveryStore::Pack(form->Edit->FileName(), form->Edit->toPlainText().toLatin1());
    ASSERT_TRUE(WaitUntil(
        [&] { return Kept().size() == 1 && ReadAll(QDir(RecoveryFolder()).filePath(Kept().first())) == packed; },
        "the recovery file"));
  }

  void TryOpen(TRoute route, const QString& path) {
    switch (route) {
      case TRoute::OpenDialog:
        prompt.fileAnswers = {TFileAnswer{true, path, 3}};
        form->MenuItem(CommandId::Open)->trigger();
        break;
      case TRoute::Drop: {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        // As a drag from a file manager arrives: it enters, then drops.
        QWidget* target = form->Edit->viewport();
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        ASSERT_TRUE(drop.isAccepted());
        break;
      }
      case TRoute::History: {
        form->FileHistory.AddHistory(path, true, 10);
        QAction* entry = form->Menu(CommandId::FileHistory)->actions().value(0);
        ASSERT_TRUE(entry && entry->statusTip() == path);
        entry->trigger();
        break;
      }
    }
  }

  ScopedEnv noDisplay{"DISPLAY"};

 public:
  // What the table's rows use to make their file.
  using MainWindowFixture::Doc;
  using MainWindowFixture::docs;
  TZelmoFakes fakes;
  std::optional<ScopedEnv> transkoMode;
};

const char* RouteName(TRoute route) {
  switch (route) {
    case TRoute::OpenDialog: return "the open dialog";
    case TRoute::Drop: return "a drop";
    case TRoute::History: return "the history menu";
  }
  return "";
}

TEST_P(FailedOpenTest, TheUnsavedDocumentStaysAsItWas) {
  const TFailure& failure = GetParam();
  Start();
  form->Recovery()->SetDelay(50);
  const QString path = failure.make(*this);
  QString typed;
  for (TRoute route : {TRoute::OpenDialog, TRoute::Drop, TRoute::History}) {
    SCOPED_TRACE(RouteName(route));
    ASSERT_NO_FATAL_FAILURE(TypeAndKeep(QStringLiteral("c d e ")));
    typed = form->Edit->toPlainText();
    const QString kept = Kept().value(0);
    const bool isFile = QFileInfo(path).isFile();
    // No to "save?", then OK to the error box; the history menu asks about an
    // entry that is no file any more instead, answered No (keep the entry).
    prompt.messageAnswers = {pbNo, (route == TRoute::History && !isFile) ? pbNo : pbOk};
    prompt.asked.clear();
    TryOpen(route, path);
    ASSERT_EQ(prompt.MessageTexts().value(0), QStringLiteral("ファイルは変更されています。保存しますか？"));
    if (route != TRoute::History || isFile) {
      EXPECT_TRUE(prompt.MessageTexts().value(1).contains(QString::fromUtf8(failure.message)))
          << prompt.MessageTexts().value(1).toStdString();
    }
    EXPECT_EQ(prompt.unexpected, 0);

    EXPECT_EQ(form->Edit->toPlainText(), typed);
    EXPECT_TRUE(form->Edit->FileName().isEmpty());
    EXPECT_TRUE(form->Edit->Modified());
    EXPECT_EQ(form->StatusBar->PanelText(TStatusPanels::Modified), QStringLiteral("変更あり"));
    EXPECT_TRUE(form->Edit->document()->isUndoAvailable());
    EXPECT_EQ(Kept(), QStringList{kept}) << "the recovery file went";
    // Nothing removes it later either: once no change waits, nothing will.
    ASSERT_TRUE(WaitUntil([&] { return !form->Recovery()->Pending(); }, "the recovery delay"));
    EXPECT_EQ(Kept(), QStringList{kept});
  }
  // The whole typing can still be undone, and redone.
  while (form->Edit->document()->isUndoAvailable()) form->Edit->undo();
  EXPECT_TRUE(form->Edit->toPlainText().isEmpty());
  form->Edit->redo();
  EXPECT_FALSE(form->Edit->toPlainText().isEmpty());

  // Closing asks; Cancel keeps the window and the text.
  prompt.messageAnswers = {pbCancel};
  QCloseEvent close;
  QApplication::sendEvent(form.get(), &close);
  EXPECT_FALSE(close.isAccepted());
  EXPECT_EQ(prompt.MessageTexts().last(), QStringLiteral("ファイルは変更されています。保存しますか？"));
  EXPECT_TRUE(form->Edit->Modified());
  EXPECT_TRUE(WaitUntil([&] { return Kept().size() == 1; }, "the recovery file"));
}

const char* const kNotAFile = "は通常のファイルではないため、読み込めません。";

INSTANTIATE_TEST_SUITE_P(
    EveryWayAnOpenFails, FailedOpenTest,
    ::testing::Values(
        TFailure{"MidiWithoutTransko",
                 [](FailedOpenTest& t) { return t.Doc("曲.mid", QByteArray("MThd\0\0\0\6\0\0\0\1\0\x60", 14)); },
                 "Transkoが見つかりません。"},
        TFailure{"MidiTranskoWritesNothing",
                 [](FailedOpenTest& t) {
                   t.fakes.RegisterTransko(QStringLiteral("TRANSKO.EXE"));
                   t.transkoMode.emplace("FAKE_TRANSKO_MODE", "none");
                   return t.Doc("曲.mid", QByteArray("MThd\0\0\0\6\0\0\0\1\0\x60", 14));
                 },
                 "変換"},
        TFailure{"Fifo",
                 [](FailedOpenTest& t) {
                   const QString path = t.docs.filePath(QStringLiteral("pipe.zmo"));
                   EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
                   return path;
                 },
                 kNotAFile},
        TFailure{"Folder",
                 [](FailedOpenTest& t) {
                   const QString path = t.docs.filePath(QStringLiteral("folder.zmo"));
                   QDir().mkpath(path);
                   return path;
                 },
                 "はフォルダです。"},
        TFailure{"Device", [](FailedOpenTest&) { return QStringLiteral("/dev/null"); }, kNotAFile},
        TFailure{"Vanished", [](FailedOpenTest& t) { return t.docs.filePath(QStringLiteral("gone.zmo")); },
                 "が見つかりません。"}),
    [](const ::testing::TestParamInfo<TFailure>& info) { return std::string(info.param.name); });

}  // namespace
