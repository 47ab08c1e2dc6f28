// The application leaving the foreground and coming back the way the user
// makes it happen: the real main window on an X server, a window of another
// X client taking the input focus, then the focus given back.  Qt turns the
// focus going to a foreign window into Qt::ApplicationInactive and its return
// into Qt::ApplicationActive; the data module follows that signal.
//
// A program of its own: a test program's application is made on the
// offscreen platform, where it never leaves the foreground.
// app_test_activation runs each case here on a private Xvfb with
// QT_QPA_PLATFORM=xcb; on any other platform every case skips.
#include "app/DataModule.h"
#include "app/Main.h"
#include "commands/CommandIds.h"
#include "common/Codec.h"
#include "common/ScriptedPrompt.h"
#include "editor/widgets/NuvoEdit.h"
#include "MainWindowFixture.h"
#include "midi/MIDI.h"
#include "TestFiles.h"
#include "WaitForWindow.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

// Last: Xlib's macros (None, Bool, Status...) would clash with Qt's names.
#include <X11/Xlib.h>

namespace {

// The error code of the last X request that failed on the other client's
// connection while an error trap was set; Xlib's handler is one per program.
int trappedError = 0;

int TrapError(::Display*, XErrorEvent* event) {
  trappedError = event->error_code;
  return 0;
}

// Another program on the same X server: a connection of the test's own (a
// second connection is another client to the server) with a plain mapped
// window that can take the input focus.  With no window manager the focus
// moves only when a client sets it, as this one does.
class TOtherClient {
 public:
  TOtherClient() : display_(XOpenDisplay(nullptr)) {
    if (!display_) return;
    const int screen = DefaultScreen(display_);
    window_ = XCreateSimpleWindow(display_, RootWindow(display_, screen), 0, 0, 200, 100, 0,
                                  BlackPixel(display_, screen), WhitePixel(display_, screen));
    XMapWindow(display_, window_);
    XSync(display_, False);
  }
  ~TOtherClient() {
    // Its window goes with the connection.
    if (display_) XCloseDisplay(display_);
  }
  TOtherClient(const TOtherClient&) = delete;
  TOtherClient& operator=(const TOtherClient&) = delete;

  // Connected, and its window can take the focus (only a viewable one can).
  bool Ready() const {
    if (!display_ || !window_) return false;
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display_, window_, &attributes) && attributes.map_state == IsViewable;
  }
  ::Window Window() const { return window_; }

  // Sets the server's input focus to |window| (of any client) and waits
  // until the server has done it; false, with the reason, when it refused.
  ::testing::AssertionResult Focus(::Window window) {
    trappedError = 0;
    XErrorHandler previous = XSetErrorHandler(TrapError);
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    XSync(display_, False);
    XSetErrorHandler(previous);
    if (trappedError != 0) return ::testing::AssertionFailure() << "X error " << trappedError << " setting the focus";
    ::Window focused = 0;
    int revertTo = 0;
    XGetInputFocus(display_, &focused, &revertTo);
    if (focused != window) return ::testing::AssertionFailure() << "the focus is on window " << focused;
    return ::testing::AssertionSuccess();
  }

 private:
  ::Display* display_ = nullptr;
  ::Window window_ = 0;
};

const QString kReloadQuestion = QStringLiteral("ファイルのタイムスタンプが変更されました。\r\nロードしなおしますか？");

