// A script's many small changes through the editor, as a script run makes
// them: the run's changes form one undo step, each insert goes through the
// script document over the real editor (shown, with its line numbers,
// colouring and bracket marks), in a song of 2 000 lines one of which is
// long.  N inserts into one line (which grows) and N spread over the lines,
// each with and without the update lock a script sets with "Update := 0";
// the time includes the run's end and the window catching up.
//
// Prints microseconds per insert for each case and exits 1 when a result
// differs from the text the inserts must give.  A first argument limits N
// (the N of 500, 4000 and 10000 that fit), a second ("one" or "spread")
// picks one kind of run (for a profiler).
#include "editor/widgets/BracketHighlight.h"
#include "editor/widgets/Coloring.h"
#include "editor/widgets/LineGutter.h"
#include "editor/widgets/NuvoEdit.h"
#include "scripthost/widgets/NuvoEditDocument.h"
#include "../support/BenchFiles.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kLines = 2000;
constexpr int kLongLineAt = 1000;

QStringList Song() {
  QStringList lines;
  for (int i = 0; i < kLines; ++i) lines << QStringLiteral("@A o4 cdefgab r4 [ceg] // 小節 %1").arg(i);
  QString longLine;
  while (longLine.size() < 4000) longLine += QStringLiteral("cdefgab o4 [ceg] (cde)3 ");
  lines[kLongLineAt] = longLine;
  return lines;
}

enum class TWhere { OneLine, Spread };

// Runs |n| inserts as one script run; answers µs per insert, or a negative
// number when the text came out wrong.
double Run(TNuvoEdit& edit, TWhere where, int n, bool locked) {
  QStringList expected = Song();
  edit.NewText(expected.join(u'\n'));
  QApplication::processEvents();
  TNuvoEditDocument doc(&edit);
  QTextDocument* text = edit.document();

  QElapsedTimer timer;
  timer.start();
  doc.BeginScriptRun();
  if (locked) doc.LockUpdate(false);
  if (where == TWhere::OneLine) {
    // Notes typed one after another at the end of the long line.
    const QTextBlock line = text->findBlockByNumber(kLongLineAt);
    const int end = line.position() + line.length() - 1;
    doc.SetSelection(end, end);
    for (int i = 0; i < n; ++i) doc.ReplaceSelection(QStringLiteral("c"), true);
    expected[kLongLineAt] += QString(n, u'c');
  } else {
    // The first two characters of lines all over the song put in brackets.
    for (int i = 0; i < n; ++i) {
      const int number = int((i * 7919LL) % kLines);
      const int start = text->findBlockByNumber(number).position();
      doc.SetSelection(start, start + 2);
      doc.WrapSelection(QStringLiteral("["), QStringLiteral("]"));
      expected[number].insert(2, u']');
      expected[number].insert(0, u'[');
    }
  }
  doc.LockUpdate(true);
  doc.EndScriptRun();
  QApplication::processEvents();
  const double micros = double(timer.nsecsElapsed()) / 1000.0 / n;

  if (edit.toPlainText() != expected.join(u'\n')) return -1;
  if (edit.LineCount() != kLines) return -1;
  return micros;
}

}  // namespace

int main(int argc, char** argv) {
  bench::OffScreenByDefault();
  QApplication app(argc, argv);
  const int most = argc > 1 ? std::atoi(argv[1]) : 10000;
  const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();

  TNuvoEdit edit;
  new TLineGutter(&edit);
  new TColoring(&edit);
  new TBracketHighlight(&edit);
  edit.resize(900, 700);
  edit.show();
  QApplication::processEvents();

  bool ok = true;
  for (TWhere where : {TWhere::OneLine, TWhere::Spread}) {
    if (!only.isEmpty() && only != (where == TWhere::OneLine ? u"one" : u"spread")) continue;
    for (int n : {500, 4000, 10000}) {
      if (n > most) continue;
      const double plain = Run(edit, where, n, false);
      const double locked = Run(edit, where, n, true);
      std::printf("%-8s N=%-6d unlocked %8.1f us/insert   Update := 0 %8.1f us/insert\n",
                  where == TWhere::OneLine ? "one line" : "spread", n, plain, locked);
      if (plain < 0 || locked < 0) {
        std::printf("  wrong text after the run\n");
        ok = false;
      }
    }
  }
  return ok ? 0 : 1;
}
