// The main window's document lifecycle: the save question, open, save as,
// the file history, drops, the command line, the reload question and the
// settings file written on close.
#include "commands/CommandIds.h"
#include "MainWindowFixture.h"
#include "editor/widgets/Coloring.h"
#include "app/DataModule.h"
#include "platform/HelpViewer.h"
#include "midi/DeviceSwitch.h"
#include "midi/MIDI.h"
#include "midi/widgets/MIDIDevCtrl.h"
#include "midi/RecorderBackend.h"
#include "app/Main.h"
#include "editor/widgets/NuvoEdit.h"
#include "common/ScriptedPrompt.h"
#include "editor/widgets/StatusPanels.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>

namespace {

class MainFormTest : public MainWindowFixture {
 protected:
  QStringList HistoryCaptions() const {
    QStringList captions;
    for (QAction* a : form->Menu(CommandId::FileHistory)->actions())
      if (!a->isSeparator()) captions << a->text();
    return captions;
  }
};

TEST_F(MainFormTest, ConfirmDiscardPaths) {
  Start();
  // Unmodified: no question.
  EXPECT_TRUE(form->ConfirmDiscard());
  EXPECT_EQ(prompt.CountOf(TScriptedPrompt::Asked::Message), 0);
  // Cancel keeps the document and refuses.
  Modify();
  prompt.messageAnswers = {pbCancel};
  EXPECT_FALSE(form->ConfirmDiscard());
  EXPECT_TRUE(form->Edit->Modified());
  EXPECT_EQ(prompt.MessageTexts().last(), QStringLiteral("ファイルは変更されています。保存しますか？"));
  // Yes on an untitled document opens Save As; cancelling it refuses.
  prompt.messageAnswers = {pbYes};
  prompt.fileAnswers = {TFileAnswer{false, {}, 1}};
  EXPECT_FALSE(form->ConfirmDiscard());
  EXPECT_EQ(prompt.CountOf(TScriptedPrompt::Asked::SaveFile), 1);
  EXPECT_TRUE(form->Edit->Modified());
  // Yes with a name chosen saves and allows.
  const QString target = docs.filePath(QStringLiteral("saved.zmo"));
  prompt.messageAnswers = {pbYes};
  prompt.fileAnswers = {TFileAnswer{true, target, 1}};
  EXPECT_TRUE(form->ConfirmDiscard());
  EXPECT_EQ(ReadAll(target), QByteArray("x"));
  // No lets the document go, but it stays as it is, changes and all, until
  // something takes its place.
  Modify();
  prompt.messageAnswers = {pbNo};
  EXPECT_TRUE(form->ConfirmDiscard());
  EXPECT_TRUE(form->Edit->Modified());
  EXPECT_EQ(prompt.unexpected, 0);
}

TEST_F(MainFormTest, CancelledSaveQuestionCancelsOpenAndClose) {
  Start();
  Modify();
  prompt.messageAnswers = {pbCancel, pbCancel};
  form->OpenClick();
  EXPECT_EQ(prompt.CountOf(TScriptedPrompt::Asked::OpenFile), 0);
  QCloseEvent close;
  QApplication::sendEvent(form.get(), &close);
  EXPECT_FALSE(close.isAccepted());
  EXPECT_TRUE(form->Edit->Modified());
}

TEST_F(MainFormTest, MidiFileIsNeverLoadedNorRemembered) {
  Start();
  form->Edit->NewText(QStringLiteral("keep"));
  const QString midi = Doc("song.zmo", QByteArray("MThd\0\0\0\x06", 8));
  form->OpenDocument(midi);
  EXPECT_EQ(form->Edit->toPlainText(), QStringLiteral("keep"));
  EXPECT_TRUE(form->FileHistory.Items().isEmpty());
  ASSERT_EQ(prompt.asked.back().message.kind, TPromptKind::Warning);
  EXPECT_TRUE(prompt.MessageTexts().last().startsWith(QStringLiteral("Transkoが見つかりません。")));
}

TEST_F(MainFormTest, HistoryOrderRules) {
  Start();
  const QString a = Doc("a.zmo", "a"), b = Doc("b.zmo", "b"), c = Doc("c.zmo", "c");
  form->OpenDocument(a);
  form->OpenDocument(b);
  form->OpenDocument(c);
  EXPECT_EQ(form->FileHistory.Items(), QStringList({a, b, c}));
  // Opening one already there leaves the order alone.
  form->OpenDocument(b);
  EXPECT_EQ(form->FileHistory.Items(), QStringList({a, b, c}));
  // Save As under a name already there moves it to the front.
  prompt.fileAnswers = {TFileAnswer{true, c, 1}};
  EXPECT_TRUE(form->SaveAsClick());
  EXPECT_EQ(form->FileHistory.Items(), QStringList({c, a, b}));
  // Captions number from 0 and show the file name only.
  EXPECT_EQ(HistoryCaptions(), QStringList({QStringLiteral("&0). c.zmo"), QStringLiteral("&1). a.zmo"),
                                            QStringLiteral("&2). b.zmo"), QStringLiteral("全削除(&R)")}));
  // A click opens the full path.
  form->HistoryClick(1);
  EXPECT_EQ(form->Edit->FileName(), a);
}

TEST_F(MainFormTest, HistoryEntryOfVanishedFileIsOfferedForRemoval) {
  Start();
  const QString a = Doc("a.zmo", "a"), b = Doc("b.zmo", "b");
  form->OpenDocument(a);
  form->OpenDocument(b);
  QFile::remove(a);
  prompt.messageAnswers = {pbNo};
  form->HistoryClick(0);
  EXPECT_EQ(form->FileHistory.Count(), 2);
  prompt.messageAnswers = {pbYes};
  form->HistoryClick(0);
  EXPECT_EQ(form->FileHistory.Items(), QStringList({b}));
  EXPECT_EQ(prompt.MessageTexts().last(), QStringLiteral("このファイルはすでに存在しません、削除しますか？"));
  // "全削除" asks with No as the default.
  prompt.messageAnswers = {pbYes};
  form->AllRemoveClick();
  EXPECT_EQ(prompt.asked.back().message.defaultButton, pbNo);
  EXPECT_TRUE(form->FileHistory.Items().isEmpty());
  EXPECT_EQ(HistoryCaptions(), QStringList({QStringLiteral("全削除(&R)")}));
}

TEST_F(MainFormTest, DropOpensOnlyTheFirstFile) {
  Start();
  const QString a = Doc("a.zmo", "first"), b = Doc("b.zmo", "second");
  form->DropFiles({a, b});
  EXPECT_EQ(form->Edit->toPlainText(), QStringLiteral("first"));
  EXPECT_EQ(form->FileHistory.Items(), QStringList({a}));
}

TEST_F(MainFormTest, CommandLineFileOpensAndOtherArgumentsAreIgnored) {
  const QString a = Doc("a.zmo", "from the command line");
  Start({a});
  EXPECT_EQ(form->Edit->toPlainText(), QStringLiteral("from the command line"));
  form.reset();
  Start({docs.filePath(QStringLiteral("missing.zmo"))});
  EXPECT_TRUE(form->Edit->FileName().isEmpty());
  EXPECT_EQ(prompt.CountOf(TScriptedPrompt::Asked::Message), 0);
}

TEST_F(MainFormTest, ReloadQuestionOncePerChangeInTheBackground) {
  Start();
  const QString a = Doc("a.zmo", "one");
  form->OpenDocument(a);
  datas->ApplicationDeactivate();
  WriteAll(a, "two");
  QFile file(a);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
  file.close();
  prompt.messageAnswers = {pbNo};
  datas->ApplicationActivate();
  EXPECT_EQ(prompt.MessageTexts().size(), 1);
  EXPECT_EQ(form->Edit->toPlainText(), QStringLiteral("one"));
  // No further change: no further question.
  datas->ApplicationDeactivate();
  datas->ApplicationActivate();
  EXPECT_EQ(prompt.MessageTexts().size(), 1);
  // Another change, answered Yes: the file is loaded.
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  file.setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime);
  file.close();
  datas->ApplicationDeactivate();
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  file.setFileTime(QDateTime::currentDateTime().addSecs(20), QFileDevice::FileModificationTime);
  file.close();
  prompt.messageAnswers = {pbYes};
  datas->ApplicationActivate();
  EXPECT_EQ(form->Edit->toPlainText(), QStringLiteral("two"));
  EXPECT_FALSE(form->Edit->Modified());
}

