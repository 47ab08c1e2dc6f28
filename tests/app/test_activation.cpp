// The application's real state changes on X11: the reload question and the
// MIDI device when another program's window takes the input focus and the
// user comes back.  This program's application runs offscreen, where it never
// leaves the foreground, so each case runs in app_activation_x11 on a private
// Xvfb with the xcb platform; its failures are reported here.
#include "HangGuard.h"
#include "Xvfb.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLibraryInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <csignal>

#include <sys/prctl.h>
#include <unistd.h>

namespace {

// Qt's plugin that talks to an X server (a separate package on some systems).
bool XcbPlatformInstalled() {
  const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
  return !platforms.entryList({QStringLiteral("*qxcb*")}, QDir::Files).isEmpty();
}

// Runs the case |name| of app_activation_x11 on a fresh private X server;
// the case must run and pass there.  It skips when it cannot run here.
void RunOnPrivateXServer(const char* name) {
#ifndef ACTIVATION_X11
  GTEST_SKIP() << "built without Xlib (libx11-dev): app_activation_x11 was not built";
#else
  if (!XcbPlatformInstalled()) GTEST_SKIP() << "Qt's xcb platform plugin is not installed";
  TXvfb xvfb;
  if (xvfb.Display().isEmpty()) GTEST_SKIP() << "Xvfb is not installed";

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(xvfb.Display()));
  // No splash window: it would stay on top and take the focus.
  env.insert(QStringLiteral("ORLENTA_TESTING"), QStringLiteral("1"));
  env.remove(QStringLiteral("WAYLAND_DISPLAY"));
  // Its own runtime folder, gone with the test, rather than a shared one.
  QTemporaryDir runtime;
  ASSERT_TRUE(runtime.isValid());
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
  QProcess program;
  program.setProcessEnvironment(env);
  program.setProcessChannelMode(QProcess::MergedChannels);
  // It goes with this test program, however that ends.
  const pid_t self = ::getpid();
  program.setChildProcessModifier([self] {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != self) ::_exit(1);
  });
  program.start(QStringLiteral(ACTIVATION_X11),
                {QStringLiteral("--gtest_filter=ActivationX11.%1").arg(QLatin1String(name))});
  // Each of its waits has a hang guard of its own; this one is for the rest.
  THangGuard guard(std::chrono::seconds(300), std::string("app_activation_x11 ") + name);
  ASSERT_TRUE(program.waitForStarted(-1)) << program.errorString().toStdString();
  program.waitForFinished(-1);
  const std::string output = QString::fromLocal8Bit(program.readAll()).toStdString();
  if (output.find("[  SKIPPED ]") != std::string::npos) GTEST_SKIP() << "app_activation_x11 skipped it:\n" << output;
  ASSERT_EQ(program.exitStatus(), QProcess::NormalExit) << output;
  EXPECT_EQ(program.exitCode(), 0) << output;
  // Exactly the one case ran, and passed.
  EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
#endif
}

TEST(ApplicationActivation, ReloadQuestionWhenTheFocusComesBack) {
  RunOnPrivateXServer("ReloadQuestionWhenTheFocusComesBack");
}

TEST(ApplicationActivation, DeviceReleasedWhileAnotherClientHasTheFocus) {
  RunOnPrivateXServer("DeviceReleasedWhileAnotherClientHasTheFocus");
}

}  // namespace
