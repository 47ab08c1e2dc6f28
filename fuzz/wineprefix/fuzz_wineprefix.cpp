// A Wine prefix made for the run (drive C: with a few folders, drive Z: as
// the root) and, for each input:
//  - a registry file holding a value whose name and text come from the
//    input, written with Wine's escapes: the reader gives the text back;
//  - the input as the whole "user.reg": the reader ends, whatever it holds;
//  - "C:\" and text from the input: the Linux path lies on drive C:'s folder
//    (a Windows path never climbs above its drive's root);
//  - a Linux path from the input, as a Windows path on Z: and back: the same
//    path, up to letter case where another spelling exists.
// Input: byte 0 the choices, then the name, the value and the path texts as
// UTF-16 pieces, then the registry junk.

#include "FuzzInput.h"
#include "platform/WinePrefix.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

const QString kKey = QStringLiteral("Software\\Common\\Path");

struct TScene {
  QTemporaryDir& dir = ScratchFolder();
  QString prefix, driveC, tree;
  TScene() {
    prefix = dir.path() + QStringLiteral("/prefix");
    QDir().mkpath(prefix + QStringLiteral("/drive_c/Program Files/Zelmo"));
    QDir().mkpath(prefix + QStringLiteral("/drive_c/windows/system32"));
    QDir().mkpath(prefix + QStringLiteral("/dosdevices"));
    QFile exe(prefix + QStringLiteral("/drive_c/Program Files/Zelmo/Zelmo.exe"));
    exe.open(QIODevice::WriteOnly);
    QFile::link(QStringLiteral("../drive_c"), prefix + QStringLiteral("/dosdevices/c:"));
    QFile::link(QStringLiteral("/"), prefix + QStringLiteral("/dosdevices/z:"));
    driveC = QDir(prefix + QStringLiteral("/drive_c")).canonicalPath();
    tree = QDir(dir.path()).canonicalPath() + QStringLiteral("/tree");
    QDir().mkpath(tree + QStringLiteral("/Abc/Def"));
    QDir().mkpath(tree + QStringLiteral("/ÄÖ"));
  }
};

TScene& Scene() {
  static TScene scene;
  return scene;
}

QString Utf16(const QByteArray& bytes) {
  return QString(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2);
}

// Text as Wine writes it between the quotes of user.reg.
QByteArray Escaped(const QString& text) {
  QByteArray out;
  for (QChar c : text) {
    const char16_t u = c.unicode();
    if (u == u'\\') out += "\\\\";
    else if (u == u'"') out += "\\\"";
    else if (u == u'\n') out += "\\n";
    else if (u >= 0x20 && u < 0x7F) out += char(u);
    else out += "\\x" + QByteArray::number(u, 16).rightJustified(4, '0');
  }
  return out;
}

void WriteRegistry(const QByteArray& content) {
  QFile file(Scene().prefix + QStringLiteral("/user.reg"));
  FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  FUZZ_CHECK(file.write(content) == content.size());
}

// Where |path| leads, by its text: "a/../.." climbs above "a".
bool Under(const QString& path, const QString& root) {
  const QString clean = QDir::cleanPath(path);
  return clean == root || clean.startsWith(root + u'/');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzInput in(data, size);
  const uint8_t choices = in.Byte();
  const QString name = Utf16(in.Bytes(40));
  const QString value = Utf16(in.Bytes(120));
  const QString path = Utf16(in.Bytes(120));
  const QByteArray junk = in.Rest();
  const TWinePrefix prefix(Scene().prefix);

  // A value written as Wine writes it reads back as it was.
  QByteArray reg = "WINE REGISTRY Version 2\n;; All keys relative to \\\\User\\\\S-1-5-21\n\n";
  reg += "[Software\\\\Common\\\\Path] 1700000000\n#time=1d9a1b2c3d4e5f6\n";
  reg += "\"" + Escaped(name) + "\"=" + ((choices & 1) ? "str(2):" : "") + "\"" + Escaped(value) + "\"\n\n";
  reg += junk;
  WriteRegistry(reg);
  QString error;
  FUZZ_CHECK(prefix.ReadUserValue(kKey, name, &error) == value);
  FUZZ_CHECK(error.isEmpty());

  // Anything at all as the registry.
  WriteRegistry(junk);
  prefix.ReadUserValue(kKey, name);
  prefix.ReadUserValue(kKey, QStringLiteral("Zelmo.exe"));
  TWinePrefix::UnescapeRegString(QString::fromUtf8(junk));

  // A Windows path stays on its drive.
  const QString windows = ((choices & 2) ? QStringLiteral("c:/") : QStringLiteral("C:\\")) + path;
  FUZZ_CHECK(TWinePrefix::IsWindowsPath(windows));
  const QString linux = prefix.ToLinuxPath(windows);
  FUZZ_CHECK(linux.isEmpty() || Under(linux, Scene().driveC));
  FUZZ_CHECK(prefix.ToLinuxPath(path) == path || TWinePrefix::IsWindowsPath(path));

  // A Linux path there and back through drive Z:.
  QString part = path;
  part.remove(u'\\');
  part.remove(QChar(0));
  // A name with a lone surrogate has no bytes a file name could hold: the
  // round trip is asked only of names that have.
  if (QString::fromUtf8(part.toUtf8()) != part) return 0;
  const QString original = Scene().tree + u'/' + part;
  const QString onZ = TWinePrefix::ToWindowsPath(original);
  FUZZ_CHECK(onZ.startsWith(QStringLiteral("Z:\\")) && TWinePrefix::IsWindowsPath(onZ));
  const QString back = prefix.ToLinuxPath(onZ);
  FUZZ_CHECK(back.compare(QDir::cleanPath(original), Qt::CaseInsensitive) == 0);
  return 0;
}
