#include "VADQtHost.h"

#include "VADConvert.h"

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

namespace {

// Windows' ShellExecute answers: above 32 is success.
constexpr int kShellOk = 42;
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kAccessDenied = 5;
constexpr int kNoAssociation = 31;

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

void TVADQtHost::Sleep(uint32_t Milliseconds) { QThread::msleep(Milliseconds); }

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

bool TVADQtHost::Exec(const std::string& Path, const std::string& CmdLine, bool Wait,
                      uint32_t& ExitCode) {
  QStringList arguments = ArgumentsOf(CmdLine);
  QString program;
  ProgramFor(ToText(Path), arguments, program);
  if (program.isEmpty()) return false;
  if (!Wait) return QProcess::startDetached(program, arguments);
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.setInputChannelMode(QProcess::ForwardedInputChannel);
  process.start(program, arguments);
  if (!process.waitForStarted(-1)) return false;
  process.waitForFinished(-1);
  ExitCode = process.exitStatus() == QProcess::NormalExit ? uint32_t(process.exitCode())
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
