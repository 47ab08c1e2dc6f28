// Find next (F3) from the top of a 20 MiB document to a word found only at
// its very end, so the whole document is searched, against scanning the
// file's bytes, already in memory, for the same word the way
// "grep -b -m1 -F" does (memmem from the start to the first hit), in the
// same run.
//
// Last line: "findnext/scan time: R" (target ≤ 2).
#include "BenchDocument.h"
#include "../support/BenchTiming.h"
#include "editor/widgets/NuvoEdit.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The byte offset of the first |word| in |bytes| at or after |from|, or -1.
qsizetype ScanBytes(const QByteArray& bytes, const char* word, qsizetype from) {
  const std::size_t n = std::strlen(word);
  const void* hit = memmem(bytes.constData() + from, static_cast<std::size_t>(bytes.size() - from), word, n);
  return hit ? static_cast<const char*>(hit) - bytes.constData() : -1;
}

}  // namespace

int main(int argc, char** argv) {
  bench::OffScreenByDefault();
  QApplication app(argc, argv);
  QTemporaryDir dir;
  const QString path = bench::WriteSearchDocument(dir);
  if (path.isEmpty()) return 1;
  TNuvoEdit edit;
  edit.resize(800, 600);
  edit.show();
  if (!edit.LoadFromFile(path)) return 1;
  QApplication::processEvents();

  // The peer's bytes are already in memory: only the scan is timed.
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return 1;
  const QByteArray bytes = file.readAll();
  std::vector<double> once, scanOnce;
  for (int run = 0; run < 5; ++run) {
    auto start = bench::Clock::now();
    if (ScanBytes(bytes, "coda", 0) < 0) return 1;
    scanOnce.push_back(bench::Ms(start));

    edit.SetSelection(0, 0);
    QApplication::processEvents();
    start = bench::Clock::now();
    if (edit.FindText(QStringLiteral("coda"), false, false, false) < 0) return 1;
    once.push_back(bench::Ms(start));
  }
  const double o = bench::Median(once), so = bench::Median(scanOnce);
  std::printf("F3 from the top to the end of 20 MiB: editor %.2f ms, grep -b -m1 style scan %.2f ms\n", o, so);
  std::printf("findnext/scan time: %.2f\n", o / so);
  return 0;
}
