// Running scripts in the editor: the window is disabled during the run,
// the run ends with its message, the changes form one undo step, and a
// runaway script can be stopped.

#include "common/Codec.h"
#include "music/NoteConverter.h"
#include "editor/widgets/NuvoEdit.h"
#include "scripthost/ScriptBindings.h"
#include "scripthost/widgets/ScriptHost.h"
#include "scripthost/widgets/ScriptRunIndicator.h"
#include "scripthost/ScriptTemplate.h"
#include "common/ScriptedPrompt.h"
#include "vad/VAD.h"
#include "HangGuard.h"
#include "AfterSignal.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <chrono>

namespace {

// Records, for every box, whether the main window was enabled when it appeared.
class TWindowPrompt : public TScriptedPrompt {
 public:
  QWidget* window = nullptr;
  std::vector<bool> enabledAtBox;
  TPromptButton Message(const TMessageRequest& request) override {
    enabledAtBox.push_back(window && window->isEnabled());
    return TScriptedPrompt::Message(request);
  }
};

class ScriptHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.setCentralWidget(edit);
    window.resize(500, 300);
    window.show();
    prompt.window = &window;
    host.SetIndicatorDelay(0);
  }

  QMainWindow window;
  TNuvoEdit* edit = new TNuvoEdit;
  Music::TNoteConverter notes;
  TScriptHost host{&window, edit, &notes};
  TWindowPrompt prompt;
};

TEST_F(ScriptHostTest, TemplateRunsAndReportsTheEnd) {
  bool finished = false, completed = false;
  QObject::connect(&host, &TScriptHost::RunFinished, [&](bool ok) {
    finished = true;
    completed = ok;
  });
  EXPECT_TRUE(host.RunScript(ScriptTemplate::Text(), false));
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].message.text, QStringLiteral("スクリプトの実行終了"));
  EXPECT_EQ(prompt.asked[0].message.kind, TPromptKind::Information);
  EXPECT_TRUE(window.isEnabled());
  EXPECT_TRUE(finished);
  EXPECT_TRUE(completed);
  EXPECT_EQ(host.SourceText(), ScriptTemplate::Text());
}

TEST_F(ScriptHostTest, WindowIsDisabledWhileTheScriptRuns) {
  EXPECT_TRUE(host.RunScript(QStringLiteral("begin Alert('途中'); end."), false));
  EXPECT_EQ(prompt.MessageTexts(), (QStringList{QStringLiteral("途中"), QStringLiteral("スクリプトの実行終了")}));
  ASSERT_EQ(prompt.enabledAtBox.size(), 2u);
  EXPECT_FALSE(prompt.enabledAtBox[0]);
  EXPECT_TRUE(window.isEnabled());
}

TEST_F(ScriptHostTest, AnErrorIsShownAndTheEditorIsUsableAgain) {
  edit->NewText(QStringLiteral("abc"));
  EXPECT_FALSE(host.RunScript(QStringLiteral("begin Update := 0; SelText := 'x'; Error(42, 'やめます'); end."), false));
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].message.kind, TPromptKind::Error);
  EXPECT_EQ(prompt.asked[0].message.text, QStringLiteral("エラーコード:42(ユーザー定義エラー)\r\nやめます"));
  EXPECT_TRUE(window.isEnabled());
  EXPECT_FALSE(edit->UpdateLocked());
  EXPECT_EQ(edit->toPlainText(), QStringLiteral("xabc")) << "changes made before the error stay";
  EXPECT_EQ(host.Bindings().UserErrorMessage(), Cp932::ToBytes(QStringLiteral("やめます")));
}

TEST_F(ScriptHostTest, AnUnreadableFileRunsNothing) {
  bool started = false;
  QObject::connect(&host, &TScriptHost::RunStarted, [&] { started = true; });
  QTemporaryDir dir;
  EXPECT_FALSE(host.RunScript(dir.filePath(QStringLiteral("missing.p2s")), true));
  EXPECT_FALSE(started);
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].message.kind, TPromptKind::Error);
  EXPECT_TRUE(prompt.enabledAtBox[0]) << "the window is never disabled for a file that cannot be read";
}

TEST_F(ScriptHostTest, ScriptFilesAreCodePage932) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("s.p2s"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(Cp932::Encode(QStringLiteral("begin\r\n  insertText('ド', 'ミ');\r\nend.\r\n")));
  file.close();
  EXPECT_TRUE(host.RunScript(path, true));
  EXPECT_EQ(edit->toPlainText(), QStringLiteral("ドミ"));
  EXPECT_TRUE(host.SourceText().contains(QStringLiteral("insertText('ド', 'ミ');")));
}

