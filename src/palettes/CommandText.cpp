#include "palettes/CommandText.h"

#include "common/Codec.h"

#include <QStringView>

namespace {

QString Line(const QString& word, QStringView content, const QString& suffix) {
  return QStringLiteral("*") + word + u'"' + content.toString() + u'"' + suffix;
}

// The length of the character at |i| of |text| in UTF-16 units.
qsizetype CharacterLength(const QString& text, qsizetype i) {
  return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

// The longest run of whole characters from |from| that takes at most
// |limit| code page 932 bytes.
QStringView WholeCharacters(const QString& text, qsizetype from, qsizetype limit) {
  qsizetype end = from;
  qsizetype bytes = 0;
  while (end < text.size()) {
    const qsizetype length = CharacterLength(text, end);
    const qsizetype size = Cp932::EncodedSize(QStringView(text).sliced(end, length));
    if (bytes + size > limit) break;
    bytes += size;
    end += length;
  }
  return QStringView(text).sliced(from, end - from);
}

}  // namespace

QString CommandText(const QString& command, const QString& content, const QString& suffix, TWipeKind wipe) {
  const bool wipes = command == QLatin1String("TEXT") || command == QLatin1String("MARK");
  if (!wipes) return Line(command, content, QString());
  QString text;
  switch (wipe) {
    case wkNone:
      text = Line(command, content, suffix);
      break;
    case wkMarqueeRight: {
      const qsizetype bytes = Cp932::EncodedSize(content);
      for (qsizetype n = 1; n <= kMarqueeWidth - bytes; ++n)
        text += Line(command, QString(n, u' ') + content, suffix) + QStringLiteral("\r\n");
      break;
    }
    case wkMarqueeLeft:
      // One line per character, each starting on a whole character (a
      // double-byte character is one step) and cut after a whole one.
      for (qsizetype i = 0; i < content.size(); i += CharacterLength(content, i))
        text += Line(command, WholeCharacters(content, i, kMarqueeRestBytes), suffix) + QStringLiteral("\r\n");
      break;
  }
  return text;
}
