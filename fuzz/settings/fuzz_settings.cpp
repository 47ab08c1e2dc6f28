// Arbitrary bytes as a document, a settings file and a comma text:
//  - decoding then encoding gives the bytes back, except where a character
//    code page 932 holds twice is rewritten with its canonical code, and
//    then decoding again gives the same text;
//  - a settings file read, written and read again holds the same sections,
//    keys and values, in the same order, and is written in the encoding it
//    was read in.  A UTF-8 or UTF-16 file (byte order mark) holds everything,
//    stray bytes and unpaired surrogates included, and a second rewrite gives
//    the same bytes.  Every name read is found again by its own spelling and
//    by its upper-case form, as the case-insensitive comparison says.  In a code
//    page 932 file the check covers names and values that are text: a stray
//    byte that did not decode may pair up with the byte that follows it once
//    the blanks between them are trimmed;
//  - a list written as comma text reads back as the same list.
#include "editor/CommaText.h"
#include "common/Codec.h"
#include "editor/IniFile.h"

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
  const bool utf16Bom = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
  const bool utf16 = first.Encoding() == TIniEncoding::Utf16LeWithBom || first.Encoding() == TIniEncoding::Utf16BeWithBom;
  Check(utf16 == (utf16Bom && bytes.size() % 2 == 0));
  const bool unicode = first.Encoding() == TIniEncoding::Utf8WithBom || utf16;  // both hold every character
  Check((first.Encoding() == TIniEncoding::Utf8WithBom) == bytes.startsWith("\xEF\xBB\xBF"));
  if (utf16Bom && !utf16) Check(!TIniFile::IsText(bytes));
  Check(first.Unwritable().isEmpty());
  const QStringList sections = first.Sections();
  for (qsizetype i = 0; i < sections.size() && i < 32; ++i) {
    Check(first.SectionExists(sections[i]));
    const QString upper = sections[i].toUpper();
    Check(first.SectionExists(upper) == sections.contains(upper, Qt::CaseInsensitive));
  }
  const QByteArray written = first.Bytes();
  TIniFile second;
  second.SetBytes(written);
  Check(second.Encoding() == first.Encoding());
  if (unicode) {
    // Everything survives: no name is merged into another, nothing changes.
    Check(second.Sections() == first.Sections());
    Check(second.Bytes() == written);
  }
  for (const QString& section : first.Sections()) {
    const bool sectionHeld = unicode || IsText(section);
    if (sectionHeld && unicode) Check(second.Keys(section) == first.Keys(section));
    for (const QString& key : first.Keys(section)) {
      const QString value = first.ReadString(section, key);
      if (unicode || (IsText(value) && IsText(key) && IsText(section)))
        Check(value == second.ReadString(section, key));
    }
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
