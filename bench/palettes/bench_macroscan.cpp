// The macro scan of the special-syntax palette over a 20 MiB document with
// 100 000 definitions, against the plainest search in the same run: a
// QByteArray::indexOf loop over the same document's code page 932 bytes
// that follows the same rules ("$" not followed by "{", up to the next "}").
//
// Also shown: the whole "再検索" click on a palette over an editor holding
// the document (taking the text, scanning under the wait box, filling the
// list), for information.
//
// Last line: "scan/peer time: R" (at most 2 is the target; 1 means equal).
#include "../support/BenchTiming.h"
#include "common/Codec.h"
#include "editor/widgets/NuvoEdit.h"
#include "palettes/EffectExTab.h"
#include "palettes/MacroListModel.h"
#include "palettes/MacroScan.h"

#include <QApplication>
#include <QPushButton>

#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr qsizetype kSize = qsizetype(20) << 20;
constexpr int kDefinitions = 100000;

// Zelmo text with Japanese lyrics and macro calls between the definitions;
// no "$" or "}" in the filler.
QByteArray MakeDocument() {
  const char* pieces[] = {"cdefgab ", "o4 ", "[ceg] ", "(cde)3 ", "*TEXT\"\x89\xCC\x8E\x8C\"", "@A ", "#B ",
                          "t120 ", "r4 ", "<c>", "!lyric!", "\r\n", "${m12} "};
  std::mt19937 random(7);
  const qsizetype between = kSize / kDefinitions;
  QByteArray bytes;
  bytes.reserve(kSize + 256);
  for (int i = 0; i < kDefinitions; ++i) {
    bytes += "$m" + QByteArray::number(i) + "{cdefgab o4 [ceg]}\r\n";
    const qsizetype until = (i + 1) * between;
    while (bytes.size() < until) bytes += pieces[random() % std::size(pieces)];
  }
  return bytes;
}

qsizetype PeerScan(const QByteArray& bytes) {
  qsizetype found = 0;
  qsizetype p = 0;
  for (;;) {
    const qsizetype dollar = bytes.indexOf('$', p);
    if (dollar < 0) break;
    if (dollar + 1 < bytes.size() && bytes[dollar + 1] == '{') {
      p = dollar + 1;
      continue;
    }
    const qsizetype brace = bytes.indexOf('}', dollar + 1);
    if (brace < 0) break;
    ++found;
    p = brace + 2;
  }
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QByteArray bytes = MakeDocument();
  const QString text = Cp932::DecodeLines(bytes);
  std::printf("document: %.1f MiB, %d definitions\n", bytes.size() / 1048576.0, kDefinitions);

  std::vector<double> ours, peers, lists;
  qsizetype oursFound = 0, peerFound = 0;
  for (int run = 0; run < 7; ++run) {
    auto start = bench::Clock::now();
    TMacroScan scan(text);
    while (scan.ScanTo(scan.Position() + TEffectExPallete::kScanPiece)) {
    }
    ours.push_back(bench::Ms(start));
    oursFound = scan.Found().size();
    start = bench::Clock::now();
    const QStringList definitions = scan.Definitions();
    lists.push_back(bench::Ms(start));
    start = bench::Clock::now();
    peerFound = PeerScan(bytes);
    peers.push_back(bench::Ms(start));
  }
  if (oursFound != kDefinitions || peerFound != kDefinitions) {
    std::printf("wrong count: %lld and %lld\n", (long long)oursFound, (long long)peerFound);
    return 1;
  }

  TNuvoEdit edit;
  edit.NewText(text);
  TEffectExPallete palette(&edit, nullptr);
  std::vector<double> clicks;
  for (int run = 0; run < 3; ++run) {
    const auto start = bench::Clock::now();
    palette.MacroResearch->click();
    clicks.push_back(bench::Ms(start));
  }
  if (palette.MacroEntries->Count() != kDefinitions) return 1;
  std::vector<double> takes;
  for (int run = 0; run < 3; ++run) {
    const auto start = bench::Clock::now();
    const QString taken = edit.toPlainText();
    takes.push_back(bench::Ms(start));
  }

  const double scanMs = bench::Median(ours);
  const double peerMs = bench::Median(peers);
  std::printf("scan: %.1f ms, entries as text: %.1f ms, peer indexOf loop: %.1f ms\n", scanMs,
              bench::Median(lists), peerMs);
  std::printf("whole click (text, scan, list of %d): %.0f ms, of which taking the text %.0f ms\n", kDefinitions,
              bench::Median(clicks), bench::Median(takes));
  std::printf("scan/peer time: %.2f\n", scanMs / peerMs);
  return 0;
}
