// The script editor dialog, its file dialogs with the preview panel, and
// the command that opens it and runs its text.

#include "AccessibleNames.h"
#include "TestFiles.h"
#include "common/Codec.h"
#include "music/NoteConverter.h"
#include "editor/widgets/NuvoEdit.h"
#include "scripthost/widgets/ScriptEditor.h"
#include "scripthost/widgets/ScriptHost.h"
#include "scripthost/widgets/ScriptRunIndicator.h"
#include "scripthost/ScriptTemplate.h"
#include "common/ScriptedPrompt.h"
#include "scripthost/widgets/TextFileDialog.h"
#include "ModalDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {

class ScriptEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    folder = dir.filePath(QStringLiteral("Script"));
    window.setCentralWidget(edit);
    host.SetIndicatorDelay(0);
  }

  QTemporaryDir dir;
  QString folder;
  QMainWindow window;
  TNuvoEdit* edit = new TNuvoEdit;
  Music::TNoteConverter notes;
  TScriptHost host{&window, edit, &notes};
  TScriptedPrompt prompt;
};

TEST_F(ScriptEditorTest, FirstOpeningShowsTheTemplateAllSelected) {
  TPPAScriptEditor editor(&window, QString(), folder);
  EXPECT_TRUE(QDir(folder).exists()) << "the script folder is created";
  EXPECT_EQ(editor.windowTitle(), QStringLiteral("スクリプトエディタ"));
  EXPECT_EQ(editor.size(), QSize(512, 321));
  EXPECT_EQ(editor.ScriptText(), ScriptTemplate::Text());
  EXPECT_EQ(editor.AFEdit->textCursor().selectedText().size(), ScriptTemplate::Text().size());
  EXPECT_EQ(editor.AFEdit->lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_FALSE(editor.AFEdit->tabChangesFocus());
  struct Button {
    QPushButton* button;
    QWidget* panel;
    const char* caption;
  };
  for (const Button& b : {Button{editor.NewWrite, editor.ControlPanel, "新規作成(&N)"},
                          Button{editor.LoadFromFile, editor.ControlPanel, "開く(&O)"},
                          Button{editor.SaveToFile, editor.ControlPanel, "保存(&S)"},
                          Button{editor.ExecScript, editor.ControlPanel, "実行(&E)"},
                          Button{editor.Close, editor.CtrlPanel, "閉じる(&C)"},
                          Button{editor.Help, editor.CtrlPanel, "ヘルプ(&H)"}}) {
    EXPECT_EQ(b.button->text(), QString::fromUtf8(b.caption));
    EXPECT_EQ(b.button->parentWidget(), b.panel) << b.caption;
    EXPECT_FALSE(b.button->focusPolicy() & Qt::TabFocus) << b.caption;
  }
}

// The text area has no label: a screen reader still names it, and not by
// the script it holds.
TEST_F(ScriptEditorTest, TheTextAreaIsNamed) {
  TPPAScriptEditor editor(&window, QString(), folder);
  editor.show();
  EXPECT_EQ(ExpectEditBoxesNamedByLabels(editor), 1);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(editor.AFEdit)->text(QAccessible::Name), QStringLiteral("スクリプト"));
  editor.close();
}

TEST_F(ScriptEditorTest, ShowsTheLastScriptAndNewWriteBringsBackTheTemplate) {
  TPPAScriptEditor editor(&window, QStringLiteral("begin\nend."), folder);
  EXPECT_EQ(editor.ScriptText(), QStringLiteral("begin\nend."));
  EXPECT_EQ(editor.AFEdit->textCursor().selectedText(), QStringLiteral("begin\u2029end."));
  editor.NewWriteClick();
  EXPECT_EQ(editor.ScriptText(), ScriptTemplate::Text());
  EXPECT_TRUE(prompt.asked.empty()) << "no question before replacing the text";
}

TEST_F(ScriptEditorTest, OpenLoadsACodePage932FileAndSelectsIt) {
  const QString path = dir.filePath(QStringLiteral("elsewhere.p2s"));
  WriteAll(path, Cp932::Encode(QStringLiteral("begin\r\n  Alert('読込');\r\nend.\r\n")));
  prompt.fileAnswers.push_back(TFileAnswer{true, path, 1});
  TPPAScriptEditor editor(&window, QString(), folder);
  editor.LoadFromFileClick();
  ASSERT_EQ(prompt.CountOf(TScriptedPrompt::Asked::OpenFile), 1);
  const TFileRequest& asked = prompt.asked[0].file;
  EXPECT_EQ(asked.filter, QStringLiteral("VADスクリプト(*.p2s)|*.p2s|全てのファイル(*)|*|"));
  EXPECT_EQ(asked.defaultExt, QStringLiteral("p2s"));
  EXPECT_EQ(asked.initialDir, folder);
  EXPECT_TRUE(asked.fileName.isEmpty());
  EXPECT_TRUE(asked.preview);
  EXPECT_EQ(editor.ScriptText(), QStringLiteral("begin\n  Alert('読込');\nend."));
  EXPECT_EQ(editor.AFEdit->textCursor().selectedText().size(), editor.ScriptText().size());

  // Cancel keeps the text.
  editor.LoadFromFileClick();
  EXPECT_EQ(editor.ScriptText(), QStringLiteral("begin\n  Alert('読込');\nend."));
}

