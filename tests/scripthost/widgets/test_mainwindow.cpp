// The script commands in the real main window, as the data module wires
// them: F9 opens the script editor, the template runs, the Script menu
// lists the folder, a script's changes undo in one step, NoteType moves
// the notation menu, and a runaway script can be stopped.

#include "commands/CommandIds.h"
#include "common/Codec.h"
#include "app/Composition.h"
#include "app/DataModule.h"
#include "HangGuard.h"
#include "MainWindowFixture.h"
#include "ProcessFamily.h"
#include "ProcessGone.h"
#include "app/Main.h"
#include "music/NoteConverter.h"
#include "editor/Document.h"
#include "editor/widgets/NuvoEdit.h"
#include "editor/widgets/StatusPanels.h"
#include "midi/RecorderBackend.h"
#include "scripthost/widgets/ScriptEditor.h"
#include "scripthost/widgets/ScriptHost.h"
#include "scripthost/widgets/ScriptMenu.h"
#include "scripthost/widgets/ScriptRunIndicator.h"
#include "common/ScriptedPrompt.h"
#include "ModalDialog.h"
#include "AfterSignal.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <functional>

namespace {

class ScriptsInMainWindow : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    Start();
    form->show();

    // The data module wires the script host, the Script menu and F9.
    host = &datas->ScriptHost();
    host->SetIndicatorDelay(0);
  }

  void TearDown() override {
    MainWindowFixture::TearDown();
    Music::TNoteConverter::Shared().SetNoteType(0);
  }

  TScriptHost* host = nullptr;
};

// The script host and the song are made before the window, as in main():
// the window's editor shows that document, scripts write into it, and once
// the window is gone the host has nothing left to act on.
TEST_F(ScriptsInMainWindow, ScriptsActOnTheDocumentMadeBeforeTheWindow) {
  EXPECT_EQ(host, &parts->ScriptHost());
  EXPECT_EQ(&form->Edit->Doc(), &parts->Document());
  ASSERT_TRUE(host->RunScript(QStringLiteral("begin insertText('o4 c', '') end."), false));
  EXPECT_EQ(parts->Document().Text()->toPlainText(), QStringLiteral("o4 c"));
  EXPECT_TRUE(parts->Document().Modified());

  form.reset();
  prompt.asked.clear();
  EXPECT_FALSE(host->RunScript(QStringLiteral("begin insertText('lost', '') end."), false));
  EXPECT_EQ(parts->Document().Text()->toPlainText(), QStringLiteral("o4 c"));
  EXPECT_TRUE(prompt.asked.empty());
}

TEST_F(ScriptsInMainWindow, F9OpensTheEditorAndTheTemplateRuns) {
  QAction* useEditor = form->MenuItem(CommandId::UseScriptEditor);
  ASSERT_NE(useEditor, nullptr);
  EXPECT_EQ(useEditor->shortcut(), QKeySequence(Qt::Key_F9));
  bool windowDisabled = false;
  QObject::connect(host, &TScriptHost::RunStarted, [&] { windowDisabled = !form->isEnabled(); });
  EXPECT_TRUE(WithModalDialog<TPPAScriptEditor>([useEditor] { useEditor->trigger(); },
                                                [](TPPAScriptEditor& editor) { editor.ExecScript->click(); }));
  EXPECT_TRUE(windowDisabled);
  EXPECT_TRUE(form->isEnabled());
  EXPECT_EQ(prompt.MessageTexts(), QStringList{QStringLiteral("スクリプトの実行終了")});
}

TEST_F(ScriptsInMainWindow, MenuScriptChangesUndoInOneStepAndNotationFollows) {
  ASSERT_TRUE(QDir().mkpath(TScriptMenu::DefaultFolder()));
  QFile script(QDir(TScriptMenu::DefaultFolder()).filePath(QStringLiteral("german.p2s")));
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  script.write(Cp932::Encode(QStringLiteral(
      "begin\r\n"
      "  insertText('[', ']' + Separator);\r\n"
      "  SelText := ExchangeNoteType(SelText, Italy, Dotch);\r\n"
      "  NoteType := Dotch;\r\n"
      "end.\r\n")));
  script.close();
  form->Edit->NewText(QStringLiteral("o4drm s"));
  form->Edit->SetSelection(0, 5);

  QMenu* scripts = form->Menu(CommandId::ScriptMenus);
  emit scripts->aboutToShow();
  ASSERT_EQ(scripts->actions().size(), 3);
  EXPECT_EQ(scripts->actions()[2]->text(), QStringLiteral("&1). german"));
  scripts->actions()[2]->trigger();

  EXPECT_EQ(form->Edit->toPlainText(), QStringLiteral("[o4cde]| s"));
  EXPECT_TRUE(form->MenuItem(CommandId::NoteTypeItem(2))->isChecked());
  form->Edit->undo();
  EXPECT_EQ(form->Edit->toPlainText(), QStringLiteral("o4drm s"));
}

