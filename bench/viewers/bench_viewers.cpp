// Opening the instrument and drum viewers up to the painted grid, against
// opening an empty QDialog of the same size in the same run.  A viewer is
// made, shown and painted the way F6 / F4 do it, with the MIDI port open on
// a recording backend.
//
// Last line: "viewer/empty dialog time: R" (the slower viewer; target ≤ 3).
#include "BenchTiming.h"
#include "midi/MIDI.h"
#include "midi/RecorderBackend.h"
#include "midi/widgets/DramView.h"
#include "midi/widgets/InstView.h"
#include "midi/widgets/ManyBtn.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kRuns = 41;

// Notices the first paint of one widget.
class TPaintWatch : public QObject {
 public:
  explicit TPaintWatch(QWidget* widget) { widget->installEventFilter(this); }
  bool painted = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return QObject::eventFilter(watched, event);
  }
};

// Shows |dialog| and returns once |painted| (the dialog or its grid) has
// been painted by the window system's first exposure.
void ShowAndPaint(QDialog& dialog, QWidget* painted = nullptr) {
  TPaintWatch watch(painted ? painted : &dialog);
  dialog.show();
  const auto start = bench::Clock::now();
  while (!watch.painted && bench::Ms(start) < 2000) QApplication::processEvents(QEventLoop::AllEvents);
}

double Median(const std::function<void()>& openOnce) {
  std::vector<double> times;
  for (int i = 0; i < kRuns; ++i) {
    const auto start = bench::Clock::now();
    openOnce();
    times.push_back(bench::Ms(start));
    QApplication::processEvents();  // the deleted dialog goes
  }
  return bench::Median(times);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  InstallJapaneseFontSubstitutions();
  TRecorderBackend backend;
  TMIDI midi(&backend);
  midi.OpenPort(kBuiltInSynthDevice);

  const QSize instSize = [&midi] {
    TInstViewer viewer(midi);
    ShowAndPaint(viewer, viewer.InstTest);
    return viewer.size();
  }();
  const QSize dramSize = [&midi] {
    TDramViewer viewer(midi);
    ShowAndPaint(viewer, viewer.DramTest);
    return viewer.size();
  }();

  auto emptyDialog = [](QSize size) {
    return [size] {
      QDialog dialog;
      dialog.resize(size);
      ShowAndPaint(dialog);
    };
  };
  // Alternate the measurements so that the machine's load falls on both alike.
  double inst = 0, instPeer = 0, dram = 0, dramPeer = 0;
  for (int round = 0; round < 2; ++round) {
    instPeer = Median(emptyDialog(instSize));
    inst = Median([&midi] {
      TInstViewer viewer(midi);
      ShowAndPaint(viewer, viewer.InstTest);
    });
    dramPeer = Median(emptyDialog(dramSize));
    dram = Median([&midi] {
      TDramViewer viewer(midi);
      ShowAndPaint(viewer, viewer.DramTest);
    });
  }
  std::printf("instrument viewer %dx%d: %.2f ms, empty dialog %.2f ms, ratio %.2f\n", instSize.width(),
              instSize.height(), inst, instPeer, inst / instPeer);
  std::printf("drum viewer %dx%d: %.2f ms, empty dialog %.2f ms, ratio %.2f\n", dramSize.width(), dramSize.height(),
              dram, dramPeer, dram / dramPeer);
  if (QGuiApplication::platformName() == QLatin1String("offscreen"))
    std::printf("(off screen: an empty dialog is shown almost for free; run under a display for a fair ratio)\n");
  std::printf("viewer/empty dialog time: %.3f\n", std::max(inst / instPeer, dram / dramPeer));
  return 0;
}