TEST_F(MainFormTest, StatusPanelsFollowTheEditor) {
  Start();
  EXPECT_EQ(form->StatusBar->PanelText(TStatusPanels::Caret), QStringLiteral("1行(1)"));
  EXPECT_EQ(form->StatusBar->PanelText(TStatusPanels::File), QStringLiteral("新規ファイル"));
  EXPECT_EQ(form->StatusBar->PanelText(TStatusPanels::Modified), QStringLiteral("変更なし"));
  form->Edit->ReplaceSelection(QStringLiteral("ab\ncd"), true);
  EXPECT_EQ(form->StatusBar->PanelText(TStatusPanels::Caret), QStringLiteral("2行(3)"));
  EXPECT_EQ(form->StatusBar->PanelText(TStatusPanels::Modified), QStringLiteral("変更あり"));
  QTest::keyClick(form->Edit, Qt::Key_Insert);
  EXPECT_EQ(form->StatusBar->PanelText(TStatusPanels::Insert), QStringLiteral("上書"));
  EXPECT_GT(form->Edit->cursorWidth(), 1);
  QTest::keyClick(form->Edit, Qt::Key_Insert);
  EXPECT_EQ(form->StatusBar->PanelText(TStatusPanels::Insert), QStringLiteral("挿入"));
  EXPECT_EQ(form->Edit->cursorWidth(), 1);
  const QString a = Doc("a.zmo", "a");
  form->Edit->SetModified(false);
  form->OpenDocument(a);
  EXPECT_EQ(form->StatusBar->PanelText(TStatusPanels::File), a);
}

