// The seventeen colouring patterns over 64 MiB of Zelmo text: TEBMSearch
// against Hyperscan (block mode, the same literals, every match reported
// through its callback), in the same run.  Both must find the same number of
// matches.  Last line: "ebm/hyperscan throughput: R" (above 1 = faster).

#include "editor/ColorScanner.h"
#include "editor/EBM.h"
#include "ZelmoText.h"

#include <hs.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kBytes = 64u << 20;
constexpr int kRounds = 7;

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

struct Result {
  double best = 1e30;
  std::size_t matches = 0;
};

class EbmRunner {
 public:
  explicit EbmRunner(int options) {
    std::vector<std::string> patterns;
    for (auto p : TColorScanner::PatternTexts()) patterns.emplace_back(p);
    engine_.SetPatterns(patterns);
    engine_.SetOptions(options);
    engine_.Prepare();
    for (const auto& p : patterns) lengths_.push_back(p.size());
  }

  void Round(const std::string& text, Result& r) {
    const auto begin = std::chrono::steady_clock::now();
    std::size_t matches = 0;
    std::size_t positions = 0;
    engine_.SetRange(text.data(), text.data() + text.size());
    while (engine_.Search()) {
      ++matches;
      // End offset and pattern number, as Hyperscan reports them.
      const auto index = static_cast<std::size_t>(engine_.FoundIndex());
      positions += static_cast<std::size_t>(engine_.FoundPos() - text.data()) + lengths_[index] + index;
    }
    r.best = std::min(r.best, Seconds(begin));
    r.matches = matches;
    sink_ = positions;  // every report is used, as the caller would
  }

  std::size_t sink_ = 0;

 private:
  TEBMSearch engine_;
  std::vector<std::size_t> lengths_;
};

struct HsCounts {
  std::size_t matches = 0;
  std::size_t positions = 0;
};

int OnMatch(unsigned int id, unsigned long long, unsigned long long to, unsigned int, void* context) {
  auto* counts = static_cast<HsCounts*>(context);
  ++counts->matches;
  counts->positions += static_cast<std::size_t>(to) + id;
  return 0;
}

class HsRunner {
 public:
  HsRunner() {
  std::vector<const char*> expressions;
  std::vector<std::size_t> lengths;
  std::vector<unsigned> flags;
  std::vector<unsigned> ids;
  const auto& patterns = TColorScanner::PatternTexts();
  for (std::size_t i = 0; i < patterns.size(); ++i) {
    expressions.push_back(patterns[i].data());
    lengths.push_back(patterns[i].size());
    flags.push_back(0);
    ids.push_back(static_cast<unsigned>(i));
  }
    hs_compile_error_t* error = nullptr;
    if (hs_compile_lit_multi(expressions.data(), flags.data(), ids.data(), lengths.data(),
                             static_cast<unsigned>(expressions.size()), HS_MODE_BLOCK, nullptr, &db_,
                             &error) != HS_SUCCESS) {
      std::fprintf(stderr, "hyperscan: %s\n", error ? error->message : "compile failed");
      std::exit(1);
    }
    if (hs_alloc_scratch(db_, &scratch_) != HS_SUCCESS) {
      std::fprintf(stderr, "hyperscan: no scratch space\n");
      std::exit(1);
    }
  }
  ~HsRunner() {
    hs_free_scratch(scratch_);
    hs_free_database(db_);
  }

  void Round(const std::string& text, Result& r) {
    HsCounts counts;
    const auto begin = std::chrono::steady_clock::now();
    hs_scan(db_, text.data(), static_cast<unsigned>(text.size()), 0, scratch_, OnMatch, &counts);
    r.best = std::min(r.best, Seconds(begin));
    r.matches = counts.matches;
    sink_ = counts.positions;
  }

  std::size_t sink_ = 0;

 private:
  hs_database_t* db_ = nullptr;
  hs_scratch_t* scratch_ = nullptr;
};

}  // namespace

int main() {
  const std::string text = MakeZelmoText(kBytes);
  const double mib = static_cast<double>(text.size()) / (1 << 20);
  std::printf("text: %.0f MiB of Zelmo source, %d rounds, best round shown\n", mib, kRounds);

  // The rounds alternate between the contenders, so a busy machine slows
  // them alike; each keeps its best round.
  HsRunner hs_runner;
  EbmRunner fast_runner(0);
  EbmRunner verified_runner(TEBMSearch::kVerified);
  Result hs, fast, verified;
  for (int round = 0; round < kRounds; ++round) {
    hs_runner.Round(text, hs);
    fast_runner.Round(text, fast);
    verified_runner.Round(text, verified);
  }
  std::printf("hyperscan:           %8.1f ms  %7.0f MiB/s  %zu matches\n", hs.best * 1e3, mib / hs.best, hs.matches);
  std::printf("ebm:                 %8.1f ms  %7.0f MiB/s  %zu matches\n", fast.best * 1e3, mib / fast.best, fast.matches);
  std::printf("ebm, verified:       %8.1f ms  %7.0f MiB/s  %zu matches (trail bytes skipped)\n", verified.best * 1e3,
              mib / verified.best, verified.matches);
  // Same matches: the same count and the same sum of end offsets and
  // pattern numbers.
  if (fast.matches != hs.matches || fast_runner.sink_ != hs_runner.sink_) {
    std::printf("MISMATCH: ebm found %zu matches (sum %zu), hyperscan %zu (sum %zu)\n", fast.matches,
                fast_runner.sink_, hs.matches, hs_runner.sink_);
    return 1;
  }
  std::printf("ebm verified/hyperscan throughput: %.2f (the colouring's mode)\n", hs.best / verified.best);
  std::printf("ebm/hyperscan throughput: %.2f\n", hs.best / fast.best);
  return 0;
}
