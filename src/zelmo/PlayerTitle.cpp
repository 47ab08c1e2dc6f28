#include "zelmo/PlayerTitle.h"

namespace PlayerTitle {

QString Part(const QString& title, int part) {
  const QString used = title.left(251);
  const qsizetype bracket = used.indexOf(u'[');
  if (used.isEmpty()) return {};
  // Name: from the second character to the one before the character before "[".
  const QString name = bracket >= 2 ? used.mid(1, bracket - 2) : QString();
  const QString rest = bracket >= 0 ? used.mid(bracket) : used;
  const qsizetype close = rest.indexOf(u']');
  const QString folder = close >= 0 ? rest.left(close + 1) : QString();
  const QString after = close >= 0 ? rest.mid(close + 1) : rest;
  const QString last = after.endsWith(QChar(0x00D7)) ? QString(QChar(0x00D7)) : after.right(5);
  switch (part) {
    case 0: return name;
    case 1: return folder;
    case 2: return last;
    default: return {};
  }
}

}  // namespace PlayerTitle
