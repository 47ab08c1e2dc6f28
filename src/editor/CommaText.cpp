#include "editor/CommaText.h"

namespace {

constexpr bool IsSkipped(QChar c) { return c.unicode() >= 1 && c.unicode() <= 32; }

bool NeedsQuotes(const QString& item) {
  for (QChar c : item)
    if (c == u',' || c == u'"' || c == u' ' || (c.unicode() >= 1 && c.unicode() <= 31)) return true;
  return false;
}

QString Quoted(const QString& item) {
  QString out;
  out.reserve(item.size() + 2);
  out.append(u'"');
  for (QChar c : item) {
    if (c == u'"') out.append(u'"');
    out.append(c);
  }
  out.append(u'"');
  return out;
}

}  // namespace

QString ToCommaText(const QStringList& items) {
  if (items.size() == 1 && items.front().isEmpty()) return QStringLiteral("\"\"");
  QString out;
  for (qsizetype i = 0; i < items.size(); ++i) {
    if (i > 0) out.append(u',');
    out.append(NeedsQuotes(items[i]) ? Quoted(items[i]) : items[i]);
  }
  return out;
}

QStringList FromCommaText(QStringView text) {
  QStringList items;
  const qsizetype n = text.size();
  qsizetype p = 0;
  while (p < n && IsSkipped(text[p])) ++p;
  while (p < n) {
    QString item;
    if (text[p] == u'"') {
      ++p;
      while (p < n) {
        if (text[p] == u'"') {
          if (p + 1 < n && text[p + 1] == u'"') {
            item.append(u'"');
            p += 2;
            continue;
          }
          ++p;  // the closing quote
          break;
        }
        item.append(text[p++]);
      }
    } else {
      const qsizetype start = p;
      while (p < n && text[p] != u',' && !IsSkipped(text[p])) ++p;
      item = text.mid(start, p - start).toString();
    }
    items.append(item);
    while (p < n && IsSkipped(text[p])) ++p;
    if (p < n && text[p] == u',') {
      ++p;
      while (p < n && IsSkipped(text[p])) ++p;
      if (p >= n) items.append(QString());
    }
  }
  return items;
}
