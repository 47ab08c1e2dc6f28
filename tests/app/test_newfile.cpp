// "新規作成" as the user drives it: Ctrl+N's item asks about unsaved changes
// first, the real dialog opens with the settings' values, OK starts an
// untitled, unmodified document with the header, Cancel keeps the old one;
// the basic-data buttons go through the scripted file dialogs into a real
// folder.

#include "AccessibleNames.h"
#include "WidgetActions.h"
#include "MainWindowFixture.h"
#include "commands/CommandIds.h"
#include "common/HistoryLists.h"
#include "dialogs/HistoryCombo.h"
#include "dialogs/NewWriteDlg.h"
#include "platform/HelpViewer.h"
#include "FreshHistory.h"
#include "ModalDialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <functional>

namespace {

class NewFileTest : public MainWindowFixture {
 protected:
  // Made before the window starts: it starts with empty history lists.
  TFreshHistory history;

  void SetUp() override {
    MainWindowFixture::SetUp();
    WriteAll(home.filePath(QStringLiteral("Orlenta.env")),
             "[Personal]\r\nYourName=Tester\r\nMailAddr=t@example.org\r\nHomePage=https://example.org/t\r\n");
    Start();
  }

  // Triggers "新規作成" and, while its dialog is modal, hands it to |act|.
  bool WithDialog(const std::function<void(TNewWriteDialog&)>& act) {
    return WithModalDialog<TNewWriteDialog>([this] { form->MenuItem(CommandId::New1)->trigger(); }, act);
  }
};

TEST_F(NewFileTest, OkStartsAnUntitledUnmodifiedDocumentWithTheHeader) {
  const QString path = Doc("old.zmo", "old text\r\n");
  form->OpenDocument(path);
  ASSERT_EQ(form->Edit->FileName(), path);
  ASSERT_TRUE(WithDialog([](TNewWriteDialog& d) {
    d.Title->setText(QStringLiteral("春"));
    d.Composer->setEditText(QString());
    d.MailAddress->clear();
    d.URL->clear();
    d.OKBtn->click();
  }));
  EXPECT_EQ(form->Edit->toPlainText(),
            QStringLiteral(";+------------------------------+\n;曲名        ：春\n"
                           ";+------------------------------+\n*HEAD\"春\"\n"));
  EXPECT_TRUE(form->Edit->FileName().isEmpty());
  EXPECT_FALSE(form->Edit->Modified());
}

TEST_F(NewFileTest, DialogStartsFromTheSettingsAndDefaults) {
  ASSERT_TRUE(WithDialog([](TNewWriteDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("新規作成"));
    EXPECT_EQ(d.Composer->currentText(), QStringLiteral("Tester"));
    EXPECT_EQ(d.MailAddress->text(), QStringLiteral("t@example.org"));
    EXPECT_EQ(d.URL->text(), QStringLiteral("https://example.org/t"));
    EXPECT_TRUE(d.Title->text().isEmpty());
    EXPECT_TRUE(d.OutPutHeader->isChecked());
    // The header switch sits in the caption line of "曲データ", after the
    // caption's text and above the first field.
    const QRect header = d.OutPutHeader->geometry();
    EXPECT_EQ(d.OutPutHeader->parentWidget(), d.SongData);
    EXPECT_GT(header.left(), d.SongData->fontMetrics().horizontalAdvance(d.SongData->title()));
    EXPECT_LT(header.bottom(), d.Composer->geometry().top());
    EXPECT_LT(header.top(), d.SongData->fontMetrics().height());
    EXPECT_FALSE(d.UseMakeDate->isChecked());
    EXPECT_FALSE(d.EditerTag->isChecked());
    EXPECT_EQ(d.MakeDate->date(), QDate::currentDate());
    EXPECT_EQ(d.MakeDate->displayFormat(), QStringLiteral("yyyy/MM/dd"));
    EXPECT_TRUE(d.Genre->currentText().isEmpty());
    EXPECT_EQ(d.Genre->count(), 11);
    EXPECT_EQ(d.Genre->itemText(4), QStringLiteral("アニメ･ソング"));
    EXPECT_EQ(d.Composer->accessibleName(), QStringLiteral("作曲者"));
    EXPECT_EQ(d.Arranger->HistoryCount(), 20);
    d.HelpBtn->click();
    auto* viewer = d.findChild<THelpViewer*>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->Browser()->source(), THelpViewer::TopicUrl(16));
  }));
  EXPECT_EQ(HistoryLists()[3], QStringList{QStringLiteral("Tester")});
}

TEST_F(NewFileTest, UnsavedChangesAreAskedAboutFirstAndCancelKeepsTheDocument) {
  form->Edit->NewText(QStringLiteral("mine"));
  Modify();
  // Cancel at the save question: no dialog at all.
  prompt.messageAnswers = {pbCancel};
  EXPECT_FALSE(WithDialog([](TNewWriteDialog&) {}));
  // No at the save question, then Cancel in the dialog: the old text stays.
  prompt.messageAnswers = {pbNo};
  EXPECT_TRUE(WithDialog([](TNewWriteDialog& d) {
    d.Arranger->setEditText(QStringLiteral("編曲者A"));
    d.CancelBtn->click();
  }));
  EXPECT_EQ(form->Edit->toPlainText(), QStringLiteral("xmine"));
  EXPECT_TRUE(form->Edit->Modified());
  EXPECT_EQ(prompt.CountOf(TScriptedPrompt::Asked::Message), 2);
  // The arranger box shares list 5 and recorded its text despite Cancel.
  EXPECT_EQ(HistoryLists()[5], QStringList{QStringLiteral("編曲者A")});
}

