#include "common/Codec.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <memory>

namespace Cp932 {

namespace {

// Every double-byte code the table may hold: lead 0x81-0x9F/0xE0-0xFC,
// trail 0x40-0x7E/0x80-0xFC.
constexpr bool IsTrailByte(unsigned char byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

constexpr int LeadIndex(unsigned char lead) {
  return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + (0x9F - 0x81 + 1);
}
constexpr int kLeadCount = (0x9F - 0x81 + 1) + (0xFC - 0xE0 + 1);  // 60

// Encode table values: kNoCode for characters code page 932 cannot hold,
// 0x00bb for a single byte, 0xLLTT for a double-byte code (lead >= 0x81, so
// the two forms never meet).
constexpr char16_t kNoCode = 0xFFFF;

// The lowest byte value decoding can leave raw (a trail byte of an undefined code).
constexpr int kFirstRawByte = 0x40;

struct Tables {
  std::array<char16_t, 256> single{};                       // 0: lead byte
  std::array<char16_t, kLeadCount * 256> pair{};            // 0: not a valid code
  std::array<char16_t, 65536> encode{};

  Tables() {
    encode.fill(kNoCode);
    BuildSingles();
    BuildPairs();
    // Raw bytes that did not decode map back to themselves.  Only bytes from
    // 0x40 up can be left undecoded (ASCII controls, digits and punctuation
    // always decode), so the code points below that stay unencodable: a
    // stray one pasted from elsewhere must not turn into a control byte.
    for (int b = kFirstRawByte; b < 256; ++b) encode[kRawByteBase + b] = static_cast<char16_t>(b);
    AddJisForms();
  }

  // Input methods, web pages and converters built on the JIS tables give
  // other characters than Windows for a few codes (the wave dash, the minus
  // sign, the em dash, the double vertical line, the cent, pound and not
  // signs).  They are written with those codes so that typed or pasted text
  // can be saved; reading still gives the Windows forms, so a file read and
  // written again keeps its bytes.
  void AddJisForms() {
    static constexpr struct {
      char16_t unit;
      char16_t code;
    } kJisForms[] = {{0x301C, 0x8160}, {0x2212, 0x817C}, {0x2014, 0x815C}, {0x2016, 0x8161},
                     {0x00A2, 0x8191}, {0x00A3, 0x8192}, {0x00AC, 0x81CA}};
    for (const auto& form : kJisForms)
      if (encode[form.unit] == kNoCode) encode[form.unit] = form.code;
  }

  void BuildSingles() {
    for (int b = 0; b < 0x80; ++b) {
      single[b] = static_cast<char16_t>(b);
      encode[b] = static_cast<char16_t>(b);
    }
    for (int b = 0x80; b < 256; ++b) {
      if (IsLeadByte(static_cast<unsigned char>(b))) continue;
      const char byte = static_cast<char>(b);
      // Fresh converters each time: an error flag would otherwise carry over.
      QStringDecoder decoder("windows-31j");
      QStringEncoder encoder("windows-31j");
      const QString text = decoder.decode(QByteArrayView(&byte, 1));
      const bool valid = !decoder.hasError() && text.size() == 1 &&
                         text[0] != QChar(0xFFFD) && text[0] != QChar(0x1A);
      char16_t unit = static_cast<char16_t>(kRawByteBase + b);
      if (valid) {
        const QByteArray back = encoder.encode(text);
        // Only a mapping that comes back as the same byte is trusted; the
        // others (ICU knows a few one-way "best fit" guesses) stay raw.
        if (!encoder.hasError() && back.size() == 1 && static_cast<unsigned char>(back[0]) == b) {
          unit = text[0].unicode();
          encode[unit] = static_cast<char16_t>(b);
        }
      }
      single[b] = unit;
    }
  }

  // ICU decodes every candidate code in one call: each pair is followed by a
  // line feed, which is never a trail byte, so a bad pair cannot swallow the
  // next one and the output splits back into one piece per pair.
  void BuildPairs() {
    QByteArray all;
    all.reserve(kLeadCount * 189 * 3);
    std::vector<char16_t> codes;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      if (!IsLeadByte(static_cast<unsigned char>(lead))) continue;
      for (int trail = 0x40; trail <= 0xFC; ++trail) {
        if (!IsTrailByte(static_cast<unsigned char>(trail))) continue;
        all.append(static_cast<char>(lead));
        all.append(static_cast<char>(trail));
        all.append('\n');
        codes.push_back(static_cast<char16_t>(lead << 8 | trail));
      }
    }
    QStringDecoder decoder("windows-31j");
    const QString text = decoder.decode(all);
    const QList<QStringView> pieces = QStringView(text).split(u'\n');

    // First pass: everything ICU decodes to one character.
    QString candidates;
    std::vector<char16_t> candidateCodes;
    for (size_t i = 0; i < codes.size() && i < size_t(pieces.size()); ++i) {
      const QStringView piece = pieces[qsizetype(i)];
      if (piece.size() != 1) continue;
      const char16_t unit = piece[0].unicode();
      if (unit == 0xFFFD || unit == 0x1A || (unit >= 0xD800 && unit <= 0xDFFF)) continue;
      if (unit >= kRawByteBase && unit < kRawByteBase + 256) continue;  // never shadow raw bytes
      candidates.append(QChar(unit));
      candidateCodes.push_back(codes[i]);
    }

    // Second pass: the code ICU writes for each character is the canonical
    // one.  Characters that code page 932 holds twice (NEC and IBM rows) read
    // from either code but are written with that canonical code.
    QStringEncoder encoder("windows-31j");
    const QByteArray encoded = encoder.encode(candidates);
    qsizetype at = 0;
    for (qsizetype i = 0; i < candidates.size(); ++i) {
      char16_t canonical = kNoCode;
      if (at < encoded.size()) {
        const auto first = static_cast<unsigned char>(encoded[at]);
        if (IsLeadByte(first) && at + 1 < encoded.size()) {
          canonical = static_cast<char16_t>(first << 8 | static_cast<unsigned char>(encoded[at + 1]));
          at += 2;
        } else {
          canonical = first;
          at += 1;
        }
      }
      const char16_t code = candidateCodes[size_t(i)];
      const char16_t unit = candidates[i].unicode();
      // A pair is accepted when it is its character's canonical code, or a
      // duplicate whose canonical code is another double-byte code.
      if (canonical == kNoCode || canonical < 0x100) continue;
      pair[size_t(LeadIndex(code >> 8) * 256 + (code & 0xFF))] = unit;
      encode[unit] = canonical;
    }
    // Duplicates whose canonical code ICU could not produce (should not
    // happen) are simply left undecoded: raw bytes are still lossless.
    for (size_t i = 0; i < pair.size(); ++i) {
      const char16_t unit = pair[i];
      if (unit == 0) continue;
      if (encode[unit] == kNoCode) pair[i] = 0;
    }
  }
};

const Tables& T() {
  static const std::unique_ptr<Tables> tables = std::make_unique<Tables>();
  return *tables;
}

inline QChar Raw(unsigned char byte) { return QChar(char16_t(kRawByteBase + byte)); }

// The shared loop of Decode, DecodeLines and FromBytes.  |Lines| also turns
// CR and CR LF into LF in the same pass, which saves opening a large file a
// second walk over its text.
template <bool Lines>
QString DecodeRaw(const unsigned char* p, qsizetype n) {
  // The tables are built on the first byte that needs them: ASCII and
  // half-width katakana decode without them, so texts of only those (the
  // chord names, most settings) do not pay for building them.
  const Tables* t = nullptr;
  QString out(n, Qt::Uninitialized);
  QChar* o = out.data();
  qsizetype i = 0;
  while (i < n) {
    const unsigned char b = p[i];
    if (b < 0x80) {
      if (Lines && b == '\r') {
        *o++ = QChar(u'\n');
        i += (i + 1 < n && p[i + 1] == '\n') ? 2 : 1;
        continue;
      }
      *o++ = QChar(char16_t(b));
      ++i;
      continue;
    }
    if (b >= 0xA1 && b <= 0xDF) {  // half-width katakana
      *o++ = QChar(char16_t(0xFF61 + (b - 0xA1)));
      ++i;
      continue;
    }
    if (!t) t = &T();
    if (!IsLeadByte(b)) {
      *o++ = QChar(t->single[b]);
      ++i;
      continue;
    }
    if (i + 1 < n && IsTrailByte(p[i + 1])) {
      const char16_t unit = t->pair[size_t(LeadIndex(b) * 256 + p[i + 1])];
      if (unit != 0) {
        *o++ = QChar(unit);
      } else {
        // A well-formed but undefined code: both bytes stay raw so the trail
        // byte does not turn up as a stray ASCII letter.
        *o++ = Raw(b);
        *o++ = Raw(p[i + 1]);
      }
      i += 2;
      continue;
    }
    // A lead byte without a usable trail: only the lead stays raw, the next
    // byte (a line end, say) is read on its own.
    *o++ = Raw(b);
    ++i;
  }
  out.truncate(o - out.data());
  return out;
}

}  // namespace

QString Decode(QByteArrayView bytes) {
  return DecodeRaw<false>(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

QString DecodeLines(QByteArrayView bytes) {
  return DecodeRaw<true>(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

qsizetype PieceEnd(QByteArrayView bytes, qsizetype from, qsizetype size) {
  const qsizetype n = bytes.size();
  for (qsizetype i = std::min(n, from + size); i < n; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i - 1]);
    if (byte < 0x40 && byte != '\r') return i;
  }
  return n;
}

QByteArray Encode(QStringView text, int* unencodable) {
  const Tables& t = T();
  QByteArray out(text.size() * 2, Qt::Uninitialized);
  char* o = out.data();
  int bad = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = text[i].unicode();
    const char16_t v = t.encode[c];
    if (v == kNoCode) {
      // One "?" per character, not per UTF-16 unit.
      if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate()) ++i;
      *o++ = '?';
      ++bad;
    } else if (v > 0xFF) {
      *o++ = static_cast<char>(v >> 8);
      *o++ = static_cast<char>(v & 0xFF);
    } else {
      *o++ = static_cast<char>(v);
    }
  }
  out.truncate(o - out.data());
  if (unencodable) *unencodable = bad;
  return out;
}

bool CanEncode(QStringView text, qsizetype* firstBad) {
  const Tables& t = T();
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (t.encode[text[i].unicode()] == kNoCode) {
      if (firstBad) *firstBad = i;
      return false;
    }
  }
  if (firstBad) *firstBad = -1;
  return true;
}

