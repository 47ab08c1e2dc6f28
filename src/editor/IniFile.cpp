#include "editor/IniFile.h"

#include "common/Codec.h"
#include "editor/CommaText.h"
#include "common/FileIO.h"
#include "common/LockFile.h"

#include <QDir>
#include <QFileInfo>
#include <QVarLengthArray>

#include <utility>

namespace {

constexpr char16_t kStoredCr = 0x1D;
constexpr char16_t kStoredLf = 0x1E;

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

bool SameName(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QStringView TrimBlanks(QStringView s) {
  qsizetype begin = 0;
  qsizetype end = s.size();
  while (begin < end && IsBlank(s[begin])) ++begin;
  while (end > begin && IsBlank(s[end - 1])) --end;
  return s.mid(begin, end - begin);
}

// A NUL is left out: a file holding one is no text, and would be refused
// when read again.
QString StoredValue(const QString& value) {
  QString out = value;
  out.remove(QChar(u'\0'));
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

// ---------------------------------------------------------------------------
// UTF-16 with its byte order mark, unit for unit: an unpaired surrogate is
// kept as it is, so what such a file holds is written back unchanged.

constexpr char kUtf16LeBom[] = "\xFF\xFE";
constexpr char kUtf16BeBom[] = "\xFE\xFF";

bool StartsWithUtf16Bom(QByteArrayView bytes) {
  return bytes.startsWith(QByteArrayView(kUtf16LeBom, 2)) || bytes.startsWith(QByteArrayView(kUtf16BeBom, 2));
}

// The encoding of |bytes| when they are UTF-16: a byte order mark and whole
// units.  (Code page 932 text never starts with 0xFE or 0xFF: neither is a
// character or a lead byte.)
std::optional<TIniEncoding> Utf16Encoding(QByteArrayView bytes) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  if (bytes.startsWith(QByteArrayView(kUtf16LeBom, 2))) return TIniEncoding::Utf16LeWithBom;
  if (bytes.startsWith(QByteArrayView(kUtf16BeBom, 2))) return TIniEncoding::Utf16BeWithBom;
  return std::nullopt;
}

char16_t Utf16Unit(QByteArrayView bytes, qsizetype at, bool bigEndian) {
  const auto first = static_cast<unsigned char>(bytes[at]);
  const auto second = static_cast<unsigned char>(bytes[at + 1]);
  return bigEndian ? char16_t(first << 8 | second) : char16_t(second << 8 | first);
}

// |units|: the bytes after the byte order mark, an even number of them.
QString DecodeUtf16(QByteArrayView units, bool bigEndian) {
  QString out(units.size() / 2, Qt::Uninitialized);
  QChar* to = out.data();
  for (qsizetype i = 0; i + 1 < units.size(); i += 2) *to++ = QChar(Utf16Unit(units, i, bigEndian));
  return out;
}

QByteArray EncodeUtf16(QStringView text, bool bigEndian) {
  QByteArray out(2 + text.size() * 2, Qt::Uninitialized);
  char* to = out.data();
  const auto put = [&](char16_t unit) {
    const char high = char(unit >> 8);
    const char low = char(unit & 0xFF);
    *to++ = bigEndian ? high : low;
    *to++ = bigEndian ? low : high;
  };
  put(0xFEFF);
  for (const QChar c : text) put(c.unicode());
  return out;
}

bool CanWrite(QStringView text, TIniEncoding encoding) {
  if (encoding == TIniEncoding::Cp932) return Cp932::CanEncode(text);
  if (encoding != TIniEncoding::Utf8WithBom) return true;  // UTF-16 holds every unit
  int unwritable = 0;
  EncodeUtf8KeepingBytes(text, &unwritable);
  return unwritable == 0;
}

}  // namespace

TIniRead TIniFile::Load() {
  Clear();
  encoding_ = TIniEncoding::Cp932;
  notText_ = false;
  TIniRead result;
  const QFileInfo info(fileName_);
  if (!info.exists() && !info.isSymLink()) return result;  // a missing file is an empty one
  const TFileBytes read = ReadFileBytes(fileName_);
  if (!read) {
    result.ok = false;
    result.kind = read.kind;
    result.message = read.message;
    result.reason = read.reason;
    return result;
  }
  const QByteArray& bytes = read.value;
  if (!IsText(bytes)) {
    // Read as text, a picture or a UTF-16 file without its byte order mark
    // would come out as garbage and, written back, be lost.
    notText_ = true;
    result.reason = QStringLiteral("テキストとして読めません（シフトJIS、UTF-8、BOM付きのUTF-16のどれでもありません）。");
    static_cast<TResult&>(result) =
        TResult::Fail(QStringLiteral("「%1」を読み込めません。\r\n%2").arg(QDir::toNativeSeparators(fileName_), result.reason));
    return result;
  }
  SetBytes(bytes);
  return result;
}

bool TIniFile::IsText(QByteArrayView bytes) {
  if (StartsWithUtf16Bom(bytes)) {
    if (!Utf16Encoding(bytes)) return false;  // half a unit at the end
    for (qsizetype i = 2; i < bytes.size(); i += 2)
      if (bytes[i] == 0 && bytes[i + 1] == 0) return false;
    return true;
  }
  // No byte of a code page 932 or UTF-8 character is 0 but NUL's own.
  return !bytes.contains('\0');
}

TResult TIniFile::Save() const { return WriteFileAtomically(fileName_, Bytes()); }

TIniUpdate TIniFile::Update(const QString& path, const std::function<void(TIniFile&)>& change, int waitMs) {
  const QString shown = QDir::toNativeSeparators(path);
  TIniUpdate result;
  TLockFile lock(path + QStringLiteral(".lock"));  // never through a symbolic link
  if (!lock.tryLock(waitMs)) {
    if (lock.error() == QLockFile::LockFailedError) {
      static_cast<TResult&>(result) = TResult::Fail(QStringLiteral("「%1」は他のプログラムが書き込み中のため、保存できません。\r\n"
                                                                   "しばらくしてからもう一度保存してください。")
                                                        .arg(shown));
    } else {
      // QLockFile does not say why it could not make its file; the
      // folder does (a full disk, no permission).
      QString why = WhyNothingCanBeWrittenIn(QFileInfo(path).absolutePath());
      if (why.isEmpty()) why = QStringLiteral("ロックファイル「%1」を作成できません。").arg(shown + QStringLiteral(".lock"));
      static_cast<TResult&>(result) =
          TResult::Fail(QStringLiteral("「%1」に保存できません。\r\n%2\r\n元のファイルは変更されていません。").arg(shown, why));
    }
    return result;
  }
  TIniFile ini(path);
  const TIniRead read = ini.Load();
  if (!read) {
    // Whatever the file holds would be lost by writing over it.
    static_cast<TResult&>(result) =
        TResult::Fail(QStringLiteral("「%1」を読み込めないため、上書きしませんでした。\r\n%2").arg(shown, read.reason));
    return result;
  }
  change(ini);
  result.unwritable = ini.Unwritable();
  static_cast<TResult&>(result) = ini.Save();
  return result;
}

void TIniFile::SetBytes(QByteArrayView bytes) {
  // A file saved by a Unicode editor starts with a UTF-8 byte order mark;
  // code page 932 text never does (0xEF 0xBB is no character).
  if (bytes.startsWith(QByteArrayView(kUtf8Bom, 3))) {
    SetText(DecodeUtf8KeepingBytes(bytes.sliced(3)));
    encoding_ = TIniEncoding::Utf8WithBom;
    return;
  }
  if (const std::optional<TIniEncoding> utf16 = Utf16Encoding(bytes)) {
    SetText(DecodeUtf16(bytes.sliced(2), *utf16 == TIniEncoding::Utf16BeWithBom));
    encoding_ = *utf16;
    return;
  }
  SetText(Cp932::Decode(bytes));
  encoding_ = TIniEncoding::Cp932;
}

void TIniFile::SetText(QStringView text) {
  Clear();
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
      // A section that appears again continues the first one.
      current = Find(name);
      if (!current) current = &AddSection(name);
      continue;
    }
    if (!current) continue;  // before the first section
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0) {
      AddLine(*current, Line{line.toString(), -1});
      continue;
    }
    AddLine(*current, Entry(TrimBlanks(line.left(eq)), TrimBlanks(line.mid(eq + 1))));
  }
}