TEST_F(NewFileTest, TheFirstToolButtonOpensTheDialog) {
  QToolButton* first = nullptr;
  for (QToolBar* bar : form->findChildren<QToolBar*>())
    for (QAction* action : bar->actions())
      if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)); button && !first)
        first = button;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->defaultAction(), form->MenuItem(CommandId::New1));
  EXPECT_EQ(form->MenuItem(CommandId::New1)->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
}

TEST_F(NewFileTest, BasicDataSavedAndLoadedThroughTheButtons) {
  const QString path = docs.filePath(QStringLiteral("me.zbd"));
  WriteAll(path, "[other]\r\nx=1\r\n");
  ASSERT_TRUE(WithDialog([&](TNewWriteDialog& d) {
    d.Lylics->setEditText(QStringLiteral("作詞=者"));
    d.Genre->setEditText(QStringLiteral("そのほか"));
    d.EditerTag->setChecked(true);
    prompt.fileAnswers = {{true, path, 1}};
    d.SaveToFile->click();
    ASSERT_EQ(prompt.asked.back().type, TScriptedPrompt::Asked::SaveFile);
    EXPECT_EQ(prompt.asked.back().file.filter, QStringLiteral("Orlenta基礎データ(*.zbd)|*.zbd|"));
    EXPECT_EQ(prompt.asked.back().file.defaultExt, QStringLiteral("zbd"));
    // Change the fields, then load them back.
    d.Lylics->setEditText(QString());
    d.Genre->setEditText(QString());
    d.EditerTag->setChecked(false);
    d.Composer->setEditText(QStringLiteral("changed"));
    prompt.fileAnswers = {{true, path, 1}};
    d.LoadFromFile->click();
    EXPECT_EQ(d.Lylics->currentText(), QStringLiteral("作詞=者"));
    EXPECT_EQ(d.Genre->currentText(), QStringLiteral("そのほか"));
    EXPECT_EQ(d.Composer->currentText(), QStringLiteral("Tester"));
    EXPECT_TRUE(d.EditerTag->isChecked());
    // Cancelled file dialogs change nothing.
    prompt.fileAnswers = {{false, QString(), 1}};
    d.Composer->setEditText(QStringLiteral("kept"));
    d.LoadFromFile->click();
    EXPECT_EQ(d.Composer->currentText(), QStringLiteral("kept"));
    // A file that cannot be read says so and leaves the fields.
    prompt.fileAnswers = {{true, docs.filePath(QStringLiteral("gone.zbd")), 1}};
    d.LoadFromFile->click();
    EXPECT_EQ(prompt.asked.back().message.kind, TPromptKind::Error);
    EXPECT_EQ(d.Composer->currentText(), QStringLiteral("kept"));
    // One that cannot be written says so too.
    prompt.fileAnswers = {{true, docs.filePath(QStringLiteral("no/dir.zbd")), 1}};
    d.SaveToFile->click();
    EXPECT_EQ(prompt.asked.back().type, TScriptedPrompt::Asked::Message);
    EXPECT_EQ(prompt.asked.back().message.kind, TPromptKind::Error);
    EXPECT_TRUE(d.isVisible());
  }));
  EXPECT_TRUE(ReadAll(path).startsWith("[other]\r\nx=1\r\n"));
}

// A screen reader announces each box by its label, as it opens with the
// settings' values and after a basic-data file filled the others.
TEST_F(NewFileTest, EveryBoxIsNamedByItsLabelWhateverItHolds) {
  const QString path = docs.filePath(QStringLiteral("data.zbd"));
  ASSERT_TRUE(WithDialog([&](TNewWriteDialog& d) {
    d.Lylics->setEditText(QStringLiteral("作詞家"));
    d.Arranger->setEditText(QStringLiteral("編曲家"));
    d.Genre->setEditText(QStringLiteral("民謡"));
    prompt.fileAnswers = {{true, path, 1}};
    d.SaveToFile->click();
  }));
  ASSERT_TRUE(WithDialog([&](TNewWriteDialog& d) {
    const struct {
      QWidget* box;
      const char* name;
    } boxes[] = {{d.Title, "曲名"},         {d.Composer, "作曲者"}, {d.Lylics, "作詞者"},
                 {d.Arranger, "編曲者"},    {d.Genre, "ジャンル"},  {d.MailAddress, "メール"},
                 {d.URL, "ﾎｰﾑﾍﾟｰｼﾞ"}, {d.MakeDate, "作成日"}};
    auto expectNames = [&](const char* when) {
      for (const auto& b : boxes)
        EXPECT_EQ(QAccessible::queryAccessibleInterface(b.box)->text(QAccessible::Name), QString::fromUtf8(b.name))
            << when << " " << b.name;
    };
    ASSERT_EQ(d.Composer->currentText(), QStringLiteral("Tester"));
    expectNames("as opened");
    EXPECT_EQ(ExpectEditBoxesNamedByLabels(d), 8);
    prompt.fileAnswers = {{true, path, 1}};
    d.LoadFromFile->click();
    ASSERT_EQ(d.Genre->currentText(), QStringLiteral("民謡"));
    expectNames("after loading");
    EXPECT_EQ(ExpectEditBoxesNamedByLabels(d), 8);
  }));
}

}  // namespace
