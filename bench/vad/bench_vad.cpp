// Runs the script benchmark set with the script engine and the same
// programs with Lua 5.4, side by side, and prints the time ratio of each
// program against Lua and their geometric mean.  Each program is run a few
// times; the best time counts.

#include "vad/VAD.h"

#include <algorithm>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kRounds = 5;

class ResultHost : public TVADHost {
 public:
  std::string Shown;
  int MessageBox(const std::string& Text, const std::string&, int) override {
    Shown = Text;
    return 1;
  }
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

double TimeVad(const fs::path& script, std::string& result) {
  double best = 1e100;
  for (int round = 0; round < kRounds; ++round) {
    ResultHost host;
    TDiviZivova engine(&host);
    engine.SetSourceText(ReadFile(script));
    // Processor time, as os.clock measures the Lua side: other work on the
    // machine then does not count against either.
    const std::clock_t start = std::clock();
    try {
      engine.Execute();
    } catch (const EVADError& e) {
      result = std::string("error: ") + e.what();
      return -1;
    }
    best = std::min(best, double(std::clock() - start) / CLOCKS_PER_SEC);
    result = host.Shown;
  }
  return best;
}

// The Lua program returns its result; a small driver times it with os.clock.
double TimeLua(const fs::path& script, std::string& result) {
  const std::string driver =
      "local f = assert(loadfile([[" + script.string() + "]])) local best = math.huge local r "
      "for k = 1, " + std::to_string(kRounds) + " do local t = os.clock() r = f() "
      "best = math.min(best, os.clock() - t) end print(r) print(best)";
  const std::string command = "lua5.4 -e '" + driver + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  char line[256];
  std::vector<std::string> lines;
  while (fgets(line, sizeof line, pipe)) {
    std::string s(line);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    lines.push_back(s);
  }
  if (pclose(pipe) != 0 || lines.size() < 2) return -1;
  result = lines[0];
  return std::stod(lines[1]);
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path dir = argc > 1 ? fs::path(argv[1]) : fs::path(VAD_BENCH_SCRIPTS);
  std::vector<fs::path> scripts;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().extension() == ".p2s") scripts.push_back(entry.path());
  std::sort(scripts.begin(), scripts.end());
  double logSum = 0;
  int count = 0;
  for (const auto& script : scripts) {
    fs::path lua = script;
    lua.replace_extension(".lua");
    std::string vadResult, luaResult;
    const double vad = TimeVad(script, vadResult);
    const double lt = TimeLua(lua, luaResult);
    const std::string name = script.stem().string();
    if (vad < 0 || lt <= 0) {
      std::printf("%-14s failed (vad: %s, lua: %s)\n", name.c_str(), vadResult.c_str(),
                  luaResult.c_str());
      return 1;
    }
    const double ratio = vad / lt;
    std::printf("%-14s vad %8.2f ms  lua %8.2f ms  ratio %6.2f%s\n", name.c_str(), vad * 1e3,
                lt * 1e3, ratio, vadResult == luaResult ? "" : "  (results differ!)");
    logSum += std::log(ratio);
    ++count;
  }
  if (count == 0) return 1;
  std::printf("vad/lua time (geometric mean): %.2f\n", std::exp(logSum / count));
  return 0;
}