QString TIniFile::Text() const {
  // Sized first: a large file is built without moving what is built.
  qsizetype size = 0;
  for (const Section& section : sections_) {
    size += section.name.size() + 6;  // "[", "]", two line ends
    for (const Line& line : section.lines) size += line.text.size() + 2;
  }
  QString out;
  out.reserve(size);
  for (const Section& section : sections_) {
    out += u'[';
    out += section.name;
    out += u"]\r\n";
    for (const Line& line : section.lines) {
      out += line.text;
      out += u"\r\n";
    }
    out += u"\r\n";
  }
  return out;
}

QByteArray TIniFile::Bytes() const {
  switch (encoding_) {
    case TIniEncoding::Utf8WithBom: return QByteArray(kUtf8Bom, 3) + EncodeUtf8KeepingBytes(Text(), nullptr);
    case TIniEncoding::Utf16LeWithBom: return EncodeUtf16(Text(), false);
    case TIniEncoding::Utf16BeWithBom: return EncodeUtf16(Text(), true);
    case TIniEncoding::Cp932: break;
  }
  return Cp932::Encode(Text());
}

QStringList TIniFile::Unwritable() const {
  QStringList entries;
  for (const Section& section : sections_) {
    const bool sectionOk = CanWrite(section.name, encoding_);
    for (const Line& line : section.lines)
      if (!sectionOk || !CanWrite(line.text, encoding_)) entries << QStringLiteral("[%1] %2").arg(section.name, line.Key());
    if (!sectionOk && section.lines.empty()) entries << QStringLiteral("[%1]").arg(section.name);
  }
  return entries;
}