TEST_F(ScriptHostTest, OneUndoTakesBackWhatTheScriptDid) {
  const QString original = QStringLiteral("o4drm sol\nline two\n");
  edit->NewText(original);
  edit->SetSelection(0, 5);
  ASSERT_TRUE(host.RunScript(QStringLiteral(
                                 "begin\n"
                                 "  insertText('[', ']');\n"
                                 "  SelText := ExchangeNoteType(SelText, Italy, America);\n"
                                 "  SelStart := 0; SelLength := 0; SelText := 'a' + Crlf + 'b' + Crlf;\n"
                                 "  SelStart := 1000; insertText(Crlf + 'end', '');\n"
                                 "end."),
                             false));
  EXPECT_EQ(edit->toPlainText(), QStringLiteral("a\nb\n[o4cde] sol\nline two\n\nend"));
  EXPECT_TRUE(edit->Modified());
  edit->undo();
  EXPECT_EQ(edit->toPlainText(), original);
  edit->redo();
  EXPECT_EQ(edit->toPlainText(), QStringLiteral("a\nb\n[o4cde] sol\nline two\n\nend"));
}

TEST_F(ScriptHostTest, ChangesReachTheViewBeforeTheRunEnds) {
  edit->NewText(QStringLiteral("user text"));
  edit->SetSelection(9, 9);
  edit->ReplaceSelection(QStringLiteral("!"), true);  // the user's own last edit
  int changesSeen = 0;
  QObject::connect(edit->document(), &QTextDocument::contentsChange, [&] { ++changesSeen; });
  int changesAtAlert = -1;
  struct AtAlert : TScriptedPrompt {
    std::function<void()> seen;
    TPromptButton Message(const TMessageRequest& r) override {
      if (r.text == QStringLiteral("見て")) seen();
      return TScriptedPrompt::Message(r);
    }
  } atAlert;
  atAlert.seen = [&] { changesAtAlert = changesSeen; };
  ASSERT_TRUE(host.RunScript(QStringLiteral("begin SelStart := 0; SelText := 'A'; Alert('見て'); SelText := 'B'; end."),
                             false));
  EXPECT_EQ(changesAtAlert, 1);
  EXPECT_EQ(edit->toPlainText(), QStringLiteral("ABuser text!"));
  edit->undo();
  EXPECT_EQ(edit->toPlainText(), QStringLiteral("user text!")) << "one undo takes back the script only";
  edit->undo();
  EXPECT_EQ(edit->toPlainText(), QStringLiteral("user text"));
}

TEST_F(ScriptHostTest, StopButtonEndsARunawayScript) {
  bool sawIndicator = false;
  AfterNextSignal(&host, &TScriptHost::RunStarted, [&] {
    ASSERT_TRUE(WaitUntil([&] { return host.Indicator() && host.Indicator()->isVisible(); }, "the run indicator"));
    TScriptRunIndicator* indicator = host.Indicator();
    sawIndicator = indicator->isEnabled();
    indicator->StopButton()->click();
  });
  EXPECT_FALSE(host.RunScript(QStringLiteral("begin while True do ; end."), false));
  EXPECT_TRUE(sawIndicator);
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].message.text, QStringLiteral("スクリプトの実行を中止しました"));
  EXPECT_EQ(prompt.asked[0].message.kind, TPromptKind::Error);
  EXPECT_TRUE(window.isEnabled());
  EXPECT_EQ(host.Indicator(), nullptr);
}

TEST_F(ScriptHostTest, ClosingTheWindowDuringARunStopsTheScriptInstead) {
  bool closed = true;
  AfterNextSignal(&host, &TScriptHost::RunStarted, [&] { closed = window.close(); });
  EXPECT_FALSE(host.RunScript(QStringLiteral("begin while True do ; end."), false));
  EXPECT_FALSE(closed);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(prompt.MessageTexts(), QStringList{QStringLiteral("スクリプトの実行を中止しました")});
  // Once the run is over the window closes normally.
  EXPECT_TRUE(window.close());
}

TEST_F(ScriptHostTest, EscapeStopsARunawayScriptButNotTheNextRun) {
  AfterNextSignal(&host, &TScriptHost::RunStarted, [&] { QTest::keyClick(&window, Qt::Key_Escape); });
  EXPECT_FALSE(host.RunScript(QStringLiteral("begin repeat until False; end."), false));
  EXPECT_EQ(prompt.MessageTexts(), QStringList{QStringLiteral("スクリプトの実行を中止しました")});

  // The stop request belongs to that run only.
  EXPECT_TRUE(host.RunScript(QStringLiteral("begin Alert('next'); end."), false));
  EXPECT_EQ(prompt.MessageTexts().mid(1), (QStringList{QStringLiteral("next"), QStringLiteral("スクリプトの実行終了")}));
}

TEST_F(ScriptHostTest, EscapeStopsALongFormatDateTime) {
  // Escape is pressed while FormatDateTime works (posted when it reads the
  // clock): only the formatter's own message processing can deliver it.
  host.Bindings().SetClock([this] {
    QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    return QDateTime(QDate(2019, 5, 1), QTime(13, 4, 5));
  });
  {
    THangGuard guard(std::chrono::seconds(60), "FormatDateTime after Escape");
    EXPECT_FALSE(host.RunScript(QStringLiteral("var s: String; i: Integer; begin s := 'c/';"
                                               " for i := 1 to 17 do s := s + s; s := FormatDateTime(s);"
                                               " Alert('never') end."),
                                false));
  }
  EXPECT_EQ(prompt.MessageTexts(), QStringList{QStringLiteral("スクリプトの実行を中止しました")});
  EXPECT_TRUE(window.isEnabled());
}

}  // namespace
