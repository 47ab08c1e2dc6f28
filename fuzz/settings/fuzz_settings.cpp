// Arbitrary bytes as a document, a settings file and a comma text:
//  - decoding then encoding gives the bytes back, except where a character
//    code page 932 holds twice is rewritten with its canonical code, and
//    then decoding again gives the same text;
//  - a settings file read, written and read again holds the same values
//    where names and values are text: a value the file cannot hold in code
//    page 932 (possible only in a file saved as UTF-8) is written with "?"
//    in its place, and a stray byte that did not decode may pair up with
//    the byte that follows it once the blanks between them are trimmed;
//  - a list written as comma text reads back as the same list.
#include "CommaText.h"
#include "Codec.h"
#include "IniFile.h"

#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CodecRoundTrip(QByteArrayView bytes) {
  const QString text = Cp932::Decode(bytes);
  int unencodable = -1;
  const QByteArray again = Cp932::Encode(text, &unencodable);
  Check(unencodable == 0);
  Check(Cp932::Decode(again) == text);
  Check(Cp932::EncodedSize(text) == again.size());
}

bool IsText(const QString& text) {
  if (!Cp932::CanEncode(text)) return false;
  for (QChar c : text)
    if (Cp932::IsRawByte(c)) return false;
  return true;
}

void IniRoundTrip(QByteArrayView bytes) {
  TIniFile first;
  first.SetBytes(bytes);
  TIniFile second;
  second.SetBytes(first.Bytes());
  for (const QString& section : first.Sections())
    for (const QString& key : first.Keys(section)) {
      const QString value = first.ReadString(section, key);
      if (IsText(value) && IsText(key) && IsText(section))
        Check(value == second.ReadString(section, key));
    }
}

void CommaRoundTrip(QByteArrayView bytes) {
  const QStringList items = FromCommaText(Cp932::Decode(bytes));
  Check(FromCommaText(ToCommaText(items)) == items);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  CodecRoundTrip(bytes);
  IniRoundTrip(bytes);
  CommaRoundTrip(bytes);
  return 0;
}
