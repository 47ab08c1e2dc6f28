// Opening a 20 MiB file that is one line: the longest stretch the window
// goes without processing events (the largest gap between ticks of a 5 ms
// timer), from the open to the first painted screen.  The peer is a bare
// QPlainTextEdit (wrapping at the widget's width) given the same text in
// the same run.
//
// Last line: "giant line longest freeze editor/peer: R".  The aim is a
// window that never stops for long: the editor lays the line out on its
// layout thread, so what is left is putting the text into the document.
#include "editor/widgets/NuvoEdit.h"
#include "../support/BenchFiles.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

// The longest gap between event-loop turns while |work| runs, in ms.
qint64 LongestFreeze(const std::function<void()>& work) {
  QElapsedTimer gap;
  qint64 longest = 0;
  QTimer tick;
  tick.setInterval(5);
  QObject::connect(&tick, &QTimer::timeout, [&] { longest = std::max(longest, gap.restart()); });
  gap.start();
  tick.start();
  work();
  return std::max(longest, gap.elapsed());
}

void Paint(QWidget* widget) {
  widget->repaint();
  QApplication::processEvents();
}

// The song: 20 MiB of notes and lyrics without a line break.
QByteArray GiantLine() {
  QByteArray bytes;
  while (bytes.size() < 20 * 1024 * 1024) bytes += "cdefgab o4 [ceg] (cde)3 t120 \x89\xCC\x8E\x8C r4 ";
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  bench::OffScreenByDefault();
  QApplication app(argc, argv);
  const QByteArray bytes = GiantLine();
  QTemporaryDir dir;
  const QString path = bench::WriteDocument(dir, QStringLiteral("giant.zmo"), bytes);
  if (path.isEmpty()) return 1;

  QPlainTextEdit peer;
  peer.resize(800, 600);
  peer.show();
  QApplication::processEvents();
  const qint64 peerFreeze = LongestFreeze([&] {
    QStringDecoder decoder("windows-31j");
    peer.setPlainText(decoder(bytes));
    Paint(&peer);
  });
  peer.clear();

  TNuvoEdit edit;
  edit.resize(800, 600);
  edit.show();
  QApplication::processEvents();
  const qint64 ourFreeze = LongestFreeze([&] {
    edit.LoadFromFile(path);
    Paint(&edit);
  });

  std::printf("longest stretch without events: editor %lld ms, QPlainTextEdit %lld ms\n",
              static_cast<long long>(ourFreeze), static_cast<long long>(peerFreeze));
  std::printf("giant line longest freeze editor/peer: %.3f\n",
              static_cast<double>(ourFreeze) / static_cast<double>(std::max<qint64>(1, peerFreeze)));
  return 0;
}
