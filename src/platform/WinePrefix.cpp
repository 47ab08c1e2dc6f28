#include "platform/WinePrefix.h"

#include "platform/DirInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

#include <atomic>
#include <mutex>
#include <sys/stat.h>

namespace {

// Registry files are small; anything larger is not one.
constexpr qint64 kMaxRegistryBytes = qint64(256) << 20;

// "[Software\\\\Common\\\\Path] 1700000000" → "Software\\Common\\Path".
QString SectionName(QStringView line) {
  const qsizetype end = line.lastIndexOf(u']');
  if (end <= 0) return {};
  QString name = line.mid(1, end - 1).toString();
  name.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
  return name;
}

// The end of a quoted string starting at |from| (the position of its
// opening quote): the position of the closing quote, or -1.
qsizetype ClosingQuote(QStringView text, qsizetype from) {
  for (qsizetype i = from + 1; i < text.size(); ++i) {
    if (text[i] == u'\\') ++i;
    else if (text[i] == u'"') return i;
  }
  return -1;
}

// What tells that a file changed without reading it.  A rewrite by Wine
// (a new file renamed over the old) changes the inode; an edit in place
// changes the size or the times, the change time even when the
// modification time is set back.
struct TFileSignature {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified {};
  timespec changed {};

  static TFileSignature Of(const struct stat& st) { return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim}; }
  bool operator==(const TFileSignature& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
           changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
  }
};

// The values found in one registry file while it stays the same.
struct TCachedRegistry {
  TFileSignature signature;
  QHash<QString, QString> values;  // "key\nname" in lower case → value
};

std::mutex gCacheMutex;
QHash<QString, TCachedRegistry> gCache;  // by the file's path
std::atomic<int> gRegistryReads{0};

QString CacheKey(const QString& key, const QString& name) { return key.toLower() + u'\n' + name.toLower(); }

// |name| inside |folder|.  Not QDir::filePath: that takes a name starting
// with ":" for a path of Qt's resources.
QString Child(const QString& folder, const QString& name) {
  return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

int HexValue(QChar c) {
  if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
  if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
  return -1;
}

}  // namespace

TWinePrefix::TWinePrefix(QString prefix) : folder_(prefix.isEmpty() ? TDirInfo::WinePrefix() : std::move(prefix)) {}

QString TWinePrefix::UnescapeRegString(QStringView quoted) {
  QStringView body = quoted;
  if (body.startsWith(u'"')) body = body.mid(1);
  if (body.endsWith(u'"')) body.chop(1);
  QString out;
  out.reserve(body.size());
  for (qsizetype i = 0; i < body.size(); ++i) {
    const QChar c = body[i];
    if (c != u'\\' || i + 1 >= body.size()) {
      out += c;
      continue;
    }
    const QChar next = body[++i];
    switch (next.unicode()) {
      case u'n': out += u'\n'; break;
      case u'r': out += u'\r'; break;
      case u't': out += u'\t'; break;
      case u'0': out += QChar(u'\0'); break;
      case u'x': {
        // Up to four hexadecimal digits: one UTF-16 code unit.
        int value = 0, digits = 0;
        while (digits < 4 && i + 1 < body.size() && HexValue(body[i + 1]) >= 0) {
          value = value * 16 + HexValue(body[++i]);
          ++digits;
        }
        if (digits == 0) out += u'x';
        else out += QChar(char16_t(value));
        break;
      }
      default: out += next; break;  // \\ and \" and anything else: the character itself
    }
  }
  return out;
}

int TWinePrefix::RegistryReads() { return gRegistryReads.load(); }

