// The running player on X11, on a private Xvfb: found by its window class
// (or, under Wine, by its program's name), its title read, and the reload
// keys arriving in its window.
#include "Xvfb.h"
#include "ZelmoFakes.h"
#include "platform/Launcher.h"
#include "platform/PlayerWindows.h"
#include "platform/WinePrefix.h"
#include "zelmo/Zelmo.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class ZelmoX11 : public ::testing::Test {
 protected:
  void SetUp() override {
    if (xvfb.Display().isEmpty()) GTEST_SKIP() << "Xvfb is not installed";
    windows.reset(NewX11PlayerWindows(xvfb.Display()));
    if (!windows) GTEST_SKIP() << "built without X11 support";
    display.emplace("DISPLAY", xvfb.Display());
    previous = SetPlayerWindows(windows.get());
  }
  void TearDown() override {
    if (windows) SetPlayerWindows(previous);
  }

  // Waits until the player's window is there.
  TZelmo::Window WaitForWindow() {
    THangGuard guard(std::chrono::seconds(30), "the fake player's window");
    for (;;) {
      if (TZelmo::Window window = zelmo.FindPlayerWindow()) return window;
      QThread::msleep(20);
    }
  }

  TXvfb xvfb;
  std::unique_ptr<TPlayerWindows> windows;
  TPlayerWindows* previous = nullptr;
  std::optional<ScopedEnv> display;
  TZelmoFakes fakes;
  TZelmo zelmo;
};

TEST_F(ZelmoX11, NoPlayerNoWindow) {
  fakes.RegisterPlayer();
  EXPECT_EQ(zelmo.FindPlayerWindow(), 0u);
  EXPECT_TRUE(zelmo.ReadPlayerTitle(2, 0).isEmpty());
  EXPECT_TRUE(zelmo.GetPlayingFile(0).isEmpty());
  EXPECT_FALSE(zelmo.SendReload(0));
}

TEST_F(ZelmoX11, PlayerFoundTitleReadAndReloadKeysSent) {
  fakes.RegisterPlayer();
  ASSERT_TRUE(Launcher::Started(zelmo.PlayText(QStringLiteral("cde"), QStringLiteral("*x *p *e *a"))));
  const QString file = fakes.WaitFor(QStringLiteral("zelmo")).first().value(3);
  const TZelmo::Window window = WaitForWindow();
  EXPECT_EQ(zelmo.ReadPlayerTitle(0, window), QFileInfo(file).fileName());
  EXPECT_EQ(zelmo.ReadPlayerTitle(2, window).size(), 5);
  EXPECT_EQ(zelmo.GetPlayingFile(window), file);
  ASSERT_TRUE(zelmo.SendReload(window));
  const QList<QStringList> keys = fakes.WaitFor(QStringLiteral("key"), 4);
  QStringList seen;
  for (const QStringList& key : keys) seen << key.value(1) + u' ' + key.value(2);
  EXPECT_EQ(seen.mid(0, 4), (QStringList{QStringLiteral("press Down"), QStringLiteral("release Down"),
                                         QStringLiteral("press space"), QStringLiteral("release space")}));
}

TEST_F(ZelmoX11, PlayerUnderWineIsFoundByItsProgramName) {
  fakes.InstallWine();
  fakes.RegisterPlayer(QStringLiteral("Zelmo.exe"));
  ASSERT_TRUE(Launcher::Started(zelmo.PlayText(QStringLiteral("cde"), QStringLiteral("*x"))));
  const QString windowsPath = fakes.WaitFor(QStringLiteral("zelmo+wine")).first().value(3);
  const TZelmo::Window window = WaitForWindow();
  // The title names the file on Wine's Z: drive; the editor writes the Linux file.
  EXPECT_TRUE(zelmo.ReadPlayerTitle(1, window).startsWith(QLatin1String("[Z:\\")));
  const QString file = zelmo.GetPlayingFile(window);
  EXPECT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
  EXPECT_EQ(TWinePrefix::ToWindowsPath(file), windowsPath);
}

}  // namespace
