#include "midi/MIDIInputSource.h"

#include <QRegularExpression>

namespace {

// "Keyboard:Keyboard MIDI 1 24:0" → "Keyboard:Keyboard MIDI 1".
QString WithoutAddress(const QString& name) {
  static const QRegularExpression address(QStringLiteral(R"(\s+\d+:\d+$)"));
  QString bare = name;
  bare.remove(address);
  return bare;
}

}  // namespace

QString TMIDIInputSource::FindPort(const QStringList& ports, const QString& wanted) {
  if (wanted.isEmpty()) return {};
  if (ports.contains(wanted)) return wanted;
  const QString bare = WithoutAddress(wanted);
  for (const QString& port : ports)
    if (WithoutAddress(port) == bare) return port;
  return {};
}
