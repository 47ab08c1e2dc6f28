// The settings dialog on its own: the option-set and player lists with their
// dialogs and the removal question, the member list that only the last
// colour entry enables, the help topic of each page, and the path grid.

#include "WidgetActions.h"
#include "common/ScriptedPrompt.h"
#include "dialogs/ColorCombo.h"
#include "dialogs/ENVDlg.h"
#include "platform/HelpViewer.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

namespace {

QStringList Entries(const QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

TENVValues StartValues() {
  TENVValues v;
  v.CommandStr = QStringLiteral("*x *p *e *a");
  v.ZelmoCostom = {QStringLiteral("fast(*x *p)"), QStringLiteral("*i")};
  v.CustomPlayer = QStringLiteral("/usr/bin/std zelmo");
  v.Players = {QStringLiteral("/usr/bin/a midi"), QStringLiteral("/usr/bin/b file")};
  for (int i = 0; i < kWorkingColorCount; ++i) v.Colors[size_t(i)] = 0x10 * i;
  v.MemberColors = DefaultMemberColors();
  v.FontName = QStringLiteral("IPAGothic");
  return v;
}

class EnvDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    // The small dialogs answer like a user who types a suffix and presses OK.
    context.EditOptions = [this](QWidget*, QString& entry, bool hideTitle) {
      optionCalls << QStringLiteral("%1|%2").arg(entry).arg(hideTitle);
      if (!answerOk) return false;
      entry += QStringLiteral(" *s");
      return true;
    };
    context.EditPlayer = [this](QWidget*, QString& entry) {
      playerCalls << entry;
      if (!answerOk) return false;
      entry = QStringLiteral("/opt/new midi");
      return true;
    };
    context.ReadPaths = [] { return std::array<QString, 3>{}; };
    context.WritePaths = [](const std::array<QString, 3>&) {};
    context.DeviceEntries = [] { return QStringList{QStringLiteral("Synth Version:1.00")}; };
  }

  TScriptedPrompt prompt;
  TENVContext context;
  QStringList optionCalls;
  QStringList playerCalls;
  bool answerOk = true;
};

TEST_F(EnvDialog, OptionSetsAreAddedEditedAndRemovedOnlyAfterYes) {
  TOrlentaENVDialog d(context, StartValues());
  // Removing and editing wait for a click on an entry.
  EXPECT_FALSE(d.Remove->isEnabled());
  EXPECT_FALSE(d.Edit->isEnabled());
  ClickRow(d.CustomOpen, 0);
  EXPECT_TRUE(d.Remove->isEnabled());
  EXPECT_TRUE(d.Edit->isEnabled());

  QTest::mouseClick(d.Edit, Qt::LeftButton);
  EXPECT_EQ(optionCalls.takeFirst(), QStringLiteral("fast(*x *p)|0")) << "edited from the selected entry";
  QTest::mouseClick(d.Add, Qt::LeftButton);
  EXPECT_EQ(optionCalls.takeFirst(), QStringLiteral("|0")) << "added from an empty entry";
  EXPECT_EQ(Entries(d.CustomOpen), (QStringList{"fast(*x *p) *s", "*i", " *s"}));

  answerOk = false;  // Cancel in the small dialog changes nothing
  QTest::mouseClick(d.Add, Qt::LeftButton);
  QTest::mouseClick(d.Edit, Qt::LeftButton);
  EXPECT_EQ(optionCalls.size(), 2);
  optionCalls.clear();
  EXPECT_EQ(d.CustomOpen->count(), 3);
  EXPECT_EQ(d.CustomOpen->item(0)->text(), QStringLiteral("fast(*x *p) *s"));

  prompt.messageAnswers = {pbNo, pbYes};
  ClickRow(d.CustomOpen, 1);
  QTest::mouseClick(d.Remove, Qt::LeftButton);
  EXPECT_EQ(d.CustomOpen->count(), 3) << "No keeps it";
  QTest::mouseClick(d.Remove, Qt::LeftButton);
  EXPECT_EQ(Entries(d.CustomOpen), (QStringList{"fast(*x *p) *s", " *s"}));
  ASSERT_EQ(prompt.asked.size(), 2u);
  EXPECT_EQ(prompt.asked[0].message.text, QStringLiteral("この設定を削除しますか？"));
  EXPECT_EQ(prompt.asked[0].message.buttons, pbYes | pbNo);
  EXPECT_FALSE(d.Remove->isEnabled());
  EXPECT_FALSE(d.Edit->isEnabled());
  EXPECT_EQ(d.Values().ZelmoCostom, (QStringList{"fast(*x *p) *s", " *s"}));

  // The default options: the dialog without its title.
  answerOk = true;
  d.findChild<QToolButton*>(QStringLiteral("ZelmoDefaultEllipsis"))->click();
  EXPECT_EQ(optionCalls.takeFirst(), QStringLiteral("*x *p *e *a|1"));
  EXPECT_EQ(d.Values().CommandStr, QStringLiteral("*x *p *e *a *s"));
}

