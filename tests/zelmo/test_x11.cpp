// The running player on X11, on a private Xvfb: found by its window class
// (or, under Wine, by its program's name), its title read, and the reload
// keys arriving in its window.
#include "MainWindowFixture.h"
#include "Xvfb.h"
#include "commands/CommandIds.h"
#include "common/Codec.h"
#include "ZelmoFakes.h"
#include "platform/Launcher.h"
#include "platform/PlayerWindows.h"
#include "platform/WinePrefix.h"
#include "zelmo/Zelmo.h"
#include "WaitForWindow.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>

#include <memory>

#ifdef TEST_HAVE_XTEST
// Last: Xlib's macros (KeyPress, None...) would clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#endif

namespace {

#ifdef TEST_HAVE_XTEST
// Presses and releases End in |window| through XTest, on a connection of
// the test's own, after whatever keys were sent before: the server passes
// fake input on in the order it gets it, so the player logs End last.
bool PressEnd(const QByteArray& displayName, TZelmo::Window window) {
  ::Display* display = XOpenDisplay(displayName.constData());
  if (!display) return false;
  XSetInputFocus(display, ::Window(window), RevertToParent, CurrentTime);
  XSync(display, False);
  const KeyCode end = XKeysymToKeycode(display, XK_End);
  XTestFakeKeyEvent(display, end, True, CurrentTime);
  XTestFakeKeyEvent(display, end, False, CurrentTime);
  XSync(display, False);
  XCloseDisplay(display);
  return end != 0;
}
#endif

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

  // The player's window, once it is there.
  TZelmo::Window PlayerWindow() {
    return WaitForWindow([this] { return zelmo.FindPlayerWindow(); });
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
  const TZelmo::Window window = PlayerWindow();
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
  const TZelmo::Window window = PlayerWindow();
  // The title names the file on Wine's Z: drive; the editor writes the Linux file.
  EXPECT_TRUE(zelmo.ReadPlayerTitle(1, window).startsWith(QLatin1String("[Z:\\")));
  const QString file = zelmo.GetPlayingFile(window);
  EXPECT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
  EXPECT_EQ(TWinePrefix::ToWindowsPath(file), windowsPath);
}

// The whole window with the fake player on the private display: F5, then
// Alt+F5 after editing.
class ZelmoReload : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    if (xvfb.Display().isEmpty()) GTEST_SKIP() << "Xvfb is not installed";
    windows.reset(NewX11PlayerWindows(xvfb.Display()));
    if (!windows) GTEST_SKIP() << "built without X11 support";
    display.emplace("DISPLAY", xvfb.Display());
    previous = SetPlayerWindows(windows.get());
    fakes.emplace();
    fakes->RegisterPlayer();
    Start();
  }
  void TearDown() override {
    CloseWindow();
    if (windows) SetPlayerWindows(previous);
    fakes.reset();
    MainWindowFixture::TearDown();
  }
  TZelmo::Window PlayerWindow() {
    return WaitForWindow([] { return TZelmo().FindPlayerWindow(); });
  }

  TXvfb xvfb;
  std::unique_ptr<TPlayerWindows> windows;
  TPlayerWindows* previous = nullptr;
  std::optional<ScopedEnv> display;
  std::optional<TZelmoFakes> fakes;
};

TEST_F(ZelmoReload, AltF5WritesTheEditedTextAndSendsTheReloadKeys) {
  form->Edit->NewText(QStringLiteral("c d e"));
  form->MenuItem(CommandId::ExecZelmo)->trigger();
  const QString file = fakes->WaitFor(QStringLiteral("zelmo")).first().value(3);
  PlayerWindow();
  form->Edit->NewText(QStringLiteral("c d e f g\n曲"));
  form->Edit->SetModified(true);
  form->MenuItem(CommandId::ReloadZelmo)->trigger();
  EXPECT_TRUE(prompt.asked.empty());
  // Written as the editor saves a document.
  EXPECT_EQ(ReadAll(file), Cp932::Encode(u"c d e f g\r\n曲"));
  const QList<QStringList> keys = fakes->WaitFor(QStringLiteral("key"), 4);
  EXPECT_EQ(keys[0].mid(1), (QStringList{QStringLiteral("press"), QStringLiteral("Down")}));
  EXPECT_EQ(keys[2].mid(1), (QStringList{QStringLiteral("press"), QStringLiteral("space")}));
  // The document itself is untouched: still untitled and modified.
  EXPECT_TRUE(form->Edit->FileName().isEmpty());
  EXPECT_TRUE(form->Edit->Modified());
  // The label shows the end of the player's title (its clock).
  EXPECT_EQ(form->LastTimeLabel->text().size(), QStringLiteral("最終再生時 ").size() + 5);
}

TEST_F(ZelmoReload, AFileThePlayerWasNotGivenByUsIsNotOverwritten) {
  // The player plays a song of the user's (as from another program); the
  // editor holds another text.
  const QString song = Doc("大事な曲.zmo", "original\r\n");
  ASSERT_TRUE(Launcher::Started(TZelmo().PlayFile(song, QStringLiteral("*x"))));
  PlayerWindow();
  form->Edit->NewText(QStringLiteral("something else"));
  form->MenuItem(CommandId::ReloadZelmo)->trigger();
  EXPECT_EQ(ReadAll(song), QByteArray("original\r\n"));
  ASSERT_EQ(prompt.MessageTexts().size(), 1);
  EXPECT_TRUE(prompt.MessageTexts()[0].contains(QStringLiteral("書き換えません")));
#ifdef TEST_HAVE_XTEST
  // A key of our own after it: once the player logged it, every key sent
  // before it is logged too, and there was none.
  const TZelmo::Window window = PlayerWindow();
  ASSERT_TRUE(PressEnd(xvfb.Display(), window));
  QStringList keys;
  for (const QStringList& key : fakes->WaitFor(QStringLiteral("key"), 2)) keys << key.value(1) + u' ' + key.value(2);
  EXPECT_EQ(keys, (QStringList{QStringLiteral("press End"), QStringLiteral("release End")}));
#else
  GTEST_SKIP() << "built without XTest: no key of our own to wait for";
#endif
}

}  // namespace