TEST_F(ScriptEditorTest, SaveWritesCodePage932LinesWithCrLf) {
  const QString path = dir.filePath(QStringLiteral("saved"));
  prompt.fileAnswers.push_back(TFileAnswer{true, path, 1});
  TPPAScriptEditor editor(&window, QStringLiteral("begin\n  Alert('保存');\nend."), folder);
  editor.SaveToFileClick();
  const TFileRequest& asked = prompt.asked[0].file;
  EXPECT_EQ(asked.filter, QStringLiteral("VADスクリプトファイル(*.p2s)|*.p2s|"));
  EXPECT_EQ(asked.defaultExt, QStringLiteral("p2s"));
  EXPECT_EQ(asked.initialDir, folder);
  EXPECT_EQ(ReadAll(path + QStringLiteral(".p2s")),
            Cp932::Encode(QStringLiteral("begin\r\n  Alert('保存');\r\nend.\r\n")));
}

TEST_F(ScriptEditorTest, SavingTextThatCodePage932CannotHoldAsksFirst) {
  const QString path = dir.filePath(QStringLiteral("emoji.p2s"));
  prompt.fileAnswers.push_back(TFileAnswer{true, path, 1});
  prompt.messageAnswers.push_back(pbNo);
  TPPAScriptEditor editor(&window, QStringLiteral("begin Alert('\U0001F3B5'); end."), folder);
  editor.SaveToFileClick();
  EXPECT_EQ(prompt.CountOf(TScriptedPrompt::Asked::Message), 1);
  EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ScriptEditorTest, HelpAsksForTopic52) {
  TPPAScriptEditor editor(&window, QString(), folder);
  int topic = 0;
  editor.OnHelp = [&](int t) { topic = t; };
  editor.Help->click();
  EXPECT_EQ(topic, 52);
}

// Calls |open| and presses a button of the script editor it shows modally,
// after |before|.
void PressWhenShown(const std::function<void()>& open, const char* name,
                    const std::function<void(TPPAScriptEditor&)>& before = {}) {
  const bool shown = WithModalDialog<TPPAScriptEditor>(open, [name, &before](TPPAScriptEditor& editor) {
    if (before) before(editor);
    editor.findChild<QPushButton*>(QString::fromLatin1(name))->click();
  });
  EXPECT_TRUE(shown) << "the script editor did not show";
}

TEST_F(ScriptEditorTest, RunButtonRunsTheTextAndCloseRunsNothing) {
  window.show();
  PressWhenShown([this] { UseScriptEditorClick(&window, host, folder); }, "ExecScript", [](TPPAScriptEditor& e) {
    e.AFEdit->setPlainText(QStringLiteral("begin insertText('<', '>'); end."));
  });
  EXPECT_EQ(edit->toPlainText(), QStringLiteral("<>"));
  EXPECT_EQ(prompt.MessageTexts(), QStringList{QStringLiteral("スクリプトの実行終了")});

  // Next time the editor shows that script; closing runs nothing and keeps it.
  QString shown;
  PressWhenShown([this] { UseScriptEditorClick(&window, host, folder); }, "Close", [&shown](TPPAScriptEditor& e) {
    shown = e.ScriptText();
    e.AFEdit->setPlainText(QStringLiteral("begin insertText('X', 'X'); end."));
  });
  EXPECT_EQ(shown, QStringLiteral("begin insertText('<', '>'); end."));
  EXPECT_EQ(edit->toPlainText(), QStringLiteral("<>"));
  EXPECT_EQ(host.SourceText(), QStringLiteral("begin insertText('<', '>'); end."));
  EXPECT_EQ(prompt.MessageTexts().size(), 1);
}

