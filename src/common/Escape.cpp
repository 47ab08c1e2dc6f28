#include "common/Escape.h"

namespace {

const QString kNul(QChar(u'\0'));

}  // namespace

QString EscapeText(const QString& text, int flags) {
  QString s = text;
  if (flags & efMarkup) {
    s.replace(QStringLiteral("&"), QStringLiteral("&amp;"));
    s.replace(QStringLiteral("<"), QStringLiteral("&lt;"));
    s.replace(QStringLiteral(">"), QStringLiteral("&gt;"));
    s.replace(QStringLiteral("\""), QStringLiteral("&quot;"));
  }
  if (flags & efBrackets) {
    s.replace(QStringLiteral("["), QStringLiteral("&scl;"));
    s.replace(QStringLiteral("]"), QStringLiteral("&scg;"));
  }
  if (flags & efQuote) s.replace(QStringLiteral("\""), QStringLiteral("&quot;"));
  if (flags & efControl) {
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    s.replace(QStringLiteral("\t"), QStringLiteral("\\t"));
    s.replace(kNul, QStringLiteral("\\l"));
  }
  return s;
}

QString UnescapeText(const QString& text, int flags) {
  QString s = text;
  if (flags & efBrackets) {
    s.replace(QStringLiteral("&scl;"), QStringLiteral("["));
    s.replace(QStringLiteral("&scg;"), QStringLiteral("]"));
  }
  if (flags & efQuote) s.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
  if (flags & efMarkup) {
    s.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    s.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    s.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    s.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
  }
  if (flags & efControl) {
    s.replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
    s.replace(QStringLiteral("\\t"), QStringLiteral("\t"));
    s.replace(QStringLiteral("\\l"), kNul);
  }
  return s;
}

QString ShortenForDisplay(const QString& text, qsizetype maxChars) {
  if (maxChars < 1 || text.size() <= maxChars) return text;
  qsizetype cut = maxChars;
  if (text[cut - 1].isHighSurrogate()) --cut;
  return text.left(cut) + u'…';
}