class ActivationX11 : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
      GTEST_SKIP() << "needs the xcb platform on an X server (app_test_activation starts one)";
    other.emplace();
    ASSERT_TRUE(other->Ready()) << "no second connection to the X server, or its window is not shown";
  }
  void TearDown() override {
    CloseWindow();
    other.reset();
    MainWindowFixture::TearDown();
  }

  // The window shown and active: it has the server's input focus, and the
  // application is in the foreground.
  void ShowActive() {
    form->show();
    form->activateWindow();
    ASSERT_TRUE(WaitForWindowActive(form.get()));
    ASSERT_TRUE(WaitForState(Qt::ApplicationActive));
  }

  // The user switches to the other program's window.
  void SwitchAway() {
    ASSERT_TRUE(other->Focus(other->Window()));
    ASSERT_TRUE(WaitForState(Qt::ApplicationInactive));
  }

  // The user comes back to the main window.
  void SwitchBack() {
    ASSERT_TRUE(other->Focus(form->winId()));
    ASSERT_TRUE(WaitForState(Qt::ApplicationActive));
  }

  static bool WaitForState(Qt::ApplicationState state) {
    return WaitUntil([state] { return QGuiApplication::applicationState() == state; },
                     state == Qt::ApplicationActive ? "the application to become active"
                                                    : "the application to become inactive");
  }

  // Another program writes |bytes| over |path| and leaves a modification
  // time |seconds| after the one the file had.
  static void ChangeOnDisk(const QString& path, const QByteArray& bytes, int seconds) {
    const QDateTime before = QFileInfo(path).lastModified();
    WriteAll(path, bytes);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(before.addSecs(seconds), QFileDevice::FileModificationTime));
  }

  // The questions asked so far, each as the reload question must be asked.
  void ExpectReloadQuestions(size_t count) {
    ASSERT_EQ(prompt.asked.size(), count) << "questions: " << prompt.MessageTexts().join(u'|').toStdString();
    for (const TScriptedPrompt::Asked& asked : prompt.asked) {
      EXPECT_EQ(asked.type, TScriptedPrompt::Asked::Message);
      EXPECT_EQ(asked.message.text, kReloadQuestion);
      EXPECT_EQ(asked.message.kind, TPromptKind::Confirmation);
      EXPECT_EQ(asked.message.buttons, pbYes | pbNo);
      EXPECT_EQ(asked.message.defaultButton, pbYes);
    }
    EXPECT_EQ(prompt.unexpected, 0);
  }

  std::optional<TOtherClient> other;
};

TEST_F(ActivationX11, ReloadQuestionWhenTheFocusComesBack) {
  const QString song = Doc("曲.zmo", "c d e\r\n");
  Start();
  form->OpenDocument(song);
  ASSERT_EQ(form->Edit->FileName(), song);
  ASSERT_NO_FATAL_FAILURE(ShowActive());
  ASSERT_TRUE(prompt.asked.empty());

  // Changed in the background, answered Yes: the new text, unmodified.
  ASSERT_NO_FATAL_FAILURE(SwitchAway());
  ASSERT_NO_FATAL_FAILURE(ChangeOnDisk(song, Cp932::Encode(u"c d e f g\r\n曲の終わり\r\n"), 10));
  prompt.messageAnswers = {pbYes};
  ASSERT_NO_FATAL_FAILURE(SwitchBack());
  ExpectReloadQuestions(1);
  EXPECT_EQ(form->Edit->toPlainText(), QStringLiteral("c d e f g\n曲の終わり\n"));
  EXPECT_FALSE(form->Edit->Modified());
  EXPECT_EQ(form->Edit->FileName(), song);

  // Changed again, answered No: the text stays as it was.
  ASSERT_NO_FATAL_FAILURE(SwitchAway());
  ASSERT_NO_FATAL_FAILURE(ChangeOnDisk(song, "a b\r\n", 20));
  prompt.messageAnswers = {pbNo};
  ASSERT_NO_FATAL_FAILURE(SwitchBack());
  ExpectReloadQuestions(2);
  EXPECT_EQ(form->Edit->toPlainText(), QStringLiteral("c d e f g\n曲の終わり\n"));

  // Away and back with no change on disk: nothing is asked.
  ASSERT_NO_FATAL_FAILURE(SwitchAway());
  ASSERT_NO_FATAL_FAILURE(SwitchBack());
  ExpectReloadQuestions(2);
  EXPECT_EQ(form->Edit->toPlainText(), QStringLiteral("c d e f g\n曲の終わり\n"));
}

TEST_F(ActivationX11, DeviceReleasedWhileAnotherClientHasTheFocus) {
  Start();
  ASSERT_NO_FATAL_FAILURE(ShowActive());
  QAction* useDevice = form->MenuItem(CommandId::UseDevice);
  useDevice->trigger();
  ASSERT_TRUE(datas->MIDI().IsOpen());

  // Released for the program the user switched to, taken back on return.
  ASSERT_NO_FATAL_FAILURE(SwitchAway());
  EXPECT_FALSE(datas->MIDI().IsOpen());
  ASSERT_NO_FATAL_FAILURE(SwitchBack());
  EXPECT_TRUE(datas->MIDI().IsOpen());
  EXPECT_TRUE(useDevice->isChecked());
  // An untitled document has no file to reload.
  EXPECT_TRUE(prompt.asked.empty()) << prompt.MessageTexts().join(u'|').toStdString();
}

}  // namespace