std::string ToBytes(QStringView text) {
  const QByteArray bytes = Encode(text);
  return std::string(bytes.constData(), size_t(bytes.size()));
}

QString FromBytes(const std::string& bytes) {
  return DecodeRaw<false>(reinterpret_cast<const unsigned char*>(bytes.data()), qsizetype(bytes.size()));
}

std::vector<int> ByteOffsets(QStringView text) {
  const Tables& t = T();
  std::vector<int> offsets(size_t(text.size()) + 1);
  int at = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    offsets[size_t(i)] = at;
    const char16_t c = text[i].unicode();
    const char16_t v = t.encode[c];
    if (v != kNoCode && v > 0xFF) {
      at += 2;
    } else if (v == kNoCode && QChar::isLowSurrogate(c) && i > 0 && text[i - 1].isHighSurrogate()) {
      // The pair was already counted as one "?" at its high half.
    } else {
      at += 1;
    }
  }
  offsets[size_t(n)] = at;
  return offsets;
}

qsizetype EncodedSize(QStringView text) {
  const Tables& t = T();
  qsizetype size = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = text[i].unicode();
    const char16_t v = t.encode[c];
    if (v == kNoCode) {
      if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate()) ++i;
      size += 1;
    } else {
      size += v > 0xFF ? 2 : 1;
    }
  }
  return size;
}

