// vadrun opens its Qt part only when a script needs it: a plain script runs
// without Qt in the process; Exec, Shell, CompareStr and --doc open the
// module, from beside vadrun or from an install's library folder, and work
// through it.  Without a usable module they end with a Japanese message
// and exit status 1, never a crash.

#include "CommaLocale.h"
#include "HangGuard.h"
#include "TestFiles.h"
#include "WaitUntil.h"
#include "common/Codec.h"
#include "vad/VADQtHost.h"

#include <gtest/gtest.h>

#include <QString>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <set>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) { return ReadAll(QString::fromStdString(path.string())).toStdString(); }

void WriteFile(const fs::path& path, const std::string& bytes) {
  WriteAll(QString::fromStdString(path.string()), QByteArray::fromStdString(bytes));
}

// A script file in code page 932 from UTF-8 text.
void WriteScript(const fs::path& path, const std::string& utf8) {
  WriteFile(path, Cp932::ToBytes(QString::fromStdString(utf8)));
}

// A folder of the test's own, removed afterwards.
struct TScratch {
  fs::path dir = fs::temp_directory_path() / ("vadrun-qt-" + std::to_string(getpid()));
  TScratch() {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~TScratch() { fs::remove_all(dir); }
};

// vadrun started with its standard input a pipe the test holds, and its
// output going to files.
class TVadrunProcess {
 public:
  TVadrunProcess(const fs::path& vadrun, const std::vector<std::string>& args, const fs::path& dir,
                 const std::map<std::string, std::string>& env = {})
      : dir_(dir) {
    int input[2];
    if (pipe(input) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      const int out = open((dir_ / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int err = open((dir_ / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(input[0], 0);
      dup2(out, 1);
      dup2(err, 2);
      close(input[1]);
      for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
      std::vector<char*> argv{const_cast<char*>(vadrun.c_str())};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(vadrun.c_str(), argv.data());
      _exit(127);
    }
    close(input[0]);
    input_ = input[1];
  }
  ~TVadrunProcess() {
    CloseInput();
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  pid_t Pid() const { return pid_; }
  std::string Out() const { return ReadFile(dir_ / "out"); }
  std::string Err() const { return ReadFile(dir_ / "err"); }
  void CloseInput() {
    if (input_ >= 0) close(input_);
    input_ = -1;
  }
  // What the process has mapped: its libraries, by file name.
  std::string Maps() const { return ReadFile("/proc/" + std::to_string(pid_) + "/maps"); }

  // The exit status; -1 when a signal ended it (a crash).
  int Wait() {
    CloseInput();
    THangGuard guard(std::chrono::seconds(120), "vadrun that does not end");
    int raw = 0;
    while (waitpid(pid_, &raw, 0) < 0 && errno == EINTR) {
    }
    ended_ = true;
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

 private:
  fs::path dir_;
  pid_t pid_ = -1;
  int input_ = -1;
  bool ended_ = false;
};

struct TResult {
  int status = -1;
  std::string out, err;
};

TResult RunVadrun(const fs::path& vadrun, const std::vector<std::string>& args, const fs::path& dir,
            const std::map<std::string, std::string>& env = {}) {
  TVadrunProcess run(vadrun, args, dir, env);
  TResult r;
  r.status = run.Wait();
  r.out = run.Out();
  r.err = run.Err();
  return r;
}

// "vadrun_qt.so を読み込めません", the start of the message a run ends with
// when the module cannot be used.
const std::string kUnavailable = "vadrun_qt.so \xE3\x82\x92\xE8\xAA\xAD\xE3\x81\xBF\xE8\xBE\xBC\xE3\x82\x81"
                                 "\xE3\x81\xBE\xE3\x81\x9B\xE3\x82\x93";

TEST(VadrunQt, OnlyScriptsThatNeedQtOpenTheModule) {
  // Each script stops at an input box after its work, so that what the
  // running process has mapped can be looked at.
  const struct {
    const char* name;
    const char* work;
    bool needsQt;
  } cases[] = {
      {"plain", "MessageBox(UpperCase('abc') + IntToStr(Length('xyz')), '', 0); Sleep(1); Pause; ProcessMessages;", false},
      {"CompareStr", "MessageBox(IntToStr(CompareStr('a', 'b')), '', 0);", true},
      {"Exec", "MessageBox(IntToStr(Exec('/bin/sh', '-c \"exit 4\"', -1)), '', 0);", true},
      {"Shell", "MessageBox(IntToStr(Shell('/no/such/folder/file', '')), '', 0);", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TScratch scratch;
    WriteScript(scratch.dir / "s.p2s", std::string("begin ") + c.work + " MessageBox('ready', '', 0); InputBox('', '', '') end.");
    TVadrunProcess run(VADRUN_PATH, {(scratch.dir / "s.p2s").string()}, scratch.dir);
    ASSERT_TRUE(WaitUntil([&] { return run.Out().find("ready\n") != std::string::npos; }, "vadrun at its input box"))
        << run.Err();
    const std::string maps = run.Maps();
    ASSERT_NE(maps.find("/vadrun"), std::string::npos) << "no maps of the running vadrun";
    EXPECT_EQ(maps.find("vadrun_qt.so") != std::string::npos, c.needsQt) << maps;
    EXPECT_EQ(maps.find("libQt6Core") != std::string::npos, c.needsQt) << maps;
    EXPECT_EQ(maps.find("libicu") != std::string::npos, c.needsQt) << maps;
    EXPECT_EQ(run.Wait(), 0) << run.Err();
    EXPECT_EQ(run.Err(), "");
  }
}

TEST(VadrunQt, CompareStrCollatesAsTheQtHostDoes) {
  const std::pair<const char*, const char*> pairs[] = {
      {"a", "B"}, {"B", "a"}, {"a", "A"}, {"abc", "abc"}, {"あ", "ア"}, {"か", "が"},
      {"漢字", "かな"}, {"１", "1"}, {"", "a"}, {"ｱ", "ア"},
  };
  std::string script = "begin\r\n", expected;
  TVADQtHost host;
  std::set<int> seen;
  for (const auto& [a, b] : pairs) {
    script += std::string("MessageBox(IntToStr(CompareStr('") + a + "', '" + b + "')), '', 0);\r\n";
    const int v = host.CompareStr(Cp932::ToBytes(QString::fromUtf8(a)), Cp932::ToBytes(QString::fromUtf8(b)));
    expected += std::to_string(v) + "\n";
    seen.insert(v);
  }
  ASSERT_EQ(seen.size(), 3u) << "the pairs should give all three answers";
  TScratch scratch;
  WriteScript(scratch.dir / "s.p2s", script + "end.\r\n");
  const TResult r = RunVadrun(VADRUN_PATH, {(scratch.dir / "s.p2s").string()}, scratch.dir);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, expected);
}

TEST(VadrunQt, ExecAndShellWorkThroughTheModule) {
  TScratch scratch;
  const fs::path marker = scratch.dir / "ran";
  WriteScript(scratch.dir / "s.p2s",
              "begin MessageBox(IntToStr(Exec('/bin/sh', '-c \"echo $0 > " + marker.string() +
                  "; exit 7\" 作曲', -1)), '', 0);"
                  " MessageBox(IntToStr(Exec('/no/such/program', '', -1)), '', 0);"
                  " MessageBox(IntToStr(Shell('" + (scratch.dir / "missing").string() + "', '')), '', 0) end.");
  const TResult r = RunVadrun(VADRUN_PATH, {(scratch.dir / "s.p2s").string()}, scratch.dir);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "7\n0\n2\n");
  EXPECT_EQ(ReadFile(marker), "作曲\n") << "the argument reaches the program as UTF-8";
}

// vadrun copied into a folder of its own, with or without a module.
struct TCopiedVadrun : TScratch {
  fs::path bin = dir / "bin";
  fs::path vadrun = bin / "vadrun";
  TCopiedVadrun() {
    fs::create_directories(bin);
    fs::copy_file(VADRUN_PATH, vadrun);
  }
};

TEST(VadrunQt, WithoutTheModuleScriptsThatNeedItEndWithAMessage) {
  // Nothing beside vadrun, nor in the install's library folder; then a
  // file of that name that is no library.
  for (const bool broken : {false, true}) {
    SCOPED_TRACE(broken ? "a broken module" : "no module");
    TCopiedVadrun copy;
    if (broken) WriteFile(copy.bin / "vadrun_qt.so", "not a library\n");
    WriteScript(copy.dir / "plain.p2s", "begin MessageBox('plain', '', 0) end.");
    const TResult plain = RunVadrun(copy.vadrun, {(copy.dir / "plain.p2s").string()}, copy.dir);
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.out, "plain\n");

    for (const char* work : {"CompareStr('a', 'b')", "Exec('/bin/true', '', -1)", "Shell('/bin/true', '')"}) {
      SCOPED_TRACE(work);
      WriteScript(copy.dir / "s.p2s", std::string("var I: Integer; begin MessageBox('before', '', 0); I := ") +
                                          work + "; MessageBox('never', '', 0) end.");
      const TResult r = RunVadrun(copy.vadrun, {(copy.dir / "s.p2s").string()}, copy.dir);
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.out, "before\n");
      EXPECT_EQ(r.err.rfind(kUnavailable, 0), 0u) << r.err;
      EXPECT_EQ(r.err.back(), '\n');
    }

    WriteFile(copy.dir / "doc.txt", "o4c\r\n");
    const TResult doc = RunVadrun(copy.vadrun, {"--doc", (copy.dir / "doc.txt").string(), (copy.dir / "plain.p2s").string()},
                            copy.dir);
    EXPECT_EQ(doc.status, 1);
    EXPECT_EQ(doc.out, "");
    EXPECT_EQ(doc.err.rfind(kUnavailable, 0), 0u) << doc.err;
  }
}

TEST(VadrunQt, AnInstalledVadrunFindsTheModuleInTheLibraryFolder) {
  TCopiedVadrun copy;
  const fs::path folder = copy.bin / VADRUN_QT_FROM_BIN;
  fs::create_directories(folder);
  fs::copy_file(VADRUN_QT_PATH, folder / "vadrun_qt.so");
  WriteScript(copy.dir / "s.p2s", "begin MessageBox(IntToStr(CompareStr('b', 'a')), '', 0) end.");
  const TResult r = RunVadrun(copy.vadrun, {(copy.dir / "s.p2s").string()}, copy.dir);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "1\n");
}

TEST(VadrunQt, DocumentRunsGoThroughTheModule) {
  TScratch scratch;
  WriteFile(scratch.dir / "song.zmo", Cp932::ToBytes(QStringLiteral("o4drm\r\n曲 sol\r\n")));
  WriteScript(scratch.dir / "s.p2s", "begin MessageBox('済', '', 0); insertText('[', ']') end.");
  const std::vector<std::string> args = {"--doc", (scratch.dir / "song.zmo").string(), (scratch.dir / "s.p2s").string()};
  const TResult r = RunVadrun(VADRUN_PATH, args, scratch.dir, {{"ORLENTA_HOME", scratch.dir.string()}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "済\n" + Cp932::ToBytes(QStringLiteral("[]o4drm\r\n曲 sol\r\n")));
}

TEST(VadrunQt, NumbersKeepTheirPointWhereTheLocaleWritesACommaAlsoOnceQtIsLoaded) {
  // A German locale, built for the test: its decimal separator is a comma.
  TScratch scratch;
  fs::create_directories(scratch.dir / "locales");
  const TCommaLocale comma(scratch.dir / "locales");
  if (!comma.Built()) GTEST_SKIP() << "localedef cannot build " << TCommaLocale::Name() << " here";
  const std::map<std::string, std::string> german = {{"LOCPATH", comma.Folder().string()},
                                                     {"LC_ALL", TCommaLocale::Name()}};
  for (const char* before : {"", "I := CompareStr('a', 'b');"}) {
    SCOPED_TRACE(before);
    WriteScript(scratch.dir / "s.p2s", std::string("var I: Integer; begin ") + before +
                                           " MessageBox(FloatToStr(1.5) + ' ' + FloatToStr(StrToFloat('2.25') * 2), '', 0) end.");
    const TResult r = RunVadrun(VADRUN_PATH, {(scratch.dir / "s.p2s").string()}, scratch.dir, german);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "1.5 4.5\n");
  }
}

}  // namespace
