#include "IniFile.h"

#include "Codec.h"
#include "CommaText.h"
#include "FileIO.h"

#include <QFileInfo>

namespace {

constexpr char16_t kStoredCr = 0x1D;
constexpr char16_t kStoredLf = 0x1E;

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

QStringView TrimBlanks(QStringView s) {
  qsizetype begin = 0;
  qsizetype end = s.size();
  while (begin < end && IsBlank(s[begin])) ++begin;
  while (end > begin && IsBlank(s[end - 1])) --end;
  return s.mid(begin, end - begin);
}

bool SameName(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString StoredValue(const QString& value) {
  QString out = value;
  for (QChar& c : out) {
    if (c == u'\r') c = QChar(kStoredCr);
    else if (c == u'\n') c = QChar(kStoredLf);
  }
  return out;
}

QString ReadValue(QStringView stored) {
  QString out = stored.toString();
  for (QChar& c : out) {
    if (c == QChar(kStoredCr)) c = u'\r';
    else if (c == QChar(kStoredLf)) c = u'\n';
  }
  return out;
}

bool HasLineBreak(QStringView s) { return s.contains(u'\r') || s.contains(u'\n'); }

bool ValidSectionName(QStringView name) { return !name.isEmpty() && !HasLineBreak(name); }

bool ValidKey(QStringView key) {
  return !key.isEmpty() && !HasLineBreak(key) && !key.contains(u'=') && !key.startsWith(u';') &&
         !key.startsWith(u'[');
}

}  // namespace

bool TIniFile::Load(QString* errorMessage) {
  sections_.clear();
  const QFileInfo info(fileName_);
  if (!info.exists() && !info.isSymLink()) return true;  // a missing file is an empty one
  QByteArray bytes;
  if (!ReadFileBytes(fileName_, &bytes, errorMessage)) return false;
  SetBytes(bytes);
  return true;
}

bool TIniFile::Save(QString* errorMessage) const {
  return WriteFileAtomically(fileName_, Bytes(), errorMessage);
}

void TIniFile::SetBytes(QByteArrayView bytes) {
  // A file saved by a Unicode editor starts with a UTF-8 byte order mark;
  // code page 932 text never does (0xEF 0xBB is no character).  Reading it
  // as UTF-8 keeps the first section and every Japanese value readable.
  static constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";
  if (bytes.startsWith(QByteArrayView(kUtf8Bom, 3))) {
    SetText(QString::fromUtf8(bytes.sliced(3)));
    return;
  }
  SetText(Cp932::Decode(bytes));
}

void TIniFile::SetText(QStringView text) {
  sections_.clear();
  Section* current = nullptr;
  qsizetype at = 0;
  const qsizetype n = text.size();
  while (at <= n) {
    qsizetype end = at;
    while (end < n && text[end] != u'\r' && text[end] != u'\n') ++end;
    const QStringView line = TrimBlanks(text.mid(at, end - at));
    if (end < n && text[end] == u'\r' && end + 1 < n && text[end + 1] == u'\n') ++end;
    at = end + 1;

    if (line.isEmpty() || line.startsWith(u';')) continue;
    if (line.size() >= 2 && line.startsWith(u'[') && line.endsWith(u']')) {
      const QStringView name = TrimBlanks(line.mid(1, line.size() - 2));
      current = Find(name);
      if (!current) {
        sections_.push_back(Section{name.toString(), {}});
        current = &sections_.back();
      }
      continue;
    }
    if (!current) continue;  // before the first section
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0) {
      current->lines.push_back(Line{line.toString(), QString(), false});
      continue;
    }
    current->lines.push_back(
        Line{TrimBlanks(line.left(eq)).toString(), ReadValue(TrimBlanks(line.mid(eq + 1))), true});
  }
}

QString TIniFile::Text() const {
  QString out;
  for (const Section& section : sections_) {
    out += u'[' + section.name + QStringLiteral("]\r\n");
    for (const Line& line : section.lines) {
      if (line.isEntry)
        out += line.key + u'=' + StoredValue(line.value) + QStringLiteral("\r\n");
      else
        out += line.key + QStringLiteral("\r\n");
    }
    out += QStringLiteral("\r\n");
  }
  return out;
}

QByteArray TIniFile::Bytes() const { return Cp932::Encode(Text()); }

const TIniFile::Section* TIniFile::Find(QStringView section) const {
  for (const Section& s : sections_)
    if (SameName(s.name, section)) return &s;
  return nullptr;
}

TIniFile::Section* TIniFile::Find(QStringView section) {
  for (Section& s : sections_)
    if (SameName(s.name, section)) return &s;
  return nullptr;
}

const TIniFile::Line* TIniFile::FindKey(const Section& section, QStringView key) {
  for (const Line& line : section.lines)
    if (line.isEntry && SameName(line.key, key)) return &line;
  return nullptr;
}

bool TIniFile::SectionExists(QStringView section) const { return Find(TrimBlanks(section)) != nullptr; }

