// Arbitrary bytes as a document, a settings file and a comma text:
//  - decoding then encoding gives the bytes back, except where a character
//    code page 932 holds twice is rewritten with its canonical code, and
//    then decoding again gives the same text;
//  - a settings file read, written and read again holds the same values;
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

void IniRoundTrip(QByteArrayView bytes) {
  TIniFile first;
  first.SetBytes(bytes);
  TIniFile second;
  second.SetBytes(first.Bytes());
  for (const QString& section : first.Sections())
    for (const QString& key : first.Keys(section))
      Check(first.ReadString(section, key) == second.ReadString(section, key));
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
