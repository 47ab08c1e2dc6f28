// The option-set dialog and the player dialog as the settings dialog uses
// them: load an entry, show, click, OK, read the entry back.
#include "AccessibleNames.h"
#include "ScopedEnv.h"
#include "common/ScriptedPrompt.h"
#include "zelmo/CmdOptions.h"
#include "zelmo/PathWithName.h"
#include "zelmo/ZelmoEntries.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

using namespace ZelmoEntries;

// Shows |dialog| modally, runs |user| on it once shown, and returns exec()'s result.
int RunDialog(QDialog& dialog, std::function<void(QDialog&)> user) {
  QTimer::singleShot(0, &dialog, [&dialog, user] {
    user(dialog);
    if (dialog.isVisible()) dialog.reject();
  });
  return dialog.exec();
}

void ClickOk(QDialog& dialog) {
  QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

// Check boxes and radio items take clicks on their mark and caption only.
void ClickBox(QAbstractButton* box) {
  ASSERT_NE(box, nullptr);
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

QCheckBox* BoxOf(QDialog& dialog, const char* option) {
  for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
    if (box->text().endsWith(QLatin1String(option))) return box;
  return nullptr;
}

TEST(CmdOptionDialog, RoundTripsOfOptionSets) {
  const struct {
    const char* entry;
    bool titleVisible;
    const char* shown;   // CmdOption once shown
    const char* result;  // after OK without changes
  } cases[] = {
      {"", true, "*x *p *e *a", "*x *p *e *a"},                 // nothing loaded: the defaults
      {"静かに(*i *x)", true, "*i *x", "静かに(*i *x)"},
      {"*m *s", true, "*m *s", "*m *s"},                        // no title
      {"書き出し(*x *o)", true, "*x", "書き出し(*x)"},           // "*o" has no box: dropped
      {"(a)b(*p)", true, "*p", "*p"},                           // splits at the first bracket: no title
      {"*x *p", false, "*x *p", "*x *p"},                       // normal play's options: no title row
  };
  for (const auto& c : cases) {
    TCmdOptionDialog dialog;
    dialog.SetTitleVisible(c.titleVisible);
    dialog.LoadOptions(QString::fromUtf8(c.entry));
    QString shown;
    const int result = RunDialog(dialog, [&](QDialog& d) {
      shown = dialog.CmdOption->text();
      EXPECT_EQ(dialog.findChild<QWidget*>(QStringLiteral("TitlePanel"))->isVisible(), c.titleVisible);
      ClickOk(d);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(shown, QString::fromUtf8(c.shown)) << c.entry;
    EXPECT_EQ(dialog.ResultEntry(), QString::fromUtf8(c.result)) << c.entry;
  }
}

TEST(CmdOptionDialog, ClicksRebuildTheOptionsInBoxOrder) {
  TCmdOptionDialog dialog;
  dialog.LoadOptions(QStringLiteral("曲(*a)"));
  RunDialog(dialog, [&](QDialog& d) {
    EXPECT_EQ(dialog.CmdOption->text(), QStringLiteral("*a"));
    ClickBox(BoxOf(d, "*s"));
    ClickBox(BoxOf(d, "*i"));
    EXPECT_EQ(dialog.CmdOption->text(), QStringLiteral("*i *s *a"));
    dialog.CmdTitle->setText(QStringLiteral("新曲"));
    EXPECT_EQ(ExpectEditBoxesNamedByLabels(d), 1);
    ClickOk(d);
  });
  EXPECT_EQ(dialog.ResultEntry(), QStringLiteral("新曲(*i *s *a)"));
  // The eight captions in order, each ending in its option.
  const char* options[] = {"*i", "*x", "*p", "*e", "*m", "*f", "*s", "*a"};
  const QList<QCheckBox*> boxes = dialog.Checks->findChildren<QCheckBox*>();
  ASSERT_EQ(boxes.size(), 8);
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(boxes[i]->text().endsWith(QLatin1String(options[i])));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("コマンドの指定"));
  EXPECT_FALSE(dialog.CmdTitle->accessibleName().isEmpty());
}

TEST(PlayerEntries, ModesAndPrograms) {
  const struct {
    const char* entry;
    const char* path;
    TPlayerMode mode;
  } cases[] = {
      {"/usr/bin/timidity midi", "/usr/bin/timidity", TPlayerMode::Midi},
      {"/opt/my player/play zelmo", "/opt/my player/play", TPlayerMode::Zelmo},
      {"C:\\Players\\p.exe file", "C:\\Players\\p.exe", TPlayerMode::File},
      {"/usr/bin/vlc ", "/usr/bin/vlc ", TPlayerMode::None},
      {"/usr/bin/vlc", "/usr/bin/vlc", TPlayerMode::None},
      // A program whose name merely ends like a mode word keeps its name.
      {"/usr/local/bin/playmidi", "/usr/local/bin/playmidi", TPlayerMode::None},
      {"/usr/local/bin/profile", "/usr/local/bin/profile", TPlayerMode::None},
  };
  for (const auto& c : cases) {
    const TPlayerEntry parsed = ParsePlayer(QString::fromUtf8(c.entry));
    EXPECT_EQ(parsed.path, QString::fromUtf8(c.path)) << c.entry;
    EXPECT_EQ(parsed.mode, c.mode) << c.entry;
  }
  EXPECT_EQ(ParsePlayer(QStringLiteral("/usr/bin/vlc  ")).Program(), QStringLiteral("/usr/bin/vlc"));
}

TEST(PlayerPathInput, RoundTripsOfEntries) {
  const struct {
    const char* entry;
    int item;
    const char* result;
  } cases[] = {
      {"/usr/bin/timidity midi", 0, "/usr/bin/timidity midi"},
      {"/opt/a b/play zelmo", 1, "/opt/a b/play zelmo"},
      {"/usr/bin/p file", 2, "/usr/bin/p file"},
      // No mode: the path and one blank; loading that back adds another.
      {"/usr/bin/vlc", 3, "/usr/bin/vlc "},
      {"/usr/bin/vlc ", 3, "/usr/bin/vlc  "},
  };
  for (const auto& c : cases) {
    TPlayerPathInput dialog;
    dialog.LoadEntry(QString::fromUtf8(c.entry));
    EXPECT_EQ(RunDialog(dialog, [](QDialog& d) { ClickOk(d); }), QDialog::Accepted);
    EXPECT_EQ(dialog.ItemIndex(), c.item) << c.entry;
    EXPECT_EQ(dialog.ResultEntry(), QString::fromUtf8(c.result)) << c.entry;
  }
}

TEST(PlayerPathInput, ChoosingAModeAndBrowsing) {
  TScriptedPrompt prompt;
  prompt.fileAnswers.push_back({true, QStringLiteral("/opt/新しい プレイヤー/play.exe"), 1});
  TPlayerPathInput dialog;
  // A path without mode leaves the selection as it was (item 3 at first).
  dialog.LoadEntry(QStringLiteral("/usr/bin/old"));
  EXPECT_EQ(dialog.ItemIndex(), 3);
  RunDialog(dialog, [&](QDialog& d) {
    QTest::mouseClick(dialog.BrowseButton, Qt::LeftButton);
    EXPECT_EQ(ExpectEditBoxesNamedByLabels(d), 1);
    ClickBox(d.findChild<QRadioButton*>(QStringLiteral("CommandLine1")));
    ClickOk(d);
  });
  EXPECT_EQ(dialog.ResultEntry(), QStringLiteral("/opt/新しい プレイヤー/play.exe zelmo"));
  ASSERT_EQ(prompt.CountOf(TScriptedPrompt::Asked::OpenFile), 1);
  const TFileRequest& asked = prompt.asked.back().file;
  EXPECT_EQ(asked.initialDir, QStringLiteral("/usr/bin"));
  EXPECT_EQ(asked.fileName, QStringLiteral("old"));
  EXPECT_TRUE(asked.filter.startsWith(QStringLiteral("実行可能ファイル(*.exe,*.com,*.bat,*.pif)|*.exe;*.com;*.bat;*.pif|")));
  // Cancel in the file dialog keeps the path.
  prompt.fileAnswers.push_back({false, {}, 1});
  dialog.BrowseClick();
  EXPECT_EQ(dialog.PlayerPath->text(), QStringLiteral("/opt/新しい プレイヤー/play.exe"));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("プレイヤーの設定"));
}

}  // namespace