TEST_F(EnvDialog, PlayersWorkAlikeWithThePlayerDialog) {
  TOrlentaENVDialog d(context, StartValues());
  EXPECT_FALSE(d.CRemove->isEnabled());
  ClickRow(d.CustomPlayerList, 1);
  QTest::mouseClick(d.CEdit, Qt::LeftButton);
  EXPECT_EQ(playerCalls.takeFirst(), QStringLiteral("/usr/bin/b file"));
  QTest::mouseClick(d.CAdd, Qt::LeftButton);
  EXPECT_EQ(playerCalls.takeFirst(), QString());
  prompt.messageAnswers = {pbYes};
  ClickRow(d.CustomPlayerList, 0);
  QTest::mouseClick(d.CRemove, Qt::LeftButton);
  EXPECT_EQ(d.Values().Players, (QStringList{"/opt/new midi", "/opt/new midi"}));
  d.findChild<QToolButton*>(QStringLiteral("CustomPlayerEllipsis"))->click();
  EXPECT_EQ(playerCalls.takeFirst(), QStringLiteral("/usr/bin/std zelmo"));
  EXPECT_EQ(d.Values().CustomPlayer, QStringLiteral("/opt/new midi"));
}

TEST_F(EnvDialog, WithoutTheSmallDialogsAddingAndEditingAreDisabled) {
  context.EditOptions = nullptr;
  context.EditPlayer = nullptr;
  TOrlentaENVDialog d(context, StartValues());
  EXPECT_FALSE(d.Add->isEnabled());
  EXPECT_FALSE(d.CAdd->isEnabled());
  ClickRow(d.CustomOpen, 0);
  EXPECT_TRUE(d.Remove->isEnabled()) << "removing needs no dialog";
  EXPECT_FALSE(d.Edit->isEnabled());
}

TEST_F(EnvDialog, TheMemberListIsForTheLastEntryOnly) {
  TOrlentaENVDialog d(context, StartValues());
  EXPECT_EQ(d.ColoringList->count(), 18);
  EXPECT_EQ(d.ColoringList->item(17)->text(), QStringLiteral("メンバ･フィンガー宣言"));
  EXPECT_EQ(d.ColoringList->currentRow(), 0);
  EXPECT_FALSE(d.MembersList->isEnabled());
  EXPECT_EQ(d.MembersList->count(), 16);
  EXPECT_EQ(d.MembersList->item(15)->text(), QStringLiteral("Z"));

  ClickRow(d.ColoringList, 5);
  EXPECT_FALSE(d.MembersList->isEnabled());
  EXPECT_EQ(d.ColorCombo->Color(), 0x50);
  d.ColorCombo->setCurrentIndex(d.ColorCombo->findText(QStringLiteral("白")));
  emit d.ColorCombo->activated(d.ColorCombo->currentIndex());
  EXPECT_EQ(d.Values().Colors[5], 0xFFFFFF);

  ClickRow(d.ColoringList, 17);
  EXPECT_TRUE(d.MembersList->isEnabled());
  ClickRow(d.MembersList, 15);  // Z
  EXPECT_EQ(d.ColorCombo->Color(), DefaultMemberColors()[16]);
  EXPECT_EQ(d.ColorCombo->currentText(), QStringLiteral("Zメンバ")) << "the member colours are named entries";
  d.ColorCombo->setCurrentIndex(d.ColorCombo->findText(QStringLiteral("赤")));
  emit d.ColorCombo->activated(d.ColorCombo->currentIndex());
  const TENVValues v = d.Values();
  EXPECT_EQ(v.MemberColors[16], 0x0000FF);
  EXPECT_EQ(v.Colors[5], 0xFFFFFF) << "the entry's colour is untouched";
  EXPECT_EQ(v.MemberColors[17], DefaultMemberColors()[17]) << "the blank is carried along";

  // A colour no entry has is shown as an entry of its own.
  ClickRow(d.ColoringList, 3);
  EXPECT_EQ(d.ColorCombo->Color(), 0x30);
  EXPECT_EQ(d.ColorCombo->currentText(), QStringLiteral("#300000"));
}

