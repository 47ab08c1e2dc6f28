#pragma once
// Code page 932 (Windows-31J) at the program's edges.  Decoding is lossless:
// bytes that are not valid Windows-31J decode to code points of a private
// range that encode back to exactly the same bytes, so opening and saving a
// file never changes bytes the user did not edit.

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <string>
#include <vector>

namespace Cp932 {

// Bytes that are not valid Windows-31J decode to kRawByteBase + byte (a
// private-use block no Windows-31J character maps to) and encode back to that
// byte.  Such bytes are always 0x40 or above; the code points for lower
// values are not encodable.  Characters that code page 932 holds twice (the NEC and IBM rows)
// decode to their Unicode character and are written with the code Windows
// itself writes for it.  The characters that JIS-based converters give for a
// few codes (U+301C for 0x8160, U+2212 for 0x817C and the like) are written
// with those codes too, while reading gives the Windows forms.
constexpr char16_t kRawByteBase = 0xF700;

// Is |c| a raw byte that did not decode?
bool IsRawByte(QChar c);

// Bytes → text.  Never fails; Encode(Decode(bytes)) == bytes except where a
// duplicate code is rewritten with its canonical code.
QString Decode(QByteArrayView bytes);

// Decode followed by NormalizeLineEnds, in one pass: what opening a
// document needs.
QString DecodeLines(QByteArrayView bytes);

// Where a piece of |bytes| starting at |from| may end, at |from| + |size| or
// just after: right after a byte below 0x40 other than a carriage return.
// Such a byte is never the second byte of a double-byte character, so no
// character is cut, and a CR LF pair is never split; each piece decodes on
// its own exactly as it does inside the whole.  bytes.size() when no such
// place follows.
qsizetype PieceEnd(QByteArrayView bytes, qsizetype from, qsizetype size);

// Text → bytes.  Characters code page 932 cannot hold are written as "?"
// and counted in |unencodable| (when given); callers that must not lose
// them ask the user first (see CanEncode).
QByteArray Encode(QStringView text, int* unencodable = nullptr);

// True when every character of |text| encodes without loss.  |firstBad|
// receives the position of the first character that does not.
bool CanEncode(QStringView text, qsizetype* firstBad = nullptr);

// std::string forms for the headless code (scripts hold code page 932 bytes).
std::string ToBytes(QStringView text);
QString FromBytes(const std::string& bytes);

// Is |byte| a lead byte of a double-byte character?
constexpr bool IsLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The number of code page 932 bytes each character of |text| takes,
// accumulated: offsets[i] is the byte offset of character i, and
// offsets[text.size()] the total.  Used to map byte ranges to positions.
std::vector<int> ByteOffsets(QStringView text);

// The number of bytes Encode(text) gives, without building them (the status
// bar asks for it after every change of a document that may be large).
qsizetype EncodedSize(QStringView text);

// Line ends: reading accepts CR, LF and CR LF; writing uses CR LF.
QString NormalizeLineEnds(QStringView text);   // → "\n"
QString ToCrLf(QStringView text);              // CR, LF, CR LF → "\r\n"

// How a written text ends.
enum class TLastLineEnd {
  AsTyped,  // as the text ends: a line end after the last line only if it has one
  Always,   // a text that is not empty ends with a line end (files other
            // programs read line by line: the player's songs, scripts, lists)
};

// The one way text becomes the bytes of a file: every line end (CR, LF or
// CR LF) becomes CR LF, the last one as |last| says, and the text becomes
// code page 932.  Characters it cannot hold are written as "?" and counted
// in |unencodable|; a writer that must not lose them asks first.
QByteArray FileBytes(QStringView text, TLastLineEnd last, int* unencodable = nullptr);

}  // namespace Cp932