// The hash of a name's folded form, by the rule of QStringView::compare(...,
// Qt::CaseInsensitive): each UTF-16 unit folded on its own, a low surrogate
// together with the high one before it.  Names that comparison finds equal
// fold to the same sequence and so hash alike.  Qt's keyed hash, seeded
// per process: a file cannot be made of names that all share a hash.
size_t TIniFile::NameHash(QStringView name) {
  QVarLengthArray<char32_t, 64> folded;
  folded.reserve(name.size());
  char32_t last = 0;
  for (const QChar c : name) {
    char32_t code = c.unicode();
    if (code < 0x80) {
      if (code >= u'A' && code <= u'Z') code += u'a' - u'A';
    } else {
      if (QChar::isLowSurrogate(code) && QChar::isHighSurrogate(last))
        code = QChar::surrogateToUcs4(char16_t(last), char16_t(code));
      code = QChar::toCaseFolded(code);
    }
    last = c.unicode();
    folded.append(code);
  }
  return qHashBits(folded.constData(), size_t(folded.size()) * sizeof(char32_t), QHashSeed::globalSeed());
}

TIniFile::Line TIniFile::Entry(QStringView key, QStringView storedValue) {
  QString text;
  text.reserve(key.size() + 1 + storedValue.size());
  text += key;
  text += u'=';
  text += storedValue;
  return Line{std::move(text), key.size()};
}

void TIniFile::Clear() {
  sections_.clear();
  sectionIndex_.Clear();
}

const TIniFile::Section* TIniFile::Find(QStringView section) const {
  const std::optional<size_t> place =
      sectionIndex_.Find(NameHash(section), [&](size_t at) { return SameName(sections_[at].name, section); });
  return place ? &sections_[*place] : nullptr;
}

TIniFile::Section* TIniFile::Find(QStringView section) {
  return const_cast<Section*>(std::as_const(*this).Find(section));
}

