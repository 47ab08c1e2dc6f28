// vadrun end to end: every scripts/NAME.p2s (code page 932) runs with
// NAME.in as standard input; its standard output must equal NAME.out, its
// standard error NAME.err, and the exit status is 1 exactly when NAME.err
// exists.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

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

TEST(Vadrun, ScriptFilesGiveTheirOutputsAndMessages) {
  int scripts = 0;
  for (const auto& entry : fs::directory_iterator(VAD_SCRIPTS_DIR)) {
    if (entry.path().extension() != ".p2s") continue;
    ++scripts;
    fs::path base = entry.path();
    base.replace_extension();
    const fs::path in = fs::exists(base.string() + ".in") ? fs::path(base.string() + ".in")
                                                           : fs::path("/dev/null");
    const bool fails = fs::exists(base.string() + ".err");
    const Result r = RunVadrun(entry.path(), in);
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_EQ(r.out, fs::exists(base.string() + ".out") ? ReadFile(base.string() + ".out") : "");
    EXPECT_EQ(r.err, fails ? ReadFile(base.string() + ".err") : "");
    EXPECT_EQ(r.status, fails ? 1 : 0);
  }
  EXPECT_GT(scripts, 0) << "no script files found in " << VAD_SCRIPTS_DIR;
}

TEST(Vadrun, MissingScriptFileIsReported) {
  const Result r = RunVadrun("/no/such/script.p2s", "/dev/null");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("/no/such/script.p2s"), std::string::npos);
}

}  // namespace
