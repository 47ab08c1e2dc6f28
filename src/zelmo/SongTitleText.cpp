#include "zelmo/SongTitleText.h"

#include <QRegularExpression>

namespace SongTitleText {

QString Of(const QString& text) {
  // "*HEAD", blanks, a quote, the rest of the line up to its last quote.
  static const QRegularExpression head(QStringLiteral("\\*HEAD *\".*\""));
  const QRegularExpressionMatch match = head.match(text);
  if (!match.hasMatch()) return NoTitle();
  // What follows "*HEAD" and one more character, without the final quote.
  QString title = text.mid(match.capturedStart() + 6, match.capturedLength() - 7);
  title.remove(QStringLiteral("\r\n"));
  return title;
}

}  // namespace SongTitleText
