// Replace all: the 100 000 occurrences of "piano" in a 20 MiB document
// replaced by "PIANO" through the editor's replace loop, answered
// "すべてはい" at the first question, against sed making the same
// replacement on the same file in the same run.
//
// Last line: "replace/sed time: R" (target ≤ 3).
#include "BenchDocument.h"
#include "../support/BenchTiming.h"
#include "common/ScriptedPrompt.h"
#include "editor/widgets/NuvoEdit.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
  bench::OffScreenByDefault();
  QApplication app(argc, argv);
  QTemporaryDir dir;
  const QString path = bench::WriteSearchDocument(dir);
  if (path.isEmpty()) return 1;
  const QString out = dir.filePath(QStringLiteral("out.zmo"));
  TScriptedPrompt prompt;
  TNuvoEdit edit;
  edit.resize(800, 600);
  edit.show();
  std::vector<double> editor, sed;
  for (int run = 0; run < 5; ++run) {
    if (!edit.LoadFromFile(path)) return 1;
    QApplication::processEvents();
    prompt.messageAnswers = {pbYesToAll};
    auto start = bench::Clock::now();
    // "Yes to all" at the first hit, as the replace command's question gets it.
    edit.ReplaceText(QStringLiteral("piano"), QStringLiteral("PIANO"), false, true, true, true,
                     [&](const QString& question) {
                       TMessageRequest request;
                       request.text = question;
                       return prompt.Message(request);
                     });
    edit.repaint();
    editor.push_back(bench::Ms(start));
    if (edit.PlainText().count(QStringLiteral("PIANO")) != bench::kOccurrences) {
      std::fprintf(stderr, "the editor replaced a wrong number of occurrences\n");
      return 1;
    }

    start = bench::Clock::now();
    QProcess process;
    process.setStandardOutputFile(out);
    process.start(QStringLiteral("sed"), {QStringLiteral("s/piano/PIANO/g"), path});
    if (!process.waitForFinished(-1) || process.exitCode() != 0) return 1;
    sed.push_back(bench::Ms(start));
  }
  const double e = bench::Median(editor), s = bench::Median(sed);
  std::printf("replace all of %d occurrences in 20 MiB: editor %.1f ms, sed %.1f ms\n", bench::kOccurrences, e, s);
  std::printf("replace/sed time: %.2f\n", e / s);
  return 0;
}
