#include "vad/VADQtHost.h"

#include "vad/VADConvert.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace {

// Windows' ShellExecute answers: above 32 is success.
constexpr int kShellOk = 42;
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kAccessDenied = 5;
constexpr int kNoAssociation = 31;

// How often Sleep and a waiting Exec look at a stop request and let the
// application handle its events.
constexpr int kSliceMs = 10;
// How long a program a stopped script waited for may take to end after it
// was asked to terminate, before it is killed.
constexpr int kKillAfterMs = 2000;

QStringList ArgumentsOf(const std::string& cmdLine) {
  QStringList out;
  for (const auto& word : VADSplitCommandLine(cmdLine)) out << TVADQtHost::ToText(word);
  return out;
}

}  // namespace

QString TVADQtHost::ToText(const std::string& bytes) {
  QStringDecoder decoder("windows-31j");
  if (!decoder.isValid()) decoder = QStringDecoder("Shift_JIS");
  return decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

std::string TVADQtHost::ToBytes(const QString& text) {
  QStringEncoder encoder("windows-31j");
  if (!encoder.isValid()) encoder = QStringEncoder("Shift_JIS");
  const QByteArray bytes = encoder.encode(text);
  return std::string(bytes.constData(), size_t(bytes.size()));
}

void TVADQtHost::ProcessMessages() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

void TVADQtHost::Sleep(uint32_t Milliseconds, const TVADStopQuery& Stopping) {
  using namespace std::chrono;
  const auto deadline = steady_clock::now() + milliseconds(Milliseconds);
  for (;;) {
    if (Stopping && Stopping()) return;
    ProcessMessages();
    if (Stopping && Stopping()) return;
    const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
    if (left <= 0) return;
    QThread::msleep(unsigned(std::min<int64_t>(left, kSliceMs)));
  }
}

void TVADQtHost::ProgramFor(const QString& path, QStringList& arguments, QString& program) {
  const QString lower = path.toLower();
  const bool windows = lower.endsWith(".exe") || lower.endsWith(".com") || lower.endsWith(".bat");
  const QString wine = windows ? QStandardPaths::findExecutable("wine") : QString();
  if (!wine.isEmpty()) {
    arguments.prepend(path);
    program = wine;
  } else {
    program = path;
  }
}

namespace {

// A program a script waits for.  When the script is stopped, the program
// gets its two seconds to end while the application goes on; if the
// application ends first, the program is killed then, and waited for so that
// nothing is left running (and Qt has nothing to warn about).
class TWaitedProgram : public QProcess {
 public:
  ~TWaitedProgram() override {
    if (state() == QProcess::NotRunning) return;
    kill();
    waitForFinished(-1);
  }
};

}  // namespace

bool TVADQtHost::Exec(const std::string& Path, const std::string& CmdLine, bool Wait,
                      uint32_t& ExitCode, const TVADStopQuery& Stopping) {
  QStringList arguments = ArgumentsOf(CmdLine);
  QString program;
  ProgramFor(ToText(Path), arguments, program);
  if (program.isEmpty()) return false;
  if (!Wait) return QProcess::startDetached(program, arguments);
  std::unique_ptr<QProcess> process = std::make_unique<TWaitedProgram>();
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  process->setInputChannelMode(QProcess::ForwardedInputChannel);
  process->start(program, arguments);
  if (!process->waitForStarted(-1)) return false;
  while (process->state() != QProcess::NotRunning && !process->waitForFinished(kSliceMs)) {
    if (Stopping && Stopping()) {
      EndProgram(std::move(process));
      return true;
    }
    ProcessMessages();
  }
  ExitCode = process->exitStatus() == QProcess::NormalExit ? uint32_t(process->exitCode())
                                                           : uint32_t(0xC0000005u);
  return true;
}

void TVADQtHost::EndProgram(std::unique_ptr<QProcess> process) {
  process->terminate();
  // Most programs end at once; the script's stop need not wait for them.
  if (process->waitForFinished(kSliceMs) || process->state() == QProcess::NotRunning) return;
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) {
    if (!process->waitForFinished(kKillAfterMs)) {
      process->kill();
      process->waitForFinished(-1);
    }
    return;
  }
  // The program gets its two seconds while the application goes on; one
  // still running when the application ends is killed then.
  QProcess* raw = process.release();
  raw->setParent(app);
  QObject::connect(raw, &QProcess::finished, raw, &QObject::deleteLater);
  QTimer::singleShot(kKillAfterMs, raw, [raw] {
    if (raw->state() != QProcess::NotRunning) raw->kill();
  });
}

bool TVADQtHost::OpenDocument(const QString& target) {
  const QString opener = QStandardPaths::findExecutable("xdg-open");
  if (opener.isEmpty()) return false;
  return QProcess::startDetached(opener, {target});
}

int TVADQtHost::Shell(const std::string& Path, const std::string& CmdLine) {
  const QString path = ToText(Path);
  if (path.isEmpty()) return kFileNotFound;
  if (path.contains("://")) return OpenDocument(path) ? kShellOk : kNoAssociation;
  const QFileInfo info(path);
  if (!info.exists()) return info.absoluteDir().exists() ? kFileNotFound : kPathNotFound;
  if (info.isFile() && info.isExecutable()) {
    QStringList arguments = ArgumentsOf(CmdLine);
    QString program;
    ProgramFor(info.absoluteFilePath(), arguments, program);
    return QProcess::startDetached(program, arguments) ? kShellOk : kAccessDenied;
  }
  QStringList arguments;
  QString program;
  ProgramFor(info.absoluteFilePath(), arguments, program);
  if (program != info.absoluteFilePath())  // a Windows program through wine
    return QProcess::startDetached(program, arguments) ? kShellOk : kAccessDenied;
  return OpenDocument(info.absoluteFilePath()) ? kShellOk : kNoAssociation;
}

int TVADQtHost::CompareStr(const std::string& S1, const std::string& S2) {
  QCollator collator(QLocale(QLocale::Japanese, QLocale::Japan));
  collator.setCaseSensitivity(Qt::CaseSensitive);
  const int c = collator.compare(ToText(S1), ToText(S2));
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