TEST_F(EnvDialog, HelpShowsTheTopicOfThePage) {
  TOrlentaENVDialog d(context, StartValues());
  for (int page = 0; page < 4; ++page) {
    d.PageControl->setCurrentIndex(page);
    QTest::mouseClick(d.HelpBtn, Qt::LeftButton);
    auto* help = d.findChild<THelpViewer*>();
    ASSERT_NE(help, nullptr);
    const QUrl topic = THelpViewer::TopicUrl(TOrlentaENVDialog::kHelpTopics[page]);
    EXPECT_NE(topic, THelpViewer::ContentsUrl(THelpViewer::Book::Orlenta)) << "topic " << page;
    EXPECT_EQ(help->Browser()->source(), topic);
    EXPECT_FALSE(help->Browser()->toPlainText().isEmpty());
  }
}

TEST_F(EnvDialog, APathIsChosenByDoubleClickWithItsRowsFilter) {
  TOrlentaENVDialog d(context, StartValues());
  EXPECT_EQ(d.PathList->item(2, 0)->text(), QStringLiteral("オフラインマニュアル"));
  prompt.fileAnswers = {{true, QStringLiteral("/opt/zelmo/Transko.exe"), 1}, {false, {}, 1}};
  d.PathListDblClick(1);
  d.PathListDblClick(2);
  ASSERT_EQ(prompt.asked.size(), 2u);
  EXPECT_EQ(prompt.asked[0].file.filter, QStringLiteral("Transko.exe|Transko.exe|"));
  EXPECT_EQ(prompt.asked[1].file.filter, QStringLiteral("オフラインマニュアル(o_index?.htm)|o_index?.htm|"));
  EXPECT_EQ(d.Values().Paths[1], QStringLiteral("/opt/zelmo/Transko.exe"));
  EXPECT_EQ(d.Values().Paths[2], QString()) << "Cancel keeps the row";

  context.ReadPaths = nullptr;  // no Zelmo integration: the grid is disabled
  TOrlentaENVDialog without(context, StartValues());
  EXPECT_FALSE(without.PathList->isEnabled());
}

TEST_F(EnvDialog, ADeviceNotListedNowIsKeptRatherThanReplacedByTheFirst) {
  TENVValues values = StartValues();
  values.Devicenum = 2;  // the ports 0 … 2 existed when it was chosen
  TOrlentaENVDialog d(context, values);
  ASSERT_EQ(d.MIDIDevice->count(), 4);
  EXPECT_EQ(d.MIDIDevice->currentIndex(), 3);
  EXPECT_EQ(d.MIDIDevice->currentText(), QStringLiteral("(見つからないデバイス 2)"));
  EXPECT_EQ(d.Values().Devicenum, 2) << "OK without touching the list keeps the device";
  d.MIDIDevice->setCurrentIndex(0);
  EXPECT_EQ(d.Values().Devicenum, -1);
}

}  // namespace
