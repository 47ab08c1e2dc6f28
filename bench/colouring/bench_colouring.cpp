// Colouring costs in the editor.
//  1. One full screen, 60 lines of 120 bytes of Zelmo source: computing the
//     formats (scan and byte-to-character mapping), and giving them to the
//     lines (which makes Qt lay the lines out again).  Target: under 0.2 ms
//     for the formats.
//  2. Typing one character at the end of a coloured document of 1 000,
//     10 000 and 100 000 lines, key press and repaint included.  It must not
//     grow with the document: the last line is the ratio of the 100 000-line
//     time to the 1 000-line time (about 1 is right).

#include "common/Codec.h"
#include "editor/widgets/Coloring.h"
#include "editor/widgets/NuvoEdit.h"
#include "ZelmoText.h"

#include <QApplication>
#include <QTest>
#include <QTextBlock>

#include "BenchTiming.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using bench::Clock;
using bench::Median;
using bench::Ms;

// Lines of exactly |width| bytes cut from realistic Zelmo text, never in the
// middle of a double-byte character (a cut one is padded with a blank).
QStringList ZelmoLines(int count, int width, unsigned seed) {
  std::string text = MakeZelmoText(static_cast<std::size_t>(count) * (width + 40), seed);
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  std::replace(text.begin(), text.end(), '\n', ' ');
  QStringList lines;
  std::size_t at = 0;
  while (lines.size() < count && at + static_cast<std::size_t>(width) <= text.size()) {
    std::string line;
    while (line.size() < static_cast<std::size_t>(width)) {
      const auto c = static_cast<unsigned char>(text[at]);
      const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
      if (lead && line.size() + 2 > static_cast<std::size_t>(width)) {
        line.push_back(' ');
        continue;
      }
      line.append(text, at, lead ? 2 : 1);
      at += lead ? 2 : 1;
    }
    lines << Cp932::Decode(QByteArrayView(line.data(), static_cast<qsizetype>(line.size())));
  }
  return lines;
}

void FullScreen() {
  const QStringList lines = ZelmoLines(60, 120, 11);
  TNuvoEdit edit;
  TColoring coloring(&edit);
  edit.NewText(lines.join(u'\n'));

  std::vector<double> compute, apply;
  int ranges = 0;
  for (int round = 0; round < 300; ++round) {
    auto begin = Clock::now();
    for (const QString& line : lines) ranges += static_cast<int>(coloring.FormatsFor(line).size());
    compute.push_back(Ms(begin));

    coloring.SetColors(coloring.CategoryColors(), coloring.MemberColors());  // all out of date
    begin = Clock::now();
    coloring.ColorBlocks(0, 59);
    apply.push_back(Ms(begin));
  }
  std::printf("full screen, 60 lines of 120 bytes (%d coloured runs per screen):\n", ranges / 300);
  std::printf("  formats computed:               %.3f ms  (target under 0.2 ms)\n", Median(compute));
  std::printf("  formats given to the lines:     %.3f ms  (includes Qt laying the lines out again)\n",
              Median(apply));
}

double TypingAtEnd(int lineCount, bool colored) {
  const QStringList lines = ZelmoLines(lineCount, 80, 5);
  TNuvoEdit edit;
  TColoring coloring(&edit);
  coloring.SetEnabled(colored);
  edit.resize(1000, 800);
  edit.NewText(lines.join(u'\n'));
  edit.show();
  edit.moveCursor(QTextCursor::End);
  QApplication::processEvents();
  edit.viewport()->repaint();
  std::vector<double> times;
  const Qt::Key keys[] = {Qt::Key_C, Qt::Key_ParenLeft, Qt::Key_D, Qt::Key_Semicolon, Qt::Key_E};
  for (int i = 0; i < 300; ++i) {
    const auto begin = Clock::now();
    QTest::keyClick(edit.viewport(), keys[i % 5]);
    edit.viewport()->repaint();
    times.push_back(Ms(begin));
  }
  // The typed line really is coloured.
  const QTextBlock last = edit.document()->lastBlock();
  if (colored && last.layout()->formats().isEmpty()) std::printf("  (the typed line has no colours!)\n");
  return Median(times);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  FullScreen();
  std::printf("typing one character at the end, key press and repaint:\n");
  double small = 0, large = 0;
  for (int lines : {1000, 10000, 100000}) {
    const double colored = TypingAtEnd(lines, true);
    const double plain = TypingAtEnd(lines, false);
    std::printf("  %6d lines:  %.3f ms coloured, %.3f ms with colouring off\n", lines, colored, plain);
    if (lines == 1000) small = colored;
    large = colored;
  }
  std::printf("typing at 100 000 lines / at 1 000 lines: %.2f\n", large / small);
  return 0;
}
