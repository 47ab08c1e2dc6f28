// Opening a 20 MiB code page 932 document up to the first painted screen,
// against the bare minimum in the same run: decoding the same bytes with
// Qt's own codec and handing them to a QPlainTextEdit.
//
// Last line: "open/peer time: R" (below 1.5 is the target; 1 means equal).
#include "editor/widgets/NuvoEdit.h"
#include "../support/BenchSong.h"
#include "../support/BenchTiming.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void WaitForPaint(QWidget* widget) {
  widget->show();
  widget->repaint();
  QApplication::processEvents();
}

double OpenWithEditor(const QString& path) {
  QElapsedTimer timer;
  timer.start();
  TNuvoEdit edit;
  edit.resize(800, 600);
  edit.LoadFromFile(path);
  WaitForPaint(&edit);
  return timer.nsecsElapsed() / 1e6;
}

double OpenWithPeer(const QString& path) {
  QElapsedTimer timer;
  timer.start();
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  const QByteArray bytes = file.readAll();
  QStringDecoder decoder("windows-31j");
  const QString text = decoder(bytes);
  QPlainTextEdit edit;
  edit.resize(800, 600);
  edit.setLineWrapMode(QPlainTextEdit::NoWrap);
  edit.setPlainText(text);
  WaitForPaint(&edit);
  return timer.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  bench::OffScreenByDefault();
  QApplication app(argc, argv);
  QTemporaryDir dir;
  const QString path = bench::WriteSong(dir, QStringLiteral("big.zmo"));
  if (path.isEmpty()) return 1;
  std::vector<double> ours, peer;
  const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
  for (int i = 0; i < rounds; ++i) {
    peer.push_back(OpenWithPeer(path));
    ours.push_back(OpenWithEditor(path));
  }
  const double o = bench::Median(ours), p = bench::Median(peer);
  std::printf("open 20 MiB to first paint: editor %.1f ms, decode+setPlainText %.1f ms\n", o, p);
  std::printf("open/peer time: %.3f\n", o / p);
  return 0;
}