TEST(TextFileDialog, PreviewShowsTheFirst1024BytesOfAFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("long.p2s"));
  QByteArray bytes = Cp932::Encode(QStringLiteral("ドレミ\r\n"));
  while (bytes.size() < 3000) bytes += "abcdefghij";
  WriteAll(path, bytes);
  const QString preview = TextFileDialog::PreviewText(path);
  EXPECT_TRUE(preview.startsWith(QStringLiteral("ドレミ\nabc")));
  EXPECT_EQ(Cp932::Encode(preview).size(), 1024 - 1) << "the CR LF is shown as one line break";
  EXPECT_TRUE(TextFileDialog::PreviewText(dir.filePath(QStringLiteral("*.p2s"))).isEmpty());
  EXPECT_TRUE(TextFileDialog::PreviewText(dir.path()).isEmpty());
  EXPECT_TRUE(TextFileDialog::PreviewText(dir.filePath(QStringLiteral("none.p2s"))).isEmpty());
}

TEST(TextFileDialog, FilterExtensions) {
  struct Case {
    const char* filter;
    const char* ext;
  };
  for (const Case& c : {Case{"VADスクリプト(*.p2s) (*.p2s)", "p2s"}, Case{"全てのファイル(*) (*)", ""},
                        Case{"Text (*.txt *.p2s)", "txt"}, Case{"*.zmo", "zmo"}, Case{"Any (*.*)", ""}})
    EXPECT_EQ(TextFileDialog::ExtensionOfFilter(QString::fromUtf8(c.filter)), QString::fromUtf8(c.ext)) << c.filter;
}

TEST(TextFileDialog, AttachedPanelPreviewsAndFollowsTheFilter) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("a.p2s"));
  WriteAll(path, Cp932::Encode(QStringLiteral("begin\r\nend.\r\n")));
  QFileDialog dialog(nullptr, QString(), dir.path());
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setNameFilters({QStringLiteral("VADスクリプト(*.p2s) (*.p2s)"), QStringLiteral("テキスト (*.txt)")});
  TextFileDialog::Attach(dialog);
  auto* check = dialog.findChild<QCheckBox*>(QStringLiteral("PreviewCheck"));
  auto* view = dialog.findChild<QPlainTextEdit*>(QStringLiteral("PreviewText"));
  ASSERT_NE(check, nullptr);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(check->text(), QStringLiteral("内容をプレビューする(&P)"));
  EXPECT_TRUE(check->isChecked());
  EXPECT_TRUE(view->isReadOnly());

  emit dialog.currentChanged(path);
  EXPECT_EQ(view->toPlainText(), QStringLiteral("begin\nend.\n"));
  check->setChecked(false);
  emit dialog.currentChanged(path);
  EXPECT_TRUE(view->toPlainText().isEmpty());

  auto* nameEdit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(nameEdit, nullptr);
  nameEdit->setText(QStringLiteral("song.p2s"));
  emit dialog.filterSelected(QStringLiteral("テキスト (*.txt)"));
  EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("txt"));
  EXPECT_EQ(nameEdit->text(), QStringLiteral("song.txt"));
}

// The buttons sit on the right (top to bottom) and at the bottom (Close
// before Help) of the text.  ORLENTA_SCREENSHOTS=<folder> also saves
// pictures of the dialog and the running indicator for a look by eye.
TEST_F(ScriptEditorTest, ButtonsSitBesideAndBelowTheText) {
  TPPAScriptEditor editor(&window, QString(), folder);
  editor.show();
  QApplication::processEvents();
  const auto inDialog = [&editor](QWidget* w) { return QRect(w->mapTo(&editor, QPoint(0, 0)), w->size()); };
  const QRect text = inDialog(editor.AFEdit);
  EXPECT_GE(inDialog(editor.ControlPanel).left(), text.right());
  EXPECT_GE(inDialog(editor.CtrlPanel).top(), text.bottom());
  const QList<QPushButton*> column{editor.NewWrite, editor.LoadFromFile, editor.SaveToFile, editor.ExecScript};
  for (qsizetype i = 1; i < column.size(); ++i) EXPECT_GT(inDialog(column[i]).top(), inDialog(column[i - 1]).bottom());
  EXPECT_GT(inDialog(editor.Help).left(), inDialog(editor.Close).right());
  EXPECT_GT(text.width(), editor.width() / 2);

  TScriptRunIndicator indicator(&window, [] {});
  indicator.Start(0);
  QApplication::processEvents();
  EXPECT_TRUE(indicator.isVisible());

  const QString out = qEnvironmentVariable("ORLENTA_SCREENSHOTS");
  if (!out.isEmpty()) {
    editor.grab().save(QDir(out).filePath(QStringLiteral("scripteditor.png")));
    indicator.grab().save(QDir(out).filePath(QStringLiteral("indicator.png")));
  }
  indicator.Finish();
  EXPECT_FALSE(indicator.isVisible());
}

}  // namespace
