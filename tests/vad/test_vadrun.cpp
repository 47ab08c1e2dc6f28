// vadrun end to end: every scripts/NAME.p2s (code page 932) runs with
// NAME.in as standard input; its standard output must equal NAME.out, its
// standard error NAME.err, and the exit status is 1 exactly when NAME.err
// exists.  Ctrl+C stops a script also while it sleeps or waits for a
// program, and the program is ended.

#include "HangGuard.h"
#include "ProcessFamily.h"
#include "ProcessGone.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Result {
  int status = -1;
  std::string out, err;
};

Result RunVadrun(const fs::path& script, const fs::path& input) {
  const fs::path dir = fs::temp_directory_path() / ("vadrun-test-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path out = dir / "out", err = dir / "err";
  const std::string command = std::string("'") + VADRUN_PATH + "' '" + script.string() + "' < '" +
                              input.string() + "' > '" + out.string() + "' 2> '" + err.string() +
                              "'";
  Result r;
  const int raw = std::system(command.c_str());
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = ReadFile(out);
  r.err = ReadFile(err);
  fs::remove_all(dir);
  return r;
}

// The scripts' names (without ".p2s"), sorted: one test case each, so one
// script runs alone with --gtest_filter='Scripts/VadrunScript.*/NAME'.
std::vector<std::string> ScriptNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(VAD_SCRIPTS_DIR))
    if (entry.path().extension() == ".p2s") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

class VadrunScript : public ::testing::TestWithParam<std::string> {};