TEST_F(MainFormTest, WelcomeQuestionStoresTheAnswerOrSomeBody) {
  QFile::remove(home.filePath(QStringLiteral("Orlenta.env")));
  prompt.inputAnswers = {TInputAnswer{false, {}}};
  Start();
  EXPECT_EQ(prompt.CountOf(TScriptedPrompt::Asked::Input), 1);
  EXPECT_EQ(form->Settings().YourName, QStringLiteral("SomeBody"));
  // The file exists after the window is closed.
  QCloseEvent close;
  QApplication::sendEvent(form.get(), &close);
  EXPECT_TRUE(close.isAccepted());
  EXPECT_TRUE(ReadAll(home.filePath(QStringLiteral("Orlenta.env"))).contains("YourName=SomeBody"));
}

TEST_F(MainFormTest, ClosingWritesHistoryAndKeepsForeignSections) {
  WriteAll(home.filePath(QStringLiteral("Orlenta.env")),
           "[Personal]\r\nYourName=Tester\r\n[MyScript]\r\nCounter=7\r\n");
  Start();
  const QString a = Doc("a b.zmo", "a");
  form->OpenDocument(a);
  QCloseEvent close;
  QApplication::sendEvent(form.get(), &close);
  ASSERT_TRUE(close.isAccepted());
  const QByteArray written = ReadAll(home.filePath(QStringLiteral("Orlenta.env")));
  EXPECT_TRUE(written.contains("[MyScript]\r\nCounter=7\r\n")) << written.constData();
  EXPECT_TRUE(written.contains(QByteArray("FileHistory=\"") + QDir::toNativeSeparators(a).toLocal8Bit() + "\""))
      << written.constData();
}

