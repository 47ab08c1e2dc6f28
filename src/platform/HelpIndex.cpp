#include "platform/HelpIndex.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Characters of the scripts written without blanks between words: a line
// break between two of them in a page's source is no word gap.
bool IsWide(QChar c) { return c.unicode() >= 0x2E80; }

QString DecodeEntity(const QString& name) {
  if (name.startsWith(QLatin1Char('#'))) {
    bool ok = false;
    const uint code = name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive) ? name.mid(2).toUInt(&ok, 16)
                                                                                  : name.mid(1).toUInt(&ok, 10);
    if (ok && code > 0 && code <= 0x10FFFF) {
      const char32_t cp = code;
      return QString::fromUcs4(&cp, 1);
    }
    return QString();
  }
  static const struct {
    const char* name;
    char16_t ch;
  } kNamed[] = {{"lt", u'<'},      {"gt", u'>'},      {"amp", u'&'},     {"quot", u'"'},
                {"apos", u'\''},   {"nbsp", u' '},    {"copy", u'\u00A9'}, {"larr", u'\u2190'},
                {"rarr", u'\u2192'}, {"uarr", u'\u2191'}, {"darr", u'\u2193'}, {"times", u'\u00D7'}};
  for (const auto& e : kNamed)
    if (name == QLatin1String(e.name)) return QString(QChar(e.ch));
  return QString();
}

bool IsBlockTag(const QString& tag) {
  static const QStringList kBlocks = {
      QStringLiteral("p"),  QStringLiteral("br"), QStringLiteral("li"),    QStringLiteral("h1"), QStringLiteral("h2"),
      QStringLiteral("h3"), QStringLiteral("h4"), QStringLiteral("tr"),    QStringLiteral("td"), QStringLiteral("th"),
      QStringLiteral("div"), QStringLiteral("pre"), QStringLiteral("dt"),  QStringLiteral("dd"), QStringLiteral("table"),
      QStringLiteral("ul"), QStringLiteral("ol"), QStringLiteral("dl"),    QStringLiteral("img")};
  return kBlocks.contains(tag);
}

}  // namespace