// A script that suspends updates leaves the status bar, the undo command and
// the editor as the same script without the suspension does.
TEST_F(ScriptsInMainWindow, TheWindowCatchesUpWithASuspendedRun) {
  struct Case {
    const char* name;
    int caret;  // where the user's caret is before the run
    const char* script;
    const char* text;
    const char* caretPanel;
  };
  const Case cases[] = {
      {"the caret moved by the script", 0, "SelStart := 100; SelText := Crlf + 'xyz';", "abc\ndef\nxyz", "3行(4)"},
      {"the caret carried along by the inserts", 7, "for i := 1 to 3 do SelText := Crlf + 'o4';", "abc\ndef\no4\no4\no4",
       "5行(3)"},
      {"a selection read and replaced", 1, "SelLength := 5; SelText := SelText + SelText;", "abc\ndebc\ndef",
       "3行(3)"},
  };
  for (const Case& c : cases) {
    for (const QString& lock : {QString(), QStringLiteral("Update := 0; ")}) {
      SCOPED_TRACE(std::string(c.name) + (lock.isEmpty() ? "" : ", suspended"));
      form->Edit->NewText(QStringLiteral("abc\ndef"));
      form->Edit->SetSelection(c.caret, c.caret);
      QApplication::processEvents();
      ASSERT_TRUE(host->RunScript(
          QStringLiteral("var i: Integer; begin ") + lock + QString::fromUtf8(c.script) + QStringLiteral(" end."), false));
      QApplication::processEvents();
      EXPECT_EQ(form->Edit->toPlainText(), QString::fromUtf8(c.text));
      EXPECT_EQ(form->StatusBar->PanelText(TStatusPanels::Caret), QString::fromUtf8(c.caretPanel));
      EXPECT_EQ(form->StatusBar->PanelText(TStatusPanels::Modified), QStringLiteral("変更あり"));
      EXPECT_TRUE(form->Edit->viewport()->rect().intersects(form->Edit->cursorRect()));
      form->Edit->undo();
      EXPECT_EQ(form->Edit->toPlainText(), QStringLiteral("abc\ndef"));
      QApplication::processEvents();
      EXPECT_EQ(form->StatusBar->PanelText(TStatusPanels::Modified), QStringLiteral("変更なし"));
    }
  }
}

// The program a script waits for, as its process id once the script has
// started it (0 while it has not).
qint64 PidFrom(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return 0;
  return f.readAll().trimmed().toLongLong();
}

// Kills the program |pidFile| names when the test ends, so that a failed
// test leaves no long sleep behind.
class TKillAtEnd {
 public:
  explicit TKillAtEnd(QString pidFile) : pidFile_(std::move(pidFile)) {}
  ~TKillAtEnd() {
    const qint64 pid = PidFrom(pidFile_);
    if (pid > 0 && !ProcessGone(pid)) ::kill(pid_t(pid), SIGKILL);
  }

 private:
  QString pidFile_;
};

// Runs |action| once the file |pidFile| names a started program.
void WhenStarted(const QString& pidFile, std::function<void()> action) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, pidFile, action] {
    if (PidFrom(pidFile) == 0) return;
    poll->stop();
    poll->deleteLater();
    action();
  });
  poll->start(20);
}

TEST_F(ScriptsInMainWindow, EscapeStopsASleepingScript) {
  // Sleep(-1) is 49 days: Escape must end it, as it ends a busy loop.
  AfterNextSignal(host, &TScriptHost::RunStarted, [this] { QTest::keyClick(form.get(), Qt::Key_Escape); });
  {
    THangGuard guard(std::chrono::seconds(30), "Sleep(-1) after Escape");
    EXPECT_FALSE(host->RunScript(QStringLiteral("begin Sleep(-1); Alert('never') end."), false));
  }
  EXPECT_EQ(prompt.MessageTexts(), QStringList{QStringLiteral("スクリプトの実行を中止しました")});
  EXPECT_TRUE(form->isEnabled());
}