TEST_P(VadrunScript, GivesItsOutputAndMessages) {
  const fs::path base = fs::path(VAD_SCRIPTS_DIR) / GetParam();
  const fs::path in = fs::exists(base.string() + ".in") ? fs::path(base.string() + ".in") : fs::path("/dev/null");
  const bool fails = fs::exists(base.string() + ".err");
  const Result r = RunVadrun(base.string() + ".p2s", in);
  EXPECT_EQ(r.out, fs::exists(base.string() + ".out") ? ReadFile(base.string() + ".out") : "");
  EXPECT_EQ(r.err, fails ? ReadFile(base.string() + ".err") : "");
  EXPECT_EQ(r.status, fails ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Scripts, VadrunScript, ::testing::ValuesIn(ScriptNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;  // test names take letters, digits and '_'
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

TEST(Vadrun, ScriptFilesAreFound) {
  EXPECT_FALSE(ScriptNames().empty()) << "no script files found in " << VAD_SCRIPTS_DIR;
}

TEST(Vadrun, MissingScriptFileIsReported) {
  const Result r = RunVadrun("/no/such/script.p2s", "/dev/null");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("/no/such/script.p2s"), std::string::npos);
}

// vadrun started in the background with its output going to files.
class TBackgroundVadrun {
 public:
  explicit TBackgroundVadrun(const std::string& script)
      : dir_(fs::temp_directory_path() / ("vadrun-stop-" + std::to_string(getpid()))) {
    fs::create_directories(dir_);
    const fs::path scriptFile = dir_ / "script.p2s";
    std::ofstream(scriptFile, std::ios::binary) << script;
    pid_ = fork();
    if (pid_ == 0) {
      const int in = open("/dev/null", O_RDONLY);
      const int out = open((dir_ / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int err = open((dir_ / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(in, 0);
      dup2(out, 1);
      dup2(err, 2);
      execl(VADRUN_PATH, VADRUN_PATH, scriptFile.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~TBackgroundVadrun() {
    if (pid_ > 0 && exitStatus_ == kRunning) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    fs::remove_all(dir_);
  }

  fs::path Dir() const { return dir_; }
  std::string Out() const { return ReadFile(dir_ / "out"); }
  std::string Err() const { return ReadFile(dir_ / "err"); }
  void Interrupt() const { kill(pid_, SIGINT); }
  void HangUp() const { kill(pid_, SIGHUP); }

  // Waits for |ready| (what vadrun writes to its files has no event of ours
  // to wait for: it is looked at again and again).
  template <class F>
  static bool WaitFor(F ready) {
    return WaitUntil(ready, "vadrun in the background");
  }

  // The exit status once vadrun has ended; -1 when a signal ended it.
  int Wait() {
    THangGuard guard(std::chrono::seconds(120), "vadrun that does not end");
    int raw = 0;
    while (waitpid(pid_, &raw, 0) < 0 && errno == EINTR) {
    }
    exitStatus_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return exitStatus_;
  }

 private:
  static constexpr int kRunning = -2;
  fs::path dir_;
  pid_t pid_ = -1;
  int exitStatus_ = kRunning;
};

// "スクリプトの実行を中止しました" and a line break, in UTF-8 as vadrun prints it.
const std::string kStoppedLine = "\xE3\x82\xB9\xE3\x82\xAF\xE3\x83\xAA\xE3\x83\x97\xE3\x83\x88\xE3\x81\xAE"
                                 "\xE5\xAE\x9F\xE8\xA1\x8C\xE3\x82\x92\xE4\xB8\xAD\xE6\xAD\xA2\xE3\x81\x97"
                                 "\xE3\x81\xBE\xE3\x81\x97\xE3\x81\x9F\n";

TEST(Vadrun, CtrlCStopsASleepingScript) {
  TBackgroundVadrun run("begin MessageBox('ready', '', 0); Sleep(-1); MessageBox('never', '', 0) end.");
  ASSERT_TRUE(TBackgroundVadrun::WaitFor([&] { return run.Out() == "ready\n"; })) << run.Err();
  run.Interrupt();
  EXPECT_EQ(run.Wait(), 1) << "vadrun did not stop on SIGINT";
  EXPECT_EQ(run.Err(), kStoppedLine);
  EXPECT_EQ(run.Out(), "ready\n");
}

TEST(Vadrun, CtrlCEndsTheProgramAScriptWaitsFor) {
  const std::string pidFile =
      (fs::temp_directory_path() / ("vadrun-child-" + std::to_string(getpid()))).string();
  // A program that ends on SIGTERM, and one that ignores it (ignored
  // signals stay ignored across exec): vadrun ends before its two seconds
  // are up and kills it, quietly.  (Quotes are doubled in a script string.)
  for (const std::string setup : {"", "trap  TERM; "}) {
    SCOPED_TRACE(setup);
    fs::remove(pidFile);
    TBackgroundVadrun run("begin Exec('/bin/sh', '-c \"" + setup + "echo $$ > " + pidFile +
                          "; exec sleep 300\"', -1); MessageBox('never', '', 0) end.");
    pid_t child = 0;
    ASSERT_TRUE(TBackgroundVadrun::WaitFor(
        [&] {
          std::ifstream in(pidFile);
          return bool(in >> child) && child > 0;
        }))
        << run.Err();
    run.Interrupt();
    EXPECT_EQ(run.Wait(), 1) << "vadrun did not stop on SIGINT";
    EXPECT_EQ(run.Err(), kStoppedLine);
    EXPECT_EQ(run.Out(), "");
    // vadrun has ended it (a program left behind is a reported hang here).
    WaitUntilProcessGone(child);
  }
  fs::remove(pidFile);
}

TEST(Vadrun, AClosedTerminalEndsTheWaitedProgramWithAllItStarted) {
  // The program runs in a session of its own: the terminal's hang-up
  // reaches only vadrun, which must end the program's whole group.
  for (const auto helper : {TProcessFamily::THelper::EndsOnTerm, TProcessFamily::THelper::IgnoresTerm}) {
    SCOPED_TRACE(helper == TProcessFamily::THelper::EndsOnTerm ? "ends when asked" : "ignores SIGTERM");
    QTemporaryDir dir;
    TProcessFamily program(dir.path(), helper);
    TBackgroundVadrun run("begin Exec('/bin/sh', '" + program.Program().toStdString() +
                          "', -1); MessageBox('never', '', 0) end.");
    ASSERT_TRUE(TBackgroundVadrun::WaitFor([&] { return program.HelperPid() > 0; })) << run.Err();
    run.HangUp();
    EXPECT_EQ(run.Wait(), 1) << "vadrun did not stop on SIGHUP";
    EXPECT_EQ(run.Err(), kStoppedLine);
    WaitUntilProcessGone(program.HelperPid());
  }
}

// vadrun on a terminal of its own, as a user starts it: what it writes
// there is collected, and keys are typed into it.
class TTerminalVadrun {
 public:
  explicit TTerminalVadrun(const std::string& script)
      : scriptFile_(fs::temp_directory_path() / ("vadrun-tty-" + std::to_string(getpid()) + ".p2s")) {
    std::ofstream(scriptFile_, std::ios::binary) << script;
    pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      execl(VADRUN_PATH, VADRUN_PATH, scriptFile_.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~TTerminalVadrun() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    fs::remove(scriptFile_);
  }

  bool Started() const { return pid_ > 0 && master_ >= 0; }
  const std::string& Screen() const { return screen_; }
  void Type(const std::string& keys) const { (void)!write(master_, keys.data(), keys.size()); }

  // Collects the terminal's output until |ready| holds.
  template <class F>
  bool ReadUntil(F ready) {
    THangGuard guard(std::chrono::seconds(120), "vadrun on a terminal");
    while (!ready()) Drain(10);
    return true;
  }
  // The exit status once vadrun has ended.
  int Wait() {
    int raw = 0;
    ReadUntil([&] { return ended_ || (ended_ = waitpid(pid_, &raw, WNOHANG) == pid_); });
    Drain(0);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

 private:
  // Waits up to |ms| for output.  Once vadrun has closed the terminal
  // there is none to wait for, and it is waited for in steps all the same.
  void Drain(int ms) {
    pollfd fd{master_, POLLIN, 0};
    char buf[4096];
    const ssize_t n = poll(&fd, 1, ms) > 0 ? read(master_, buf, sizeof buf) : 0;
    if (n > 0) screen_.append(buf, size_t(n));
    else if (ms > 0) usleep(useconds_t(ms) * 1000);
  }

  fs::path scriptFile_;
  int master_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
  std::string screen_;
};

TEST(Vadrun, CtrlCAtAnInputPromptOnATerminalStopsTheScript) {
  TTerminalVadrun run("begin InputBox('c', 'name?', 'x'); MessageBox('never', '', 0) end.");
  ASSERT_TRUE(run.Started());
  ASSERT_TRUE(run.ReadUntil([&] { return run.Screen().find("name? ") != std::string::npos; })) << run.Screen();
  run.Type("\x03");  // Ctrl+C, as the terminal turns it into SIGINT
  EXPECT_EQ(run.Wait(), 1) << "vadrun did not stop on Ctrl+C at the prompt: " << run.Screen();
  EXPECT_NE(run.Screen().find(kStoppedLine.substr(0, kStoppedLine.size() - 1)), std::string::npos) << run.Screen();
  EXPECT_EQ(run.Screen().find("never"), std::string::npos);
}

}  // namespace
