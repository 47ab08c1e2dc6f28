// Arbitrary bytes as a document:
//  - decoding then encoding gives back the same bytes, character by
//    character, except where a character code page 932 holds twice is
//    written with its canonical code (a code of the same length that
//    decodes to the same character);
//  - the line decoder gives what decoding and then normalising line ends
//    gives, and so do the pieces PieceEnd cuts, decoded one by one;
//  - sizes and byte offsets agree with what encoding produces.
// The same bytes read as UTF-16 units: encoding, its size, its offsets and
// CanEncode agree, and encoded text decodes to text of the same size.

#include "FuzzInput.h"
#include "common/Codec.h"

#include <vector>

namespace {

void LosslessDecoding(QByteArrayView bytes) {
  const QString text = Cp932::Decode(bytes);
  int unencodable = -1;
  const QByteArray again = Cp932::Encode(text, &unencodable);
  FUZZ_CHECK(unencodable == 0);
  qsizetype firstBad = 0;
  FUZZ_CHECK(Cp932::CanEncode(text, &firstBad) && firstBad == -1);
  FUZZ_CHECK(again.size() == bytes.size());
  const std::vector<int> offsets = Cp932::ByteOffsets(text);
  FUZZ_CHECK(offsets.back() == again.size());
  FUZZ_CHECK(Cp932::EncodedSize(text) == again.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const qsizetype from = offsets[size_t(i)];
    const qsizetype length = offsets[size_t(i) + 1] - from;
    const QByteArrayView original = bytes.sliced(from, length);
    if (original == QByteArrayView(again).sliced(from, length)) continue;
    // A duplicate code: rewritten with the other code of its character.
    FUZZ_CHECK(length == 2);
    FUZZ_CHECK(Cp932::Decode(original) == QString(text[i]));
  }
  FUZZ_CHECK(Cp932::Decode(again) == text);
  const std::string asString(bytes.data(), size_t(bytes.size()));
  FUZZ_CHECK(Cp932::FromBytes(asString) == text);
  FUZZ_CHECK(Cp932::ToBytes(text) == std::string(again.constData(), size_t(again.size())));
}

void LineDecoder(QByteArrayView bytes, qsizetype pieceSize) {
  const QString lines = Cp932::DecodeLines(bytes);
  FUZZ_CHECK(lines == Cp932::NormalizeLineEnds(Cp932::Decode(bytes)));
  FUZZ_CHECK(!lines.contains(u'\r'));
  QString joined;
  for (qsizetype from = 0; from < bytes.size();) {
    const qsizetype end = Cp932::PieceEnd(bytes, from, pieceSize);
    FUZZ_CHECK(end >= from + pieceSize || end == bytes.size());
    FUZZ_CHECK(end <= bytes.size());
    joined += Cp932::DecodeLines(bytes.sliced(from, end - from));
    from = end;
  }
  FUZZ_CHECK(joined == lines);
  // Written back with CR LF, read again: the same lines.
  const QString crlf = Cp932::ToCrLf(lines);
  FUZZ_CHECK(Cp932::NormalizeLineEnds(crlf) == lines);
  FUZZ_CHECK(Cp932::DecodeLines(Cp932::Encode(crlf)) == lines);
}

void Utf16Text(QByteArrayView bytes) {
  const QStringView text(reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2);
  int unencodable = -1;
  const QByteArray encoded = Cp932::Encode(text, &unencodable);
  FUZZ_CHECK(Cp932::EncodedSize(text) == encoded.size());
  FUZZ_CHECK(Cp932::ByteOffsets(text).back() == encoded.size());
  qsizetype firstBad = -2;
  const bool can = Cp932::CanEncode(text, &firstBad);
  FUZZ_CHECK(can == (unencodable == 0));
  FUZZ_CHECK(can ? firstBad == -1 : (firstBad >= 0 && firstBad < text.size()));
  // Raw bytes side by side may form a code; its size stays.
  FUZZ_CHECK(Cp932::EncodedSize(Cp932::Decode(encoded)) == encoded.size());
  FUZZ_CHECK(Cp932::NormalizeLineEnds(Cp932::ToCrLf(text)) == Cp932::NormalizeLineEnds(text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const qsizetype pieceSize = 1 + data[0] % 64;
  // The document sits at the very end of its own block, so a read past it is caught.
  std::vector<char> copy(data + 1, data + size);
  const QByteArrayView bytes(copy.data(), qsizetype(copy.size()));
  LosslessDecoding(bytes);
  LineDecoder(bytes, pieceSize);
  std::vector<char> even(copy.begin(), copy.begin() + qsizetype(copy.size() & ~size_t(1)));
  Utf16Text(QByteArrayView(even.data(), qsizetype(even.size())));
  return 0;
}
