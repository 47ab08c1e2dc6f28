// Running scripts in the editor: the window is disabled during the run,
// the run ends with its message, the changes form one undo step, and a
// runaway script can be stopped.

#include "common/Codec.h"
#include "music/NoteConverter.h"
#include "editor/widgets/LineGutter.h"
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
#include <QTextBlock>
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

// Runs |seen| when the box "見て" appears, in the middle of a run.
struct TAtMessage : TScriptedPrompt {
  std::function<void()> seen;
  TPromptButton Message(const TMessageRequest& r) override {
    if (r.text == QStringLiteral("見て")) seen();
    return TScriptedPrompt::Message(r);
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
  TAtMessage atAlert;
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

// What a run leaves behind, for comparing a run with "Update := 0" against
// the same run without it.
struct TRunOutcome {
  bool ok = false;
  QString text;
  int selStart = -1, selLength = -1;
  bool modified = false, locked = true;
  int lines = 0;
  bool gutterFits = false;  // the line-number strip is as wide as the line count needs
  bool caretShown = false;  // the caret's rectangle lies in the viewport
  QString afterOneUndo, afterTwoUndos;
  bool operator==(const TRunOutcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TRunOutcome& o) {
  return out << "ok=" << o.ok << " sel=" << o.selStart << "+" << o.selLength << " modified=" << o.modified
             << " locked=" << o.locked << " lines=" << o.lines << " gutterFits=" << o.gutterFits
             << " caretShown=" << o.caretShown << " text.size=" << o.text.size();
}

// Scripts that suspend updates ({U0} is "Update := 0", {U1} "Update := 1"),
// each run with and without the suspension.
struct TLockedRunCase {
  const char* name;
  const char* body;
};

const TLockedRunCase kLockedRuns[] = {
    {"one line, never resumed by the script", "{U0} SelStart := 40; for i := 1 to 3000 do SelText := 'c';"},
    {"new lines past 1 000, suspended twice, resumed, then one more change",
     "{U0} {U0} SelStart := 0; for i := 1 to 12 do SelText := 'x' + Crlf; {U1} SelText := 'end';"},
    {"suspended after a change of the run's own",
     "SelText := 'a'; {U0} SelStart := 100; SelLength := 4; for i := 1 to 300 do insertText('(', ')');"},
    {"suspended, resumed and suspended again",
     "{U0} SelText := 'p'; {U1} SelText := 'q'; {U0} SelStart := 2; SelLength := 3; SelText := 'r';"},
    {"the selection read back while suspended",
     "{U0} SelStart := 3; SelLength := 5; SelText := SelText + Crlf + SelText;"
     " SelStart := SelStart - 2; SelLength := 1; SelText := '#' + IntToStr(SelStart);"},
    {"suspended, then nothing changed", "{U0} SelStart := 7; {U1}"},
    {"an error ends the run while suspended", "{U0} for i := 1 to 50 do SelText := 'e' + Crlf; Error(7, 'stop');"},
};

class LockedRunTest : public ScriptHostTest {
 protected:
  // The document of 995 lines with the user's own last edit at the end of
  // line 10, then |body| run; |before| and |beforeUser| get the text before
  // the run and before the user's edit.
  TRunOutcome Run(const QString& body, QString* before, QString* beforeUser) {
    QStringList lines;
    for (int i = 0; i < 995; ++i) lines << QStringLiteral("o4 cde fga line %1").arg(i);
    edit->NewText(lines.join(u'\n'));
    *beforeUser = edit->toPlainText();
    const int endOfLine10 = edit->document()->findBlockByNumber(10).position() + 17;
    edit->SetSelection(endOfLine10, endOfLine10);
    edit->ReplaceSelection(QStringLiteral("!"), true);
    *before = edit->toPlainText();
    QCoreApplication::processEvents();

    TRunOutcome o;
    o.ok = host.RunScript(QStringLiteral("var i: Integer;\nbegin\n") + body + QStringLiteral("\nend."), false);
    QCoreApplication::processEvents();
    o.text = edit->toPlainText();
    o.selStart = edit->SelStart();
    o.selLength = edit->SelLength();
    o.modified = edit->Modified();
    o.locked = edit->UpdateLocked();
    o.lines = edit->blockCount();
    o.gutterFits = gutter->width() == gutter->StripWidth();
    o.caretShown = edit->viewport()->rect().intersects(edit->cursorRect());
    edit->undo();
    o.afterOneUndo = edit->toPlainText();
    edit->undo();
    o.afterTwoUndos = edit->toPlainText();
    return o;
  }

  TLineGutter* gutter = [this] {
    auto* g = new TLineGutter(edit);
    g->SetShown(true);
    return g;
  }();
};

TEST_F(LockedRunTest, SuspendingUpdatesChangesNothingButTheWork) {
  for (const TLockedRunCase& c : kLockedRuns) {
    SCOPED_TRACE(c.name);
    QString body = QString::fromUtf8(c.body);
    QString before, beforeUser;
    const TRunOutcome plain =
        Run(QString(body).replace(QStringLiteral("{U0}"), QString()).replace(QStringLiteral("{U1}"), QString()), &before,
            &beforeUser);
    const TRunOutcome locked =
        Run(body.replace(QStringLiteral("{U0}"), QStringLiteral("Update := 0;"))
                .replace(QStringLiteral("{U1}"), QStringLiteral("Update := 1;")),
            &before, &beforeUser);
    EXPECT_EQ(locked, plain);
    EXPECT_FALSE(locked.locked) << "the run's end resumes updates";
    if (locked.text == before) {
      EXPECT_EQ(locked.afterOneUndo, beforeUser) << "a run that changed nothing leaves no step";
    } else {
      EXPECT_EQ(locked.afterOneUndo, before) << "one undo takes back the whole run";
      EXPECT_EQ(locked.afterTwoUndos, beforeUser) << "the user's own edit stays a step of its own";
    }
    EXPECT_EQ(locked.lines, locked.text.count(u'\n') + 1);
    EXPECT_TRUE(locked.gutterFits);
    EXPECT_TRUE(locked.caretShown);
    EXPECT_TRUE(locked.modified);
  }
  // Prompts seen: one per run (its end, or the error).
  EXPECT_EQ(prompt.asked.size(), 2 * std::size(kLockedRuns));
}

TEST_F(LockedRunTest, TheTextComesOutAsTheScriptSaid) {
  QString before, beforeUser;
  TRunOutcome o = Run(QStringLiteral("Update := 0; SelStart := 0; for i := 1 to 12 do SelText := 'x' + Crlf;"
                                     " SelStart := 40; for i := 1 to 3000 do SelText := 'c'; Update := 1;"
                                     " insertText('[', ']');"),
                      &before, &beforeUser);
  ASSERT_TRUE(o.ok);
  QString expected = QString(QStringLiteral("x\n")).repeated(12) + before;
  expected.insert(40, QString(3000, u'c') + QStringLiteral("[]"));
  EXPECT_EQ(o.text, expected);
  EXPECT_EQ(o.selStart, 40 + 3000 + 1);
  EXPECT_EQ(o.selLength, 0);
  EXPECT_EQ(o.lines, 995 + 12);
}

TEST_F(LockedRunTest, TheWindowPaintsAndResizesWhileUpdatesAreSuspended) {
  // Mid-run, while suspended, the box's turn repaints and resizes the
  // window and draws the editor.
  TAtMessage atAlert;
  bool lockedAtAlert = false;
  int selStartAtAlert = -1;
  atAlert.seen = [&] {
    lockedAtAlert = edit->UpdateLocked();
    selStartAtAlert = edit->SelStart();
    window.resize(640, 200);
    edit->viewport()->repaint();
    edit->repaint();
    EXPECT_FALSE(edit->grab().isNull());
    QCoreApplication::processEvents();
    window.resize(420, 380);
    QCoreApplication::processEvents();
  };
  QString before, beforeUser;
  const TRunOutcome o = Run(QStringLiteral("Update := 0; SelStart := 0;"
                                           " for i := 1 to 1500 do SelText := 'y';"
                                           " for i := 1 to 20 do SelText := Crlf;"
                                           " Alert('見て'); SelText := 'z';"),
                            &before, &beforeUser);
  ASSERT_TRUE(o.ok);
  EXPECT_TRUE(lockedAtAlert);
  EXPECT_EQ(selStartAtAlert, 1500 + 20);
  EXPECT_EQ(o.text, QString(1500, u'y') + QString(20, u'\n') + QStringLiteral("z") + before);
  EXPECT_EQ(o.lines, 995 + 20);
  EXPECT_TRUE(o.gutterFits);
  EXPECT_TRUE(o.caretShown);
  EXPECT_EQ(o.afterOneUndo, before);
}

TEST_F(LockedRunTest, StoppingASuspendedRunResumesUpdates) {
  AfterNextSignal(&host, &TScriptHost::RunStarted, [&] {
    ASSERT_TRUE(WaitUntil([&] { return host.Indicator() && host.Indicator()->isVisible(); }, "the run indicator"));
    host.Indicator()->StopButton()->click();
  });
  QString before, beforeUser;
  const TRunOutcome o =
      Run(QStringLiteral("Update := 0; SelStart := 0; while True do SelText := 'w' + Crlf;"), &before, &beforeUser);
  EXPECT_FALSE(o.ok);
  EXPECT_FALSE(o.locked);
  const int added = int(o.text.size() - before.size()) / 2;
  EXPECT_GT(added, 0);
  EXPECT_EQ(o.text, QString(QStringLiteral("w\n")).repeated(added) + before);
  EXPECT_EQ(o.lines, 995 + added);
  EXPECT_TRUE(o.gutterFits);
  EXPECT_TRUE(o.caretShown);
  EXPECT_EQ(o.afterOneUndo, before);
  EXPECT_EQ(o.afterTwoUndos, beforeUser);
}

}  // namespace