bool TIniFile::ValueExists(QStringView section, QStringView key) const {
  const Section* s = Find(TrimBlanks(section));
  return s && FindKey(*s, TrimBlanks(key));
}

QStringList TIniFile::Sections() const {
  QStringList names;
  for (const Section& s : sections_) names << s.name;
  return names;
}

QStringList TIniFile::Keys(QStringView section) const {
  QStringList keys;
  if (const Section* s = Find(TrimBlanks(section)))
    for (const Line& line : s->lines)
      if (line.isEntry) keys << line.key;
  return keys;
}

bool TIniFile::EraseSection(QStringView section) {
  const QStringView name = TrimBlanks(section);
  for (auto it = sections_.begin(); it != sections_.end(); ++it) {
    if (SameName(it->name, name)) {
      sections_.erase(it);
      return true;
    }
  }
  return false;
}

bool TIniFile::DeleteKey(QStringView section, QStringView key) {
  Section* s = Find(TrimBlanks(section));
  if (!s) return false;
  const QStringView name = TrimBlanks(key);
  for (auto it = s->lines.begin(); it != s->lines.end(); ++it) {
    if (it->isEntry && SameName(it->key, name)) {
      s->lines.erase(it);
      return true;
    }
  }
  return false;
}

QString TIniFile::ReadString(QStringView section, QStringView key, const QString& defaultValue) const {
  const Section* s = Find(TrimBlanks(section));
  if (!s) return defaultValue;
  const Line* line = FindKey(*s, TrimBlanks(key));
  return line ? line->value : defaultValue;
}

bool TIniFile::WriteString(QStringView section, QStringView key, const QString& value) {
  const QStringView sectionName = TrimBlanks(section);
  const QStringView keyName = TrimBlanks(key);
  if (!ValidSectionName(sectionName) || !ValidKey(keyName)) return false;
  Section* s = Find(sectionName);
  if (!s) {
    sections_.push_back(Section{sectionName.toString(), {}});
    s = &sections_.back();
  }
  for (Line& line : s->lines) {
    if (line.isEntry && SameName(line.key, keyName)) {
      line.value = value;
      return true;
    }
  }
  s->lines.push_back(Line{keyName.toString(), value, true});
  return true;
}

std::optional<int> TIniFile::ParseInteger(QStringView text) {
  qsizetype p = 0;
  bool negative = false;
  if (p < text.size() && (text[p] == u'+' || text[p] == u'-')) negative = text[p++] == u'-';
  bool hex = false;
  if (p < text.size() && text[p] == u'$') {
    hex = true;
    ++p;
  } else if (p + 1 < text.size() && text[p] == u'0' && (text[p + 1] == u'x' || text[p + 1] == u'X')) {
    hex = true;
    p += 2;
  }
  if (p >= text.size()) return std::nullopt;
  quint64 value = 0;
  for (; p < text.size(); ++p) {
    const char16_t c = text[p].unicode();
    int digit;
    if (c >= u'0' && c <= u'9') digit = c - u'0';
    else if (hex && c >= u'a' && c <= u'f') digit = c - u'a' + 10;
    else if (hex && c >= u'A' && c <= u'F') digit = c - u'A' + 10;
    else return std::nullopt;
    value = value * (hex ? 16 : 10) + quint64(digit);
    if (value > 0xFFFFFFFFull) return std::nullopt;
  }
  if (hex) {
    const auto wrapped = static_cast<qint32>(static_cast<quint32>(value));
    return negative ? static_cast<int>(-static_cast<qint64>(wrapped)) : wrapped;
  }
  const qint64 signedValue = negative ? -static_cast<qint64>(value) : static_cast<qint64>(value);
  if (signedValue < INT32_MIN || signedValue > INT32_MAX) return std::nullopt;
  return static_cast<int>(signedValue);
}

int TIniFile::ReadInteger(QStringView section, QStringView key, int defaultValue) const {
  const Section* s = Find(TrimBlanks(section));
  if (!s) return defaultValue;
  const Line* line = FindKey(*s, TrimBlanks(key));
  if (!line) return defaultValue;
  return ParseInteger(line->value).value_or(defaultValue);
}

bool TIniFile::WriteInteger(QStringView section, QStringView key, int value) {
  return WriteString(section, key, QString::number(value));
}

bool TIniFile::ReadBool(QStringView section, QStringView key, bool defaultValue) const {
  const Section* s = Find(TrimBlanks(section));
  if (!s) return defaultValue;
  const Line* line = FindKey(*s, TrimBlanks(key));
  if (!line) return defaultValue;
  const std::optional<int> value = ParseInteger(line->value);
  return value ? *value != 0 : defaultValue;
}

bool TIniFile::WriteBool(QStringView section, QStringView key, bool value) {
  return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QStringList TIniFile::ReadStrings(QStringView section, QStringView key) const {
  return FromCommaText(ReadString(section, key));
}

bool TIniFile::WriteStrings(QStringView section, QStringView key, const QStringList& items) {
  return WriteString(section, key, ToCommaText(items));
}