TEST_F(ScriptsInMainWindow, StopButtonEndsAWaitedProgramAndTheScript) {
  QTemporaryDir dir;
  const QString pidFile = dir.filePath(QStringLiteral("pid"));
  TKillAtEnd killAtEnd(pidFile);
  WhenStarted(pidFile, [this] {
    ASSERT_NE(host->Indicator(), nullptr);
    host->Indicator()->StopButton()->click();
  });
  {
    THangGuard guard(std::chrono::seconds(30), "a waiting Exec after the stop button");
    EXPECT_FALSE(host->RunScript(
        QStringLiteral("begin Exec('/bin/sh', '-c \"echo $$ > %1; exec sleep 300\"', -1); Alert('never') end.")
            .arg(pidFile),
        false));
  }
  EXPECT_EQ(prompt.MessageTexts(), QStringList{QStringLiteral("スクリプトの実行を中止しました")});
  const qint64 pid = PidFrom(pidFile);
  ASSERT_GT(pid, 0);
  WaitUntilProcessGone(pid);  // a program left running is a reported hang
}

TEST_F(ScriptsInMainWindow, AProgramIgnoringTerminateIsKilledAfterTheScriptStopped) {
  QTemporaryDir dir;
  const QString pidFile = dir.filePath(QStringLiteral("pid"));
  TKillAtEnd killAtEnd(pidFile);
  WhenStarted(pidFile, [this] { QTest::keyClick(form.get(), Qt::Key_Escape); });
  {
    THangGuard guard(std::chrono::seconds(30), "a waiting Exec after Escape");
    EXPECT_FALSE(host->RunScript(
        QStringLiteral("begin Exec('/bin/sh', '-c \"trap '''' TERM; echo $$ > %1; i=0; while [ $i -lt 300 ]; do sleep 1; i=$((i+1)); done\"', -1) end.")
            .arg(pidFile),
        false));
  }
  EXPECT_EQ(prompt.MessageTexts(), QStringList{QStringLiteral("スクリプトの実行を中止しました")});
  // The script did not wait for it: the program is still there, and is
  // killed once its two seconds to end are over.
  const qint64 pid = PidFrom(pidFile);
  ASSERT_GT(pid, 0);
  EXPECT_FALSE(ProcessGone(pid));
  WaitUntilProcessGone(pid);  // a program left running is a reported hang
}

TEST_F(ScriptsInMainWindow, TheStopButtonEndsWhatTheWaitedProgramStarted) {
  for (const auto helper : {TProcessFamily::THelper::EndsOnTerm, TProcessFamily::THelper::IgnoresTerm}) {
    SCOPED_TRACE(helper == TProcessFamily::THelper::EndsOnTerm ? "ends when asked" : "ignores SIGTERM");
    prompt.asked.clear();
    QTemporaryDir dir;
    TProcessFamily program(dir.path(), helper);
    bool stopped = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (stopped || program.HelperPid() == 0 || !host->Indicator()) return;
      stopped = true;
      host->Indicator()->StopButton()->click();
    });
    poll.start(20);
    {
      THangGuard guard(std::chrono::seconds(30), "a waiting Exec after the stop button");
      EXPECT_FALSE(host->RunScript(
          QStringLiteral("begin Exec('/bin/sh', '%1', -1); Alert('never') end.").arg(program.Program()), false));
    }
    EXPECT_EQ(prompt.MessageTexts(), QStringList{QStringLiteral("スクリプトの実行を中止しました")});
    // The script does not wait for the program's two seconds to end.
    WaitUntilProcessGone(program.HelperPid());  // one left running is a reported hang
    if (helper == TProcessFamily::THelper::EndsOnTerm) {
      EXPECT_TRUE(program.HelperWasAskedToEnd()) << "killed without being asked to end first";
    }
  }
}

TEST_F(ScriptsInMainWindow, EscapeStopsAnEndlessScript) {
  AfterNextSignal(host, &TScriptHost::RunStarted, [this] { QTest::keyClick(form.get(), Qt::Key_Escape); });
  {
    THangGuard guard(std::chrono::seconds(30), "an endless loop after Escape");
    EXPECT_FALSE(host->RunScript(QStringLiteral("begin while True do ; end."), false));
  }
  EXPECT_EQ(prompt.MessageTexts(), QStringList{QStringLiteral("スクリプトの実行を中止しました")});
  EXPECT_TRUE(form->isEnabled());
}

}  // namespace
