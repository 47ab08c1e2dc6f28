#include "common/PathBytes.h"

#include <QUrl>

namespace {

constexpr char16_t kByteEscape = 0xDC00;

bool IsByteEscape(char16_t c) { return c >= 0xDC80 && c <= 0xDCFF; }

// The length of the valid UTF-8 sequence starting at |at|, or 0 when the
// byte there starts none (no overlong forms, no surrogates, nothing above
// U+10FFFF: the rules Qt's decoder applies too).
int ValidSequenceAt(QByteArrayView bytes, qsizetype at) {
  const auto lead = static_cast<unsigned char>(bytes[at]);
  if (lead < 0x80) return 1;
  int length = 0;
  char32_t code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2, code = lead & 0x1F;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3, code = lead & 0x0F;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4, code = lead & 0x07;
  if (length == 0 || at + length > bytes.size()) return 0;
  for (int k = 1; k < length; ++k) {
    const auto trail = static_cast<unsigned char>(bytes[at + k]);
    if ((trail & 0xC0) != 0x80) return 0;
    code = (code << 6) | (trail & 0x3F);
  }
  if (length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) return 0;
  if (length == 4 && (code < 0x10000 || code > 0x10FFFF)) return 0;
  return length;
}

}  // namespace

namespace PathBytes {

QString Decode(QByteArrayView bytes) {
  QString out;
  out.reserve(bytes.size());
  qsizetype at = 0;
  while (at < bytes.size()) {
    // Runs of valid UTF-8 go through Qt's decoder in one piece.
    qsizetype end = at;
    for (int length; end < bytes.size() && (length = ValidSequenceAt(bytes, end)) > 0;) end += length;
    if (end > at) out += QString::fromUtf8(bytes.sliced(at, end - at));
    if (end < bytes.size()) out += QChar(char16_t(kByteEscape + static_cast<unsigned char>(bytes[end++])));
    at = end;
  }
  return out;
}

QByteArray Encode(QStringView path) {
  QByteArray out;
  out.reserve(path.size() * 3 / 2);
  qsizetype at = 0;
  while (at < path.size()) {
    qsizetype end = at;
    // A low surrogate right after a high one is half of a character, not an escape.
    while (end < path.size() &&
           !(IsByteEscape(path[end].unicode()) && (end == 0 || !path[end - 1].isHighSurrogate())))
      ++end;
    if (end > at) out += path.sliced(at, end - at).toUtf8();
    if (end < path.size()) out += char(path[end++].unicode() - kByteEscape);
    at = end;
  }
  return out;
}

bool HasRawBytes(QStringView path) {
  for (qsizetype i = 0; i < path.size(); ++i)
    if (IsByteEscape(path[i].unicode()) && (i == 0 || !path[i - 1].isHighSurrogate())) return true;
  return false;
}

QStringList Arguments(int argc, const char* const* argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << Decode(argv[i]);
  return arguments;
}

QString LocalFile(const QUrl& url) {
  if (!url.isLocalFile()) return {};
  if (!url.host().isEmpty()) return url.toLocalFile();  // a network name: as Qt gives it
  // The path's percent-escapes are the name's bytes; QUrl would decode them
  // as UTF-8 and replace the others.
  return Decode(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

}  // namespace PathBytes