QString TWinePrefix::ReadUserValue(const QString& key, const QString& name, QString* error) const {
  const QString path = QDir(folder_).filePath(QStringLiteral("user.reg"));
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
    if (errno == ENOENT) {
      std::lock_guard<std::mutex> lock(gCacheMutex);
      gCache.remove(path);
      return {};
    }
    st.st_mode = 0;  // cannot be looked at: reported below
  }
  const TFileSignature signature = TFileSignature::Of(st);
  const QString cacheKey = CacheKey(key, name);
  {
    std::lock_guard<std::mutex> lock(gCacheMutex);
    const auto cached = gCache.constFind(path);
    if (cached != gCache.constEnd() && cached->signature == signature) {
      const auto value = cached->values.constFind(cacheKey);
      if (value != cached->values.constEnd()) return *value;
    }
  }
  QFile file(path);
  if (!S_ISREG(st.st_mode) || st.st_size > kMaxRegistryBytes || !file.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("Wineのレジストリ「%1」を読み込めません。").arg(QDir::toNativeSeparators(path));
    return {};
  }
  ++gRegistryReads;
  // Wine writes ASCII with \x escapes; UTF-8 read leniently covers hand edits.
  QStringDecoder decoder(QStringDecoder::Utf8);
  const QString text = decoder.decode(file.readAll());
  const QString value = FindValue(text, key, name);
  // What was read belongs to the file as it was looked at, unless it
  // changed meanwhile: then the next call reads it again.
  struct stat after {};
  if (::fstat(file.handle(), &after) == 0 && TFileSignature::Of(after) == signature) {
    std::lock_guard<std::mutex> lock(gCacheMutex);
    TCachedRegistry& cached = gCache[path];
    if (!(cached.signature == signature)) cached = TCachedRegistry{signature, {}};
    cached.values.insert(cacheKey, value);
  }
  return value;
}

QString TWinePrefix::FindValue(const QString& text, const QString& key, const QString& name) {
  bool inKey = false;
  for (QStringView line : QStringView(text).split(u'\n')) {
    line = line.trimmed();
    if (line.startsWith(u'[')) {
      inKey = SectionName(line).compare(key, Qt::CaseInsensitive) == 0;
      continue;
    }
    if (!inKey || !line.startsWith(u'"')) continue;
    const qsizetype nameEnd = ClosingQuote(line, 0);
    if (nameEnd < 0) continue;
    if (UnescapeRegString(line.left(nameEnd + 1)).compare(name, Qt::CaseInsensitive) != 0) continue;
    QStringView value = line.mid(nameEnd + 1).trimmed();
    if (!value.startsWith(u'=')) continue;
    value = value.mid(1).trimmed();
    // REG_SZ is "…"; REG_EXPAND_SZ is str(2):"…".
    if (value.startsWith(QLatin1String("str(2):"))) value = value.mid(7);
    if (!value.startsWith(u'"')) return {};
    const qsizetype valueEnd = ClosingQuote(value, 0);
    if (valueEnd < 0) return {};
    return UnescapeRegString(value.left(valueEnd + 1));
  }
  return {};
}

bool TWinePrefix::IsWindowsPath(const QString& path) {
  return path.size() >= 3 && path[0].isLetter() && path[0].unicode() < 128 && path[1] == u':' &&
         (path[2] == u'\\' || path[2] == u'/');
}

QString TWinePrefix::ToLinuxPath(const QString& windowsPath) const {
  if (!IsWindowsPath(windowsPath)) return windowsPath;
  const QString drive = QDir(folder_).filePath(QStringLiteral("dosdevices/") + windowsPath.left(2).toLower());
  const QFileInfo link(drive);
  if (!link.exists()) return {};
  QString current = link.canonicalFilePath();
  if (current.isEmpty()) return {};
  // Split by characters, not by a regular expression: that matches nothing
  // in a text holding a lone surrogate (a registry's "\xD800"), which would
  // leave the whole path one name.
  const QStringList parts = windowsPath.mid(3).replace(u'/', u'\\').split(u'\\', Qt::SkipEmptyParts);
  // Windows resolves "." and ".." by the path's text, and ".." at a drive's
  // root stays there: a path never leaves its drive's folder.
  QStringList names;
  for (const QString& part : parts) {
    if (part == u".") continue;
    if (part == u"..") {
      if (!names.isEmpty()) names.removeLast();
      continue;
    }
    names << part;
  }
  for (const QString& name : names) {
    QString found = name;
    if (!QFileInfo::exists(Child(current, name))) {
      // Windows names ignore case; the Linux folder may spell them otherwise.
      const QStringList entries =
          QDir(current).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
      for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) {
          found = entry;
          break;
        }
    }
    current = Child(current, found);
  }
  return current;
}

QString TWinePrefix::ToWindowsPath(const QString& linuxPath) {
  QString path = QDir::cleanPath(QFileInfo(linuxPath).absoluteFilePath());
  path.replace(u'/', u'\\');
  return QStringLiteral("Z:") + path;
}