QString NormalizeLineEnds(QStringView text) {
  // Files of many megabytes pass through here on open: write through a raw
  // pointer into a buffer of the final size at most.
  if (!text.contains(u'\r')) return text.toString();
  const qsizetype n = text.size();
  QString out(n, Qt::Uninitialized);
  const QChar* in = text.data();
  QChar* o = out.data();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = in[i];
    if (c == u'\r') {
      *o++ = u'\n';
      if (i + 1 < n && in[i + 1] == u'\n') ++i;
    } else {
      *o++ = c;
    }
  }
  out.truncate(o - out.data());
  return out;
}

QString ToCrLf(QStringView text) {
  // Any line end the text may still hold (a pasted CR, a lone LF) becomes
  // CR LF, so the written file never mixes line ends.
  const qsizetype n = text.size();
  qsizetype extra = 0;
  for (qsizetype i = 0; i < n; ++i)
    if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) ++extra;
    else if (text[i] == u'\r' && (i + 1 == n || text[i + 1] != u'\n')) ++extra;
  QString out(n + extra, Qt::Uninitialized);
  const QChar* in = text.data();
  QChar* o = out.data();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = in[i];
    if (c == u'\r' || c == u'\n') {
      *o++ = u'\r';
      *o++ = u'\n';
      if (c == u'\r' && i + 1 < n && in[i + 1] == u'\n') ++i;
    } else {
      *o++ = c;
    }
  }
  out.truncate(o - out.data());
  return out;
}

QByteArray FileBytes(QStringView text, TLastLineEnd last, int* unencodable) {
  QString lines = ToCrLf(text);
  if (last == TLastLineEnd::Always && !lines.isEmpty() && !lines.endsWith(u'\n')) lines += QStringLiteral("\r\n");
  return Encode(lines, unencodable);
}

bool IsRawByte(QChar c) {
  return c.unicode() >= kRawByteBase + kFirstRawByte && c.unicode() < kRawByteBase + 256;
}

}  // namespace Cp932