const TIniFile::Line* TIniFile::FindKey(const Section& section, QStringView key) {
  if (!section.keysIndexed) {
    for (const Line& line : section.lines)
      if (line.IsEntry() && SameName(line.Key(), key)) return &line;
    return nullptr;
  }
  const std::optional<size_t> place =
      section.keys.Find(NameHash(key), [&](size_t at) { return SameName(section.lines[at].Key(), key); });
  return place ? &section.lines[*place] : nullptr;
}

TIniFile::Section& TIniFile::AddSection(QStringView name) {
  sectionIndex_.Add(NameHash(name), sections_.size());
  sections_.push_back(Section{name.toString(), {}, {}, false});
  return sections_.back();
}

void TIniFile::AddLine(Section& section, Line line) {
  // Only a key's first line is indexed: that one is read.
  if (section.keysIndexed && line.IsEntry() && !FindKey(section, line.Key()))
    section.keys.Add(NameHash(line.Key()), section.lines.size());
  section.lines.push_back(std::move(line));
  if (!section.keysIndexed && section.lines.size() >= kKeyIndexFrom) IndexKeys(section);
}

void TIniFile::IndexKeys(Section& section) {
  section.keys.Clear();
  section.keysIndexed = true;
  for (size_t i = 0; i < section.lines.size(); ++i) {
    const Line& line = section.lines[i];
    if (line.IsEntry() && !FindKey(section, line.Key())) section.keys.Add(NameHash(line.Key()), i);
  }
}

void TIniFile::IndexSections() {
  sectionIndex_.Clear();
  for (size_t i = 0; i < sections_.size(); ++i) sectionIndex_.Add(NameHash(sections_[i].name), i);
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
      if (line.IsEntry()) keys << line.Key().toString();
  return keys;
}

bool TIniFile::EraseSection(QStringView section) {
  const Section* s = Find(TrimBlanks(section));
  if (!s) return false;
  sections_.erase(sections_.begin() + (s - sections_.data()));
  IndexSections();  // the places after it have moved
  return true;
}

bool TIniFile::DeleteKey(QStringView section, QStringView key) {
  Section* s = Find(TrimBlanks(section));
  if (!s) return false;
  const Line* line = FindKey(*s, TrimBlanks(key));
  if (!line) return false;
  // A later line with the same key, if any, is the one read from now on.
  s->lines.erase(s->lines.begin() + (line - s->lines.data()));
  if (s->keysIndexed) IndexKeys(*s);
  return true;
}

QString TIniFile::ReadString(QStringView section, QStringView key, const QString& defaultValue) const {
  const Section* s = Find(TrimBlanks(section));
  if (!s) return defaultValue;
  const Line* line = FindKey(*s, TrimBlanks(key));
  return line ? ReadValue(line->StoredValue()) : defaultValue;
}

bool TIniFile::WriteString(QStringView section, QStringView key, const QString& value) {
  const QStringView sectionName = TrimBlanks(section);
  const QStringView keyName = TrimBlanks(key);
  if (!ValidSectionName(sectionName) || !ValidKey(keyName)) return false;
  Section* s = Find(sectionName);
  if (!s) s = &AddSection(sectionName);
  if (const Line* line = FindKey(*s, keyName)) {
    Line& changed = s->lines[size_t(line - s->lines.data())];
    changed = Entry(changed.Key(), StoredValue(value));  // the key keeps the file's letter case
    return true;
  }
  AddLine(*s, Entry(keyName, StoredValue(value)));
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
  return ParseInteger(line->StoredValue()).value_or(defaultValue);
}

bool TIniFile::WriteInteger(QStringView section, QStringView key, int value) {
  return WriteString(section, key, QString::number(value));
}

bool TIniFile::ReadBool(QStringView section, QStringView key, bool defaultValue) const {
  const Section* s = Find(TrimBlanks(section));
  if (!s) return defaultValue;
  const Line* line = FindKey(*s, TrimBlanks(key));
  if (!line) return defaultValue;
  const std::optional<int> value = ParseInteger(line->StoredValue());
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
