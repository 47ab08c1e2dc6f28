// The memory a 20 MiB song takes once open: the resident set of the editor's
// real main window holding it, against a bare QPlainTextEdit given the same
// text.  Each is measured in a process of its own (this program started
// again with "--child"), so neither inherits the other's heap; the child
// reads its own VmRSS once the document is in and the event loop has been
// left alone for a while, without trimming the heap first: the figure a
// user's system monitor shows.
//
// Last line: "memory editor/peer: R" (1 means the same resident set).
#include "app/DataModule.h"
#include "app/Main.h"
#include "common/Prompt.h"
#include "editor/widgets/NuvoEdit.h"
#include "platform/Fonts.h"
#include "platform/QtPrompt.h"
#include "zelmo/ZelmoCommands.h"
#include "../support/BenchFiles.h"
#include "../support/BenchSong.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// How long the event loop runs undisturbed after the document is shown,
// before the resident set is read: idle timers (colouring, the bracket
// partner, the status line) have long fired by then.
constexpr int kSettleMs = 2000;

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"), or -1.
long StatusKb(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  const QByteArray prefix = QByteArray(field) + ':';
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(prefix)) return line.mid(prefix.size()).trimmed().split(' ').first().toLong();
  return -1;
}

// Prints the child's figures for the parent and leaves the event loop.
void Report() {
  std::printf("rss %ld hwm %ld\n", StatusKb("VmRSS"), StatusKb("VmHWM"));
  std::fflush(stdout);
  QCoreApplication::quit();
}

// The editor as a user starts it with the song on the command line: the
// same steps as the program's main().
int RunEditor(int argc, char** argv, const QString& path) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Orlenta"));
  InstallQtTranslations();
  InstallJapaneseFontSubstitutions();
  QApplication::setFont(JapaneseFont(UiFontName(), 12));
  TOrlentaMainForm mainForm(QStringList{path});
  TQtPrompt prompt([&mainForm]() -> QWidget* {
    QWidget* active = QApplication::activeModalWidget();
    return active ? active : &mainForm;
  });
  SetPrompt(&prompt);
  mainForm.Zelmo()->HookFileDialogs(prompt);
  TDatas datas(&mainForm);
  mainForm.show();
  // The file opens from the first show's work; settle once it is in.
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    TNuvoEdit* edit = mainForm.Edit;
    if (edit->FileName() != path || edit->Loading() || edit->LayingOut()) return;
    poll.stop();
    mainForm.repaint();
    QTimer::singleShot(kSettleMs, &Report);
  });
  poll.start();
  const int result = app.exec();
  SetPrompt(nullptr);
  return result;
}

// The bare minimum: the bytes decoded with Qt's codec into a QPlainTextEdit
// in a main window of the editor's size.
int RunPeer(int argc, char** argv, const QString& path) {
  QApplication app(argc, argv);
  QMainWindow window;
  auto* edit = new QPlainTextEdit;
  window.setCentralWidget(edit);
  window.resize(686, 447);
  {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 1;
    QStringDecoder decoder("windows-31j");
    edit->setPlainText(decoder(file.readAll()));
  }
  window.show();
  window.repaint();
  QTimer::singleShot(kSettleMs, &Report);
  return app.exec();
}

struct TFigures {
  double rssMib = -1;
  double peakMib = -1;
};

TFigures Measure(const QString& self, const QString& which, const QString& path,
                 const QProcessEnvironment& env) {
  QProcess child;
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(self, {QStringLiteral("--child"), which, path});
  child.waitForFinished(180000);
  TFigures figures;
  long rss = -1, hwm = -1;
  const QByteArray out = child.readAllStandardOutput();
  const int at = out.lastIndexOf("rss ");
  if (at >= 0 && std::sscanf(out.constData() + at, "rss %ld hwm %ld", &rss, &hwm) == 2) {
    figures.rssMib = rss / 1024.0;
    figures.peakMib = hwm / 1024.0;
  }
  return figures;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  bench::OffScreenByDefault();
  if (argc >= 4 && std::strcmp(argv[1], "--child") == 0) {
    const QString path = QString::fromLocal8Bit(argv[3]);
    return std::strcmp(argv[2], "orlenta") == 0 ? RunEditor(argc, argv, path) : RunPeer(argc, argv, path);
  }

  QCoreApplication app(argc, argv);
  QTemporaryDir home;
  const QString path = bench::WriteSong(home);
  if (path.isEmpty()) return 1;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("ORLENTA_HOME"), home.path());
  // A settings file with a name, so no welcome question waits for a person.
  QFile settings(home.filePath(QStringLiteral("Orlenta.env")));
  if (!settings.open(QIODevice::WriteOnly)) return 1;
  settings.write("[Personal]\r\nYourName=Bench\r\n");
  settings.close();

  const QString self = QCoreApplication::applicationFilePath();
  const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
  std::vector<double> ours, oursPeak, peer, peerPeak;
  for (int i = 0; i < rounds; ++i) {
    const TFigures p = Measure(self, QStringLiteral("bare"), path, env);
    const TFigures o = Measure(self, QStringLiteral("orlenta"), path, env);
    if (p.rssMib < 0 || o.rssMib < 0) {
      std::fprintf(stderr, "a child gave no figures\n");
      return 1;
    }
    peer.push_back(p.rssMib);
    peerPeak.push_back(p.peakMib);
    ours.push_back(o.rssMib);
    oursPeak.push_back(o.peakMib);
  }
  const double o = Median(ours), p = Median(peer);
  std::printf("20 MiB song open, resident: editor %.1f MiB (peak %.1f), QPlainTextEdit %.1f MiB (peak %.1f)\n", o,
              Median(oursPeak), p, Median(peerPeak));
  std::printf("memory editor/peer: %.3f\n", o / p);
  return 0;
}