TEST_F(MainFormTest, UseDeviceOpensTheStoredDeviceAndFollowsTheApplication) {
  WriteAll(home.filePath(QStringLiteral("Orlenta.env")),
           "[Personal]\r\nYourName=Tester\r\n[ZelmoENV]\r\nDevicenum=1\r\n");
  Start();
  QAction* useDevice = form->MenuItem(CommandId::UseDevice);
  ASSERT_TRUE(useDevice->isEnabled());
  useDevice->trigger();
  EXPECT_TRUE(useDevice->isChecked());
  EXPECT_TRUE(datas->MIDI().IsOpen());
  EXPECT_EQ(datas->MIDI().DeviceId(), 1);
  EXPECT_EQ(form->StatusBar->PanelText(TStatusPanels::Midi), QStringLiteral("MIDI"));
  // The test tone: middle C on and off on channel 0.
  const auto messages = midi.Messages();
  EXPECT_NE(std::find(messages.begin(), messages.end(), std::array<uint8_t, 3>{0x90, 60, 100}), messages.end());
  // Released in the background, reopened on return.
  datas->ApplicationDeactivate();
  EXPECT_FALSE(datas->MIDI().IsOpen());
  datas->ApplicationActivate();
  EXPECT_TRUE(datas->MIDI().IsOpen());
  // Closing the window switches it off.
  QCloseEvent close;
  QApplication::sendEvent(form.get(), &close);
  EXPECT_FALSE(datas->MIDI().IsOpen());
  EXPECT_FALSE(useDevice->isChecked());
  EXPECT_EQ(form->StatusBar->PanelText(TStatusPanels::Midi), QString());
}

TEST_F(MainFormTest, UseDeviceFailureLeavesItOffWithTheMessage) {
  Start();
  midi.FailOpensWith(MidiError::BadDeviceId);
  QAction* useDevice = form->MenuItem(CommandId::UseDevice);
  useDevice->trigger();
  EXPECT_FALSE(useDevice->isChecked());
  EXPECT_FALSE(datas->MIDI().IsOpen());
  ASSERT_FALSE(prompt.MessageTexts().isEmpty());
  EXPECT_TRUE(prompt.MessageTexts().last().startsWith(QStringLiteral("MIDIデバイスを開くことができませんでした。")));
}

// The switch hands the failure back; the data module shows it, after the
// check mark and the status panel have gone off.
TEST_F(MainFormTest, DeviceTakenWhileInTheBackgroundIsReportedOnReturnAndSwitchedOff) {
  Start();
  QAction* useDevice = form->MenuItem(CommandId::UseDevice);
  useDevice->trigger();
  ASSERT_TRUE(datas->MIDI().IsOpen());
  datas->ApplicationDeactivate();
  midi.FailOpensWith(MidiError::Allocated);
  prompt.asked.clear();
  datas->ApplicationActivate();
  EXPECT_FALSE(datas->MIDI().IsOpen());
  EXPECT_FALSE(useDevice->isChecked());
  EXPECT_EQ(form->StatusBar->PanelText(TStatusPanels::Midi), QString());
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].message.kind, TPromptKind::Information);
  EXPECT_EQ(prompt.asked[0].message.text, TDeviceSwitch::OpenFailedMessage());
}

TEST_F(MainFormTest, KeyboardModePlaysTypedKeysInsteadOfInsertingThem) {
  Start();
  form->MenuItem(CommandId::UseDevice)->trigger();
  ASSERT_TRUE(datas->MIDI().IsOpen());
  QAction* keyboardMode = form->MenuItem(CommandId::KeyboardMode);
  keyboardMode->trigger();
  EXPECT_TRUE(keyboardMode->isChecked());
  EXPECT_EQ(form->StatusBar->PanelText(TStatusPanels::Mode), QStringLiteral("鍵盤モード"));
  midi.Clear();
  QTest::keyClick(form->Edit, Qt::Key_T);
  // A release is held back briefly to tell auto-repeat apart: wait for the
  // note to end.
  const auto noteOff = [](const std::array<uint8_t, 3>& m) {
    return m[1] == 60 && ((m[0] & 0xF0) == 0x80 || ((m[0] & 0xF0) == 0x90 && m[2] == 0));
  };
  ASSERT_TRUE(WaitUntil(
      [&] {
        const auto sent = midi.Messages();
        return std::any_of(sent.begin(), sent.end(), noteOff);
      },
      "the held-back key release"));
  EXPECT_EQ(form->Edit->toPlainText(), QString());
  const auto messages = midi.Messages();
  EXPECT_NE(std::find(messages.begin(), messages.end(), std::array<uint8_t, 3>{0x90, 60, 100}), messages.end());
  keyboardMode->trigger();
  EXPECT_FALSE(keyboardMode->isChecked());
  EXPECT_EQ(form->StatusBar->PanelText(TStatusPanels::Mode), QStringLiteral("Orlenta"));
  QTest::keyClick(form->Edit, Qt::Key_T);
  EXPECT_EQ(form->Edit->toPlainText(), QStringLiteral("t"));
}

