#include "editor/IniFile.h"

#include "common/Codec.h"
#include "editor/CommaText.h"
#include "common/FileIO.h"
#include "common/LockFile.h"

#include <QDir>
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

// ---------------------------------------------------------------------------
// UTF-8 that keeps every byte: a byte that does not belong to a valid UTF-8
// sequence reads as U+DC00 + byte (always U+DC80 … U+DCFF, as such bytes are
// 0x80 or above) and is written back as that byte.  Valid UTF-8 never gives
// a lone surrogate, so nothing else reads as one of these.

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";
constexpr char16_t kByteEscape = 0xDC00;

bool IsByteEscape(char16_t c) { return c >= 0xDC80 && c <= 0xDCFF; }

QString DecodeUtf8KeepingBytes(QByteArrayView bytes) {
  QString out;
  out.reserve(bytes.size());
  const qsizetype n = bytes.size();
  qsizetype i = 0;
  while (i < n) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      out += QChar(char16_t(lead));
      ++i;
      continue;
    }
    int length = 0;
    char32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, code = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, code = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, code = lead & 0x07;
    bool valid = length > 0 && i + length <= n;
    for (int k = 1; valid && k < length; ++k) {
      const auto trail = static_cast<unsigned char>(bytes[i + k]);
      if ((trail & 0xC0) != 0x80) valid = false;
      else code = (code << 6) | (trail & 0x3F);
    }
    // No overlong forms, no surrogates, nothing above U+10FFFF.
    if (valid && length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) valid = false;
    if (valid && length == 4 && (code < 0x10000 || code > 0x10FFFF)) valid = false;
    if (!valid) {
      out += QChar(char16_t(kByteEscape + lead));
      ++i;
      continue;
    }
    if (code >= 0x10000) {
      out += QChar(QChar::highSurrogate(code));
      out += QChar(QChar::lowSurrogate(code));
    } else {
      out += QChar(char16_t(code));
    }
    i += length;
  }
  return out;
}

// The inverse; a lone surrogate that is no byte escape cannot be written
// and becomes "?", counted in |unwritable|.
QByteArray EncodeUtf8KeepingBytes(QStringView text, int* unwritable) {
  QByteArray out;
  out.reserve(text.size() * 3 / 2);
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = text[i].unicode();
    char32_t code = c;
    if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
      code = QChar::surrogateToUcs4(c, text[++i].unicode());
    } else if (IsByteEscape(c)) {
      out += char(c - kByteEscape);
      continue;
    } else if (QChar::isSurrogate(c)) {
      out += '?';
      if (unwritable) ++*unwritable;
      continue;
    }
    if (code < 0x80) {
      out += char(code);
    } else if (code < 0x800) {
      out += char(0xC0 | (code >> 6));
      out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += char(0xE0 | (code >> 12));
      out += char(0x80 | ((code >> 6) & 0x3F));
      out += char(0x80 | (code & 0x3F));
    } else {
      out += char(0xF0 | (code >> 18));
      out += char(0x80 | ((code >> 12) & 0x3F));
      out += char(0x80 | ((code >> 6) & 0x3F));
      out += char(0x80 | (code & 0x3F));
    }
  }
  return out;
}

bool CanWrite(QStringView text, TIniEncoding encoding) {
  if (encoding == TIniEncoding::Cp932) return Cp932::CanEncode(text);
  int unwritable = 0;
  EncodeUtf8KeepingBytes(text, &unwritable);
  return unwritable == 0;
}

}  // namespace

bool TIniFile::Load(QString* errorMessage, QString* reason) {
  sections_.clear();
  encoding_ = TIniEncoding::Cp932;
  const QFileInfo info(fileName_);
  if (!info.exists() && !info.isSymLink()) return true;  // a missing file is an empty one
  QByteArray bytes;
  if (!ReadFileBytes(fileName_, &bytes, errorMessage, reason)) return false;
  SetBytes(bytes);
  return true;
}

bool TIniFile::Save(QString* errorMessage) const {
  return WriteFileAtomically(fileName_, Bytes(), errorMessage);
}

bool TIniFile::Update(const QString& path, const std::function<void(TIniFile&)>& change, QString* errorMessage,
                      QStringList* unwritable, int waitMs) {
  const QString shown = QDir::toNativeSeparators(path);
  TLockFile lock(path + QStringLiteral(".lock"));  // never through a symbolic link
  if (!lock.tryLock(waitMs)) {
    if (errorMessage) {
      if (lock.error() == QLockFile::LockFailedError) {
        *errorMessage = QStringLiteral("「%1」は他のプログラムが書き込み中のため、保存できません。\r\n"
                                       "しばらくしてからもう一度保存してください。")
                            .arg(shown);
      } else {
        // QLockFile does not say why it could not make its file; the
        // folder does (a full disk, no permission).
        QString why = WhyNothingCanBeWrittenIn(QFileInfo(path).absolutePath());
        if (why.isEmpty()) why = QStringLiteral("ロックファイル「%1」を作成できません。").arg(shown + QStringLiteral(".lock"));
        *errorMessage = QStringLiteral("「%1」に保存できません。\r\n%2\r\n元のファイルは変更されていません。").arg(shown, why);
      }
    }
    return false;
  }
  TIniFile ini(path);
  QString readError;
  QString reason;
  if (!ini.Load(&readError, &reason)) {
    // Whatever the file holds would be lost by writing over it.
    if (errorMessage)
      *errorMessage = QStringLiteral("「%1」を読み込めないため、上書きしませんでした。\r\n%2").arg(shown, reason);
    return false;
  }
  change(ini);
  if (unwritable) *unwritable = ini.Unwritable();
  return ini.Save(errorMessage);
}

void TIniFile::SetBytes(QByteArrayView bytes) {
  // A file saved by a Unicode editor starts with a UTF-8 byte order mark;
  // code page 932 text never does (0xEF 0xBB is no character).
  if (bytes.startsWith(QByteArrayView(kUtf8Bom, 3))) {
    SetText(DecodeUtf8KeepingBytes(bytes.sliced(3)));
    encoding_ = TIniEncoding::Utf8WithBom;
    return;
  }
  SetText(Cp932::Decode(bytes));
  encoding_ = TIniEncoding::Cp932;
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

QByteArray TIniFile::Bytes() const {
  if (encoding_ == TIniEncoding::Utf8WithBom)
    return QByteArray(kUtf8Bom, 3) + EncodeUtf8KeepingBytes(Text(), nullptr);
  return Cp932::Encode(Text());
}

QStringList TIniFile::Unwritable() const {
  QStringList entries;
  for (const Section& section : sections_) {
    const bool sectionOk = CanWrite(section.name, encoding_);
    for (const Line& line : section.lines)
      if (!sectionOk || !CanWrite(line.key, encoding_) || (line.isEntry && !CanWrite(StoredValue(line.value), encoding_)))
        entries << QStringLiteral("[%1] %2").arg(section.name, line.key);
    if (!sectionOk && section.lines.empty()) entries << QStringLiteral("[%1]").arg(section.name);
  }
  return entries;
}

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
