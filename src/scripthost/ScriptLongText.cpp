#include "scripthost/ScriptLongText.h"

#include "common/Codec.h"

#include <QByteArrayView>

namespace ScriptLongText {
namespace {

// About a millisecond of conversion.
constexpr qsizetype kPiece = qsizetype(1) << 20;

// Where a piece of |text| from |from| ends: kPiece characters on, moved one
// further when that would part a surrogate pair or a CR LF.
qsizetype TextPieceEnd(QStringView text, qsizetype from) {
  const qsizetype n = text.size();
  if (n - from <= kPiece) return n;
  qsizetype end = from + kPiece;
  const QChar before = text[end - 1], after = text[end];
  if ((before.isHighSurrogate() && after.isLowSurrogate()) || (before == u'\r' && after == u'\n')) ++end;
  return end;
}

// Where a piece of |bytes| from |from| (where the decoder starts a
// character) ends: kPiece bytes on, or one byte less, at a place where the
// decoder starts a character too, so that the pieces decode as the whole
// does.  Right after a byte that is not a lead byte is such a place,
// whatever the decoder made of that byte (a character of its own or the
// second byte of one).  In a run of lead bytes after such a place each lead
// byte pairs with the next, so every second byte of the run is one too.
qsizetype BytePieceEnd(std::string_view bytes, qsizetype from) {
  const qsizetype n = qsizetype(bytes.size());
  if (n - from <= kPiece) return n;
  const qsizetype end = from + kPiece;
  qsizetype runStart = end;
  while (runStart > from && Cp932::IsLeadByte(static_cast<unsigned char>(bytes[size_t(runStart - 1)]))) --runStart;
  return (end - runStart) % 2 == 0 ? end : end - 1;
}

void Poll(const TVADPoll& poll) {
  if (poll) poll();
}

}  // namespace

QString FromBytes(std::string_view bytes, const TVADPoll& poll) {
  const qsizetype n = qsizetype(bytes.size());
  if (n <= kPiece) return Cp932::Decode(QByteArrayView(bytes.data(), n));
  QString text;
  text.reserve(n);
  for (qsizetype from = 0; from < n;) {
    const qsizetype end = BytePieceEnd(bytes, from);
    text += Cp932::Decode(QByteArrayView(bytes.data() + from, end - from));
    from = end;
    Poll(poll);
  }
  return text;
}

std::string ToBytes(QStringView text, bool crLf, const TVADPoll& poll) {
  std::string bytes;
  for (qsizetype from = 0; from < text.size();) {
    const qsizetype end = TextPieceEnd(text, from);
    const QStringView piece = text.sliced(from, end - from);
    // Text leaving the document ends its lines as a file does.
    const QByteArray encoded = crLf ? Cp932::FileBytes(piece, Cp932::TLastLineEnd::AsTyped) : Cp932::Encode(piece);
    if (from == 0 && end == text.size()) return std::string(encoded.constData(), size_t(encoded.size()));
    bytes.append(encoded.constData(), size_t(encoded.size()));
    from = end;
    Poll(poll);
  }
  return bytes;
}

uint64_t EncodedSize(QStringView text, const TVADPoll& poll) {
  uint64_t size = 0;
  for (qsizetype from = 0; from < text.size();) {
    const qsizetype end = TextPieceEnd(text, from);
    size += uint64_t(Cp932::EncodedSize(text.sliced(from, end - from)));
    from = end;
    if (from < text.size()) Poll(poll);
  }
  return size;
}

}  // namespace ScriptLongText
