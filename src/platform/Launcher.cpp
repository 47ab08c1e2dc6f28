#include "platform/Launcher.h"

#include "common/WineProgram.h"
#include "platform/WinePrefix.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace Launcher {

bool IsWindowsProgram(const QString& program) {
  const QString lower = program.toLower();
  return lower.endsWith(QLatin1String(".exe")) || lower.endsWith(QLatin1String(".com")) ||
         lower.endsWith(QLatin1String(".bat"));
}

TCommand Build(const QString& program, const QStringList& files, const QStringList& options) {
  TCommand command{program, {}};
  const QString wine = IsWindowsProgram(program) ? WineProgram() : QString();
  if (!wine.isEmpty()) {
    command.program = wine;
    command.arguments << program;
    for (const QString& file : files) command.arguments << TWinePrefix::ToWindowsPath(file);
  } else {
    command.arguments << files;
  }
  command.arguments << options;
  return command;
}

int StartDetached(const QString& program, const QStringList& files, const QStringList& options) {
  if (program.isEmpty() || !QFileInfo(program).isFile()) return kFileNotFound;
  const TCommand command = Build(program, files, options);
  return QProcess::startDetached(command.program, command.arguments) ? kStarted : kCouldNotStart;
}

QStringList SplitOptions(const QString& options) {
  // Windows rules: blanks separate, double quotes group (a backslash before
  // a quote makes it literal), other backslashes are kept.
  QStringList words;
  QString word;
  bool inWord = false, quoted = false;
  for (qsizetype i = 0; i < options.size(); ++i) {
    const QChar c = options[i];
    if (c == u'\\') {
      qsizetype slashes = 0;
      while (i < options.size() && options[i] == u'\\') ++slashes, ++i;
      if (i < options.size() && options[i] == u'"') {
        word += QString(slashes / 2, u'\\');
        if (slashes % 2) word += u'"';
        else quoted = !quoted;
      } else {
        word += QString(slashes, u'\\');
        --i;
      }
      inWord = true;
    } else if (c == u'"') {
      quoted = !quoted;
      inWord = true;
    } else if ((c == u' ' || c == u'\t') && !quoted) {
      if (inWord) words << word;
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words << word;
  return words;
}

}  // namespace Launcher