QString THelpIndex::Normalize(const QString& text, QList<int>* sources) {
  // First each character in its search form, blanks kept as one mark.
  QString folded;
  QList<int> from;
  folded.reserve(text.size());
  from.reserve(text.size());
  for (int i = 0; i < text.size();) {
    const int width = (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
    const QChar c = text.at(i);
    if (c.isSpace()) {
      folded += QLatin1Char(' ');
      from.append(i);
    } else if (c.unicode() < 0x80) {
      folded += c.toLower();
      from.append(i);
    } else {
      const QString piece = text.mid(i, width).normalized(QString::NormalizationForm_KC).toCaseFolded();
      for (QChar p : piece) {
        folded += p.isSpace() ? QChar(QLatin1Char(' ')) : p;
        from.append(i);
      }
    }
    i += width;
  }
  // Then the blanks: a run is one blank between two words of Latin script,
  // none at the ends or beside a Japanese character.
  QString out;
  out.reserve(folded.size());
  if (sources) {
    sources->clear();
    sources->reserve(folded.size());
  }
  for (int i = 0; i < folded.size(); ++i) {
    if (folded.at(i) != QLatin1Char(' ')) {
      out += folded.at(i);
      if (sources) sources->append(from.at(i));
      continue;
    }
    int end = i;
    while (end < folded.size() && folded.at(end) == QLatin1Char(' ')) ++end;
    const bool edge = out.isEmpty() || end == folded.size();
    if (!edge && !IsWide(out.back()) && !IsWide(folded.at(end))) {
      out += QLatin1Char(' ');
      if (sources) sources->append(from.at(i));
    }
    i = end - 1;
  }
  return out;
}

QStringList THelpIndex::Terms(const QString& query) {
  QStringList terms;
  static const QRegularExpression kBlanks(QStringLiteral("[\\s\\x{3000}]+"));
  for (const QString& word : query.split(kBlanks, Qt::SkipEmptyParts)) {
    const QString term = Normalize(word);
    if (!term.isEmpty() && !terms.contains(term)) terms.append(term);
  }
  return terms;
}

QString THelpIndex::PlainText(const QString& html) {
  QString source = html;
  static const QRegularExpression kDropped(QStringLiteral("<(head|script|style)\\b.*?</\\1\\s*>|<!--.*?-->"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
  source.remove(kDropped);
  QString out;
  out.reserve(source.size());
  for (int i = 0; i < source.size();) {
    const QChar c = source.at(i);
    if (c == QLatin1Char('<')) {
      const int close = source.indexOf(QLatin1Char('>'), i);
      if (close < 0) break;
      QString tag = source.mid(i + 1, close - i - 1).trimmed().toLower();
      if (tag.startsWith(QLatin1Char('/'))) tag.remove(0, 1);
      tag = tag.section(QRegularExpression(QStringLiteral("[\\s/]")), 0, 0);
      if (IsBlockTag(tag)) out += QLatin1Char('\n');
      i = close + 1;
    } else if (c == QLatin1Char('&')) {
      const int semi = source.indexOf(QLatin1Char(';'), i);
      if (semi > i && semi - i <= 10) {
        out += DecodeEntity(source.mid(i + 1, semi - i - 1));
        i = semi + 1;
      } else {
        out += c;
        ++i;
      }
    } else {
      // Line breaks of the source are blanks, as a browser shows them.
      out += c.isSpace() ? QChar(QLatin1Char(' ')) : c;
      ++i;
    }
  }
  return out;
}

QString THelpIndex::Title(const QString& html) {
  static const QRegularExpression kTitle(QStringLiteral("<title>(.*?)</title>"),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpressionMatch m = kTitle.match(html);
  return m.hasMatch() ? PlainText(m.captured(1)).simplified() : QString();
}

QList<THelpIndex::Entry> THelpIndex::Contents(const QString& html) {
  QList<Entry> entries;
  const int begin = html.indexOf(QLatin1String("<!-- toc -->"));
  const int end = html.indexOf(QLatin1String("<!-- /toc -->"));
  if (begin < 0 || end < begin) return entries;
  const QString part = html.mid(begin, end - begin);
  static const QRegularExpression kToken(
      QStringLiteral("<ul\\b[^>]*>|</ul\\s*>|<a\\s[^>]*href=\"([^\"]*)\"[^>]*>(.*?)</a>"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  int depth = -1;
  for (auto it = kToken.globalMatch(part); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const QString token = m.captured(0);
    if (token.startsWith(QLatin1String("</"))) {
      --depth;
    } else if (token.startsWith(QLatin1String("<ul"), Qt::CaseInsensitive)) {
      ++depth;
    } else {
      entries.append({PlainText(m.captured(2)).simplified(), m.captured(1), std::max(depth, 0)});
    }
  }
  return entries;
}

void THelpIndex::AddPage(const QString& url, const QString& html) {
  const QString plain = PlainText(html);
  pages_.append({url, Title(html), plain, Normalize(plain)});
}

void THelpIndex::LoadFolder(const QString& folder, const QString& urlPrefix) {
  const QDir root(folder);
  QStringList files;
  for (QDirIterator it(folder, {QStringLiteral("*.html")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
    files.append(root.relativeFilePath(it.next()));
  files.sort();
  for (const QString& relative : files) {
    QFile file(root.filePath(relative));
    if (!file.open(QIODevice::ReadOnly)) continue;
    AddPage(urlPrefix + relative, QString::fromUtf8(file.readAll()));
  }
}

QList<THelpIndex::Hit> THelpIndex::Search(const QString& query) const {
  const QStringList terms = Terms(query);
  QList<Hit> hits;
  if (terms.isEmpty()) return hits;
  QList<bool> inTitle;
  for (const Page& page : pages_) {
    int total = 0;
    bool all = true;
    for (const QString& term : terms) {
      int count = 0;
      for (int at = page.text.indexOf(term); at >= 0; at = page.text.indexOf(term, at + term.size())) ++count;
      if (count == 0) {
        all = false;
        break;
      }
      total += count;
    }
    if (!all) continue;
    const QString title = Normalize(page.title);
    const bool titled = std::any_of(terms.begin(), terms.end(), [&](const QString& t) { return title.contains(t); });
    // The snippet quotes the page as written, not its search form.
    const QList<Range> where = FindTerms(page.plain, {terms.first()});
    const int at = where.isEmpty() ? 0 : where.first().start;
    const int from = std::max(0, at - 20);
    QString snippet = page.plain.mid(from, 60).simplified();
    if (from > 0) snippet.prepend(QStringLiteral("…"));
    if (from + 60 < page.plain.size()) snippet.append(QStringLiteral("…"));
    hits.append({page.url, page.title, total, snippet});
    inTitle.append(titled);
  }
  QList<int> order(hits.size());
  for (int i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    if (inTitle[a] != inTitle[b]) return inTitle[a];
    return hits[a].count > hits[b].count;
  });
  QList<Hit> sorted;
  for (int i : order) sorted.append(hits[i]);
  return sorted;
}

QList<THelpIndex::Range> THelpIndex::FindTerms(const QString& text, const QStringList& terms) {
  QList<int> sources;
  const QString normal = Normalize(text, &sources);
  QList<Range> ranges;
  for (const QString& term : terms) {
    if (term.isEmpty()) continue;
    for (int at = normal.indexOf(term); at >= 0; at = normal.indexOf(term, at + term.size())) {
      const int start = sources.at(at);
      const int last = sources.at(at + term.size() - 1);
      const int lastWidth = text.at(last).isHighSurrogate() ? 2 : 1;
      ranges.append({start, last + lastWidth - start});
    }
  }
  std::sort(ranges.begin(), ranges.end(), [](const Range& a, const Range& b) { return a.start < b.start; });
  QList<Range> merged;
  for (const Range& r : ranges) {
    if (!merged.isEmpty() && r.start <= merged.back().start + merged.back().length) {
      merged.back().length = std::max(merged.back().length, r.start + r.length - merged.back().start);
    } else {
      merged.append(r);
    }
  }
  return merged;
}
