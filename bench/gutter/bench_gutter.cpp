// Typing at the end of a 100 000-line Zelmo document, key press and repaint,
// with the line-number gutter and the bracket partner on, against the same
// typing in the same kind of editor with both off.  The two editors take
// turns, ten keys each, so a change in the machine's load meets both alike.
// The keys typed include brackets: a ")" typed at the end has no partner,
// so the bracket search runs to its limit behind the caret every time.
// The last line is the ratio on / off (target ≤ 1.2).

#include "common/Codec.h"
#include "editor/widgets/BracketHighlight.h"
#include "editor/widgets/Coloring.h"
#include "editor/widgets/LineGutter.h"
#include "editor/widgets/NuvoEdit.h"
#include "ZelmoText.h"

#include <QApplication>
#include <QTest>

#include "BenchTiming.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using bench::Clock;
using bench::Median;
using bench::Ms;

constexpr int kLines = 100000;

QString ZelmoDocument(int lineCount) {
  QString text = Cp932::DecodeLines(QByteArray::fromStdString(MakeZelmoText(std::size_t(lineCount) * 60, 5)));
  // Exactly |lineCount| lines.
  qsizetype at = 0;
  for (int i = 0; i < lineCount && at >= 0; ++i) at = text.indexOf(u'\n', at + 1);
  if (at > 0) text.truncate(at);
  return text;
}

struct TEditor {
  TNuvoEdit edit;
  TColoring coloring{&edit};
  TLineGutter* gutter = new TLineGutter(&edit);
  TBracketHighlight* brackets = new TBracketHighlight(&edit);
  std::vector<double> times;

  TEditor(const QString& text, bool lineNumbers, bool brackets) {
    coloring.SetEnabled(true);
    gutter->SetShown(lineNumbers);
    this->brackets->SetEnabled(brackets);
    edit.resize(1000, 800);
    edit.NewText(text);
    edit.show();
    edit.moveCursor(QTextCursor::End);
    QApplication::processEvents();
    edit.viewport()->repaint();
  }

  void Type(Qt::Key key) {
    const auto begin = Clock::now();
    QTest::keyClick(edit.viewport(), key);
    edit.viewport()->repaint();
    // What else the key asked to repaint (the gutter's changed rows).
    QApplication::processEvents();
    times.push_back(Ms(begin));
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QString text = ZelmoDocument(kLines);
  TEditor on(text, true, true);
  TEditor off(text, false, false);
  TEditor numbers(text, true, false);
  TEditor brackets(text, false, true);
  std::printf("document: %lld lines, %lld characters\n", static_cast<long long>(on.edit.blockCount()),
              static_cast<long long>(text.size()));
  const Qt::Key keys[] = {Qt::Key_C, Qt::Key_ParenLeft, Qt::Key_D, Qt::Key_BracketRight, Qt::Key_E,
                          Qt::Key_ParenRight, Qt::Key_Space, Qt::Key_BraceLeft, Qt::Key_Semicolon, Qt::Key_F};
  for (int round = 0; round < 40; ++round) {
    for (Qt::Key key : keys) on.Type(key);
    for (Qt::Key key : keys) off.Type(key);
    for (Qt::Key key : keys) numbers.Type(key);
    for (Qt::Key key : keys) brackets.Type(key);
  }
  const double withBoth = Median(on.times);
  const double without = Median(off.times);
  std::printf("typing one character at the end, key press and repaint:\n");
  std::printf("  line numbers and bracket partner on:  %.3f ms\n", withBoth);
  std::printf("  line numbers only:                    %.3f ms\n", Median(numbers.times));
  std::printf("  bracket partner only:                 %.3f ms\n", Median(brackets.times));
  std::printf("  both off:                             %.3f ms\n", without);
  std::printf("on / off: %.2f\n", withBoth / without);
  return 0;
}
