#include "zelmo/ZelmoEntries.h"

#include <QFileInfo>

namespace ZelmoEntries {

QString ModeWord(TPlayerMode mode) {
  switch (mode) {
    case TPlayerMode::Midi: return QStringLiteral("midi");
    case TPlayerMode::Zelmo: return QStringLiteral("zelmo");
    case TPlayerMode::File: return QStringLiteral("file");
    case TPlayerMode::None: break;
  }
  return {};
}

QString TPlayerEntry::Program() const {
  QString program = path;
  while (program.endsWith(u' ')) program.chop(1);
  return program;
}

TPlayerEntry ParsePlayer(const QString& entry) {
  for (TPlayerMode mode : {TPlayerMode::Midi, TPlayerMode::Zelmo, TPlayerMode::File}) {
    // The word must stand after a blank: "/usr/bin/playmidi" is a program
    // without mode, not "/usr/bin/pla" in mode midi.
    const QString word = QLatin1Char(' ') + ModeWord(mode);
    if (entry.endsWith(word)) return {entry.chopped(word.size()), mode};
  }
  return {entry, TPlayerMode::None};
}

QString ComposePlayer(const QString& path, TPlayerMode mode) { return path + QLatin1Char(' ') + ModeWord(mode); }

bool PlayerAvailable(const QString& entry) {
  const QString program = ParsePlayer(entry).Program();
  return !program.isEmpty() && QFileInfo(program).isFile();
}

TOptionSet ParseOptionSet(const QString& entry) {
  const qsizetype bracket = entry.indexOf(u'(');
  if (bracket < 0) return {QString(), entry};
  // The options end one character before the entry does (its closing bracket).
  const qsizetype length = entry.size() - bracket - 2;
  return {entry.left(bracket), length > 0 ? entry.mid(bracket + 1, length) : QString()};
}

QString ComposeOptionSet(const QString& title, const QString& options) {
  return title.isEmpty() ? options : QStringLiteral("%1(%2)").arg(title, options);
}

}  // namespace ZelmoEntries
