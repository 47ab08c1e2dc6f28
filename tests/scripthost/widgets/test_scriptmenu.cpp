// The Script menu lists the script folder each time it opens and runs
// exactly the file an item names.

#include "common/Codec.h"
#include "music/NoteConverter.h"
#include "editor/widgets/NuvoEdit.h"
#include "scripthost/widgets/ScriptHost.h"
#include "scripthost/widgets/ScriptMenu.h"
#include "common/ScriptedPrompt.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QTemporaryDir>

namespace {

class ScriptMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    folder = dir.filePath(QStringLiteral("Script"));
    ASSERT_TRUE(QDir().mkpath(folder));
    window.setCentralWidget(edit);
    editorItem = menu.addAction(QStringLiteral("スクリプトの使用(&S)..."));
    host.SetIndicatorDelay(0);
  }

  void WriteScript(const QString& name, const QString& body) {
    QFile file(QDir(folder).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Cp932::Encode(QStringLiteral("begin ") + body + QStringLiteral(" end.")));
  }

  QStringList Texts() const {
    QStringList texts;
    for (QAction* a : menu.actions()) texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
  }

  QTemporaryDir dir;
  QString folder;
  QMainWindow window;
  TNuvoEdit* edit = new TNuvoEdit;
  Music::TNoteConverter notes;
  TScriptHost host{&window, edit, &notes};
  QMenu menu;
  QAction* editorItem = nullptr;
  TScriptedPrompt prompt;
};

TEST_F(ScriptMenuTest, ListsScriptFilesNumberedInFolderOrder) {
  WriteScript(QStringLiteral("b.p2s"), QString());
  WriteScript(QStringLiteral("a.p2s"), QString());
  WriteScript(QStringLiteral("my.test.p2s"), QString());
  WriteScript(QStringLiteral("R&B.P2S"), QString());
  WriteScript(QStringLiteral("notes.txt"), QString());
  ASSERT_TRUE(QDir().mkpath(QDir(folder).filePath(QStringLiteral("folder.p2s"))));
  TScriptMenu scripts(&menu, host, folder);
  emit menu.aboutToShow();

  const QStringList files = scripts.Files();
  EXPECT_EQ(QSet<QString>(files.begin(), files.end()),
            (QSet<QString>{QStringLiteral("b.p2s"), QStringLiteral("a.p2s"), QStringLiteral("my.test.p2s"),
                           QStringLiteral("R&B.P2S")}));
  QStringList expected{editorItem->text(), QStringLiteral("-")};
  for (qsizetype i = 0; i < files.size(); ++i) {
    QString name = files[i].left(files[i].lastIndexOf(u'.'));
    expected << QStringLiteral("&%1). %2").arg(i + 1).arg(name.replace(u'&', QStringLiteral("&&")));
  }
  EXPECT_EQ(Texts(), expected);
  ASSERT_EQ(scripts.Items().size(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(scripts.Items()[i]->objectName(), QStringLiteral("Script0%1").arg(i));
    EXPECT_EQ(scripts.Items()[i]->data().toInt(), i);
  }

  // Opening again lists afresh, without doubling the items.
  QFile::remove(QDir(folder).filePath(QStringLiteral("b.p2s")));
  emit menu.aboutToShow();
  EXPECT_EQ(menu.actions().size(), 2 + 3);
  EXPECT_EQ(menu.actions().first(), editorItem);
}

TEST_F(ScriptMenuTest, AnEmptyOrMissingFolderLeavesOnlyTheFirstItem) {
  TScriptMenu empty(&menu, host, folder);
  emit menu.aboutToShow();
  EXPECT_EQ(menu.actions(), QList<QAction*>{editorItem});

  QMenu other;
  QAction* first = other.addAction(QStringLiteral("first"));
  TScriptMenu missing(&other, host, dir.filePath(QStringLiteral("nowhere")));
  emit other.aboutToShow();
  EXPECT_EQ(other.actions(), QList<QAction*>{first});
}

TEST_F(ScriptMenuTest, ChoosingAnItemRunsExactlyThatFile) {
  WriteScript(QStringLiteral("my.test.p2s"), QStringLiteral("Alert('my.test');"));
  WriteScript(QStringLiteral("my.p2s"), QStringLiteral("Alert('my');"));
  TScriptMenu scripts(&menu, host, folder);
  emit menu.aboutToShow();
  const qsizetype at = scripts.Files().indexOf(QStringLiteral("my.test.p2s"));
  ASSERT_GE(at, 0);
  EXPECT_TRUE(scripts.Items()[at]->text().endsWith(QStringLiteral("). my.test")));
  scripts.Items()[at]->trigger();
  EXPECT_EQ(prompt.MessageTexts(), (QStringList{QStringLiteral("my.test"), QStringLiteral("スクリプトの実行終了")}));
  EXPECT_TRUE(host.SourceText().contains(QStringLiteral("my.test")));
}

TEST_F(ScriptMenuTest, AFileRemovedAfterListingIsReported) {
  WriteScript(QStringLiteral("gone.p2s"), QStringLiteral("Alert('ran');"));
  TScriptMenu scripts(&menu, host, folder);
  emit menu.aboutToShow();
  QFile::remove(QDir(folder).filePath(QStringLiteral("gone.p2s")));
  scripts.Items()[0]->trigger();
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].message.kind, TPromptKind::Error);
  EXPECT_NE(prompt.asked[0].message.text, QStringLiteral("ran"));
}

}  // namespace
