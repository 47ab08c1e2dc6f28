// Start-up to the first shown window, the editor against a bare Qt main
// window holding a QPlainTextEdit.  Each start is a fresh process (this
// program started again with "--child"), timed from spawn to exit; the
// child exits as soon as its window has been painted once.
//
// Last line: "startup/peer time: R" (below 1.3 is the target).
#include "app/DataModule.h"
#include "app/Main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

int RunChild(int argc, char** argv, bool orlenta) {
  QApplication app(argc, argv);
  std::unique_ptr<QMainWindow> window;
  if (orlenta) {
    auto* form = new TOrlentaMainForm();
    new TDatas(form);
    window.reset(form);
  } else {
    window = std::make_unique<QMainWindow>();
    window->setCentralWidget(new QPlainTextEdit);
    window->resize(686, 447);
  }
  window->show();
  // The first show's work runs from the event loop; quit after it and a paint.
  QTimer::singleShot(0, [&] {
    window->repaint();
    QTimer::singleShot(0, &app, &QApplication::quit);
  });
  return app.exec();
}

double TimeChild(const QString& self, const QString& which, const QProcessEnvironment& env) {
  QProcess child;
  child.setProcessEnvironment(env);
  QElapsedTimer timer;
  timer.start();
  child.start(self, {QStringLiteral("--child"), which});
  child.waitForFinished(60000);
  return timer.nsecsElapsed() / 1e6;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc >= 3 && std::strcmp(argv[1], "--child") == 0)
    return RunChild(argc, argv, std::strcmp(argv[2], "orlenta") == 0);

  QCoreApplication app(argc, argv);
  QTemporaryDir home;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("ORLENTA_HOME"), home.path());
  // A settings file with a name, so no welcome question waits for a person.
  QFile settings(home.filePath(QStringLiteral("Orlenta.env")));
  settings.open(QIODevice::WriteOnly);
  settings.write("[Personal]\r\nYourName=Bench\r\n");
  settings.close();
  const QString self = QCoreApplication::applicationFilePath();
  std::vector<double> ours, peer;
  TimeChild(self, QStringLiteral("bare"), env);  // warm the caches for both
  for (int i = 0; i < 7; ++i) {
    peer.push_back(TimeChild(self, QStringLiteral("bare"), env));
    ours.push_back(TimeChild(self, QStringLiteral("orlenta"), env));
  }
  const double o = Median(ours), p = Median(peer);
  std::printf("start-up to first shown window: editor %.1f ms, bare window %.1f ms\n", o, p);
  std::printf("startup/peer time: %.3f\n", o / p);
  return 0;
}