TEST_F(MainFormTest, WindowCommandsWinOverTheEditorsOwnKeys) {
  Start();
  form->Edit->NewText(QStringLiteral("abc"));
  form->Edit->SetSelection(0, 0);
  // Ctrl+D would delete a character in a plain editor on X11.
  QTest::keyClick(form->Edit, Qt::Key_D, Qt::ControlModifier);
  EXPECT_TRUE(datas->MIDI().IsOpen());
  EXPECT_EQ(form->Edit->toPlainText(), QStringLiteral("abc"));
  QTest::keyClick(form->Edit, Qt::Key_Space, Qt::ControlModifier);
  EXPECT_TRUE(form->MenuItem(CommandId::KeyboardMode)->isChecked());
}

TEST_F(MainFormTest, HelpOpensItsPagesAndTopics) {
  Start();
  form->show();
  QTest::keyClick(form->Edit, Qt::Key_F1);
  auto* viewer = form->findChild<THelpViewer*>();
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->Browser()->documentTitle(), QStringLiteral("Orlentaのヘルプ"));
  form->MenuItem(CommandId::ScriptReference)->trigger();
  EXPECT_EQ(viewer->Browser()->documentTitle(), QStringLiteral("スクリプトリファレンス"));
  // The script editor's topic, and an unknown topic falls back to the contents.
  THelpViewer::ShowTopic(form.get(), 52);
  EXPECT_EQ(viewer->Browser()->documentTitle(), QStringLiteral("スクリプトエディタ"));
  THelpViewer::ShowTopic(form.get(), 9999);
  EXPECT_EQ(viewer->Browser()->documentTitle(), QStringLiteral("Orlentaのヘルプ"));
  EXPECT_EQ(form->findChildren<THelpViewer*>().size(), 1);
}

TEST_F(MainFormTest, SoundControlPaletteIsMadeWhenFirstNeeded) {
  Start();
  EXPECT_EQ(form->findChild<TSoundCtrl*>(), nullptr);
  // Opening the device sends the palette's settings: the palette appears in
  // its designed state and its values go out (reverb 40 on channels 0 and 1).
  form->MenuItem(CommandId::UseDevice)->trigger();
  ASSERT_NE(form->findChild<TSoundCtrl*>(), nullptr);
  const auto messages = midi.Messages();
  EXPECT_NE(std::find(messages.begin(), messages.end(), std::array<uint8_t, 3>{0xB0, 0x5B, 40}), messages.end());
  EXPECT_NE(std::find(messages.begin(), messages.end(), std::array<uint8_t, 3>{0xB1, 0x5B, 40}), messages.end());
  EXPECT_EQ(form->SoundCtrl(), form->findChild<TSoundCtrl*>());
  form.reset();
  Start();
  form->EditorPallete->setCurrentIndex(1);
  EXPECT_NE(form->findChild<TSoundCtrl*>(), nullptr);
  EXPECT_TRUE(form->Frames[1]->isAncestorOf(form->SoundCtrl()));
}

TEST_F(MainFormTest, ColouringSwitchFollowsTheSettingsAndIsStored) {
  WriteAll(home.filePath(QStringLiteral("Orlenta.env")),
           "[Personal]\r\nYourName=Tester\r\n[Coloring]\r\nColoring=5\r\n0=255\r\n");
  Start();
  QAction* coloring = form->MenuItem(CommandId::ColoringOnOff);
  EXPECT_TRUE(coloring->isChecked());
  EXPECT_TRUE(form->Coloring()->Enabled());
  EXPECT_EQ(form->Coloring()->CategoryColors()[0], 255);
  coloring->trigger();
  EXPECT_FALSE(form->Coloring()->Enabled());
  ASSERT_TRUE(form->SaveUpdate());
  EXPECT_TRUE(ReadAll(home.filePath(QStringLiteral("Orlenta.env"))).contains("Coloring=0\r\n"));
}

}  // namespace
