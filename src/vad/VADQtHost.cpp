#include "vad/VADQtHost.h"

#include "vad/VADConvert.h"

#include "common/ProcessGroup.h"
#include "common/WineProgram.h"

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
#include <memory>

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
  const QString wine = windows ? WineProgram() : QString();
  if (!wine.isEmpty()) {
    arguments.prepend(path);
    program = wine;
  } else {
    program = path;
  }
}

namespace {

// A program a script waits for, in a session and group of its own so that
// what it starts (a shell script's programs, Wine's) ends with it.  When the
// script is stopped, the group gets its two seconds to end while the
// application goes on; if the application ends first, the group is killed
// then, and the program waited for so that nothing is left running (and Qt
// has nothing to warn about).
class TWaitedProgram : public QProcess {
 public:
  TWaitedProgram() { TProcessGroup::Separate(*this); }
  ~TWaitedProgram() override {
    // A program that ended by itself may leave programs running on purpose;
    // only a stopped one takes its group along.
    if (state() != QProcess::NotRunning || (ending_ && group_.Alive())) group_.Kill();
    if (state() != QProcess::NotRunning) waitForFinished(-1);
  }
  void Started() { group_ = TProcessGroup::Of(*this); }

  // Ends the program a stopped script was waiting for, without waiting for it.
  static void End(std::unique_ptr<TWaitedProgram> process) {
    process->ending_ = true;
    const TProcessGroup group = process->group_;
    group.Terminate();
    // Most programs end at once; the script's stop need not wait for them.
    process->waitForFinished(kSliceMs);
    if (process->state() == QProcess::NotRunning && !group.Alive()) return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
      group.End(process.get(), kKillAfterMs);
      return;
    }
    // The group gets its two seconds while the application goes on; the
    // destructor kills what is left then, or when the application ends.
    TWaitedProgram* raw = process.release();
    raw->setParent(app);
    QTimer::singleShot(kKillAfterMs, raw, &QObject::deleteLater);
  }

 private:
  TProcessGroup group_;
  bool ending_ = false;
};

}  // namespace

bool TVADQtHost::Exec(const std::string& Path, const std::string& CmdLine, bool Wait,
                      uint32_t& ExitCode, const TVADStopQuery& Stopping) {
  QStringList arguments = ArgumentsOf(CmdLine);
  QString program;
  ProgramFor(ToText(Path), arguments, program);
  if (program.isEmpty()) return false;
  // Not waited for: a session of its own too (Qt starts it so), so that it
  // outlives us as a program started from a desktop does.
  if (!Wait) return QProcess::startDetached(program, arguments);
  auto process = std::make_unique<TWaitedProgram>();
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  process->setInputChannelMode(QProcess::ForwardedInputChannel);
  process->start(program, arguments);
  if (!process->waitForStarted(-1)) return false;
  process->Started();
  while (process->state() != QProcess::NotRunning && !process->waitForFinished(kSliceMs)) {
    if (Stopping && Stopping()) {
      TWaitedProgram::End(std::move(process));
      return true;
    }
    ProcessMessages();
  }
  ExitCode = process->exitStatus() == QProcess::NormalExit ? uint32_t(process->exitCode())
                                                           : uint32_t(0xC0000005u);
  return true;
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
