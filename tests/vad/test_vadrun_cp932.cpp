// vadrun's Qt-free code page 932 converter gives exactly what the program's
// codec gives: every byte, every lead byte with every second byte, every
// code unit of the Basic Multilingual Plane, and UTF-8 read as Qt reads it.

#include "Cp932Converter.h"
#include "common/Codec.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::u16string Units(const QString& text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
}

std::string Hex(std::string_view bytes) {
  std::string out;
  char buf[4];
  for (const unsigned char b : bytes) {
    std::snprintf(buf, sizeof buf, "%02X ", b);
    out += buf;
  }
  return out;
}

// Compares decoding |bytes| both ways: to code units and to UTF-8.  Returns
// an empty string when they agree, else what differs.
std::string DecodeDifference(const std::string& bytes) {
  const QString expected = Cp932::Decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
  if (TCp932Converter::Decode(bytes) != Units(expected)) return "Decode of " + Hex(bytes);
  if (TCp932Converter::ToUtf8(bytes) != expected.toStdString()) return "ToUtf8 of " + Hex(bytes);
  return {};
}

// Runs |check| over every case and reports the first few that differ.
template <class Cases, class Check>
void ExpectAllAgree(const Cases& cases, Check check) {
  std::vector<std::string> differences;
  for (const auto& c : cases) {
    std::string difference = check(c);
    if (!difference.empty()) differences.push_back(std::move(difference));
  }
  std::string shown;
  for (size_t i = 0; i < differences.size() && i < 8; ++i) shown += differences[i] + "\n";
  EXPECT_TRUE(differences.empty()) << differences.size() << " cases differ, among them:\n" << shown;
}

std::vector<int> AllBytes() {
  std::vector<int> bytes(256);
  for (int b = 0; b < 256; ++b) bytes[size_t(b)] = b;
  return bytes;
}

TEST(VadrunCp932, EveryByteDecodesAsTheCodecDecodesIt) {
  // Alone, before a letter and at the end after one: a lead byte with
  // nothing usable after it stays raw, and the next byte is read alone.
  ExpectAllAgree(AllBytes(), [](int b) {
    const char c = char(b);
    for (const std::string& bytes : {std::string{c}, std::string{c, 'A'}, std::string{'A', c}, std::string{c, '\r', '\n'}})
      if (std::string d = DecodeDifference(bytes); !d.empty()) return d;
    return std::string();
  });
}

TEST(VadrunCp932, EveryLeadByteWithEverySecondByteDecodesAsTheCodecDecodesIt) {
  // A character that follows shows that each pair takes exactly as many
  // bytes as the codec takes: a wrong length shifts it.
  std::vector<std::string> pairs;
  for (int lead = 0; lead < 256; ++lead)
    if (Cp932::IsLeadByte(static_cast<unsigned char>(lead)))
      for (int second = 0; second < 256; ++second) pairs.push_back({char(lead), char(second)});
  ASSERT_EQ(pairs.size(), 60u * 256u);
  ExpectAllAgree(pairs, [](const std::string& pair) {
    for (const std::string& bytes : {pair, pair + "\x82\xA0", pair + "\x81", pair + "z"})
      if (std::string d = DecodeDifference(bytes); !d.empty()) return d;
    return std::string();
  });
}

TEST(VadrunCp932, EveryCodeUnitEncodesAsTheCodecEncodesIt) {
  std::vector<char16_t> units(65536);
  for (int u = 0; u < 65536; ++u) units[size_t(u)] = char16_t(u);
  ExpectAllAgree(units, [](char16_t unit) -> std::string {
    const QChar c(unit);
    int expectedBad = -1, bad = -1;
    const QByteArray expected = Cp932::Encode(QStringView(&c, 1), &expectedBad);
    const std::string bytes = TCp932Converter::Encode(std::u16string_view(&unit, 1), &bad);
    if (bytes != expected.toStdString() || bad != expectedBad) return "Encode of U+" + Hex(std::string{char(unit >> 8), char(unit)});
    // And back: what was written reads as the codec reads it.
    return DecodeDifference(bytes);
  });
}

TEST(VadrunCp932, TextsEncodeAsTheCodecEncodesThem) {
  // Surrogates: a pair is one character without a code, a lone half one too.
  const std::u16string cases[] = {
      u"", u"作曲家 o4cde\r\n", u"\U0001F3B5", u"a\U0001F3B5b", u"\xD83D", u"\xDE00", u"\xD83D" u"a",
      u"\xDE00\xD83D", u"\xD83D\xD83D\xDE00", u"\xF740\xF7FF\xF73F", u"\x301C\xFF5E\x2212\xFF0D", u"\x2460\x2170\xFFE2",
  };
  for (const std::u16string& text : cases) {
    SCOPED_TRACE(QString::fromStdU16String(text).toStdString());
    int expectedBad = -1, bad = -1;
    const QByteArray expected = Cp932::Encode(QStringView(text), &expectedBad);
    EXPECT_EQ(TCp932Converter::Encode(text, &bad), expected.toStdString());
    EXPECT_EQ(bad, expectedBad);
  }
}

// UTF-8 from the console reads as QString::fromUtf8 reads it, malformed
// sequences included, and becomes the bytes the codec writes for that.
std::string Utf8Difference(const std::string& utf8) {
  const QString expected = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
  if (TCp932Converter::Utf8ToUtf16(utf8) != Units(expected)) return "Utf8ToUtf16 of " + Hex(utf8);
  if (TCp932Converter::FromUtf8(utf8) != Cp932::ToBytes(expected)) return "FromUtf8 of " + Hex(utf8);
  return {};
}

TEST(VadrunCp932, EveryUtf8SequenceOfUpToThreeBytesReadsAsQtReadsIt) {
  std::vector<std::string> sequences;
  for (int a = 0; a < 256; ++a) {
    sequences.push_back({char(a)});
    for (int b = 0; b < 256; ++b) {
      sequences.push_back({char(a), char(b)});
      // Three bytes where the first starts a longer sequence.
      if (a >= 0xC0)
        for (int c = 0; c < 256; c += (a >= 0xE0 ? 1 : 17)) sequences.push_back({char(a), char(b), char(c)});
    }
  }
  ExpectAllAgree(sequences, Utf8Difference);
}

TEST(VadrunCp932, FourByteUtf8AndTextsReadAsQtReadsThem) {
  // Bytes where the rules change: continuation bounds, the surrogate and
  // overlong edges, the last code point and beyond.
  const int edges[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1,
                       0xC2, 0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xF8, 0xFF};
  std::vector<std::string> sequences;
  for (int a = 0xF0; a < 256; ++a)
    for (int b : edges)
      for (int c : edges)
        for (int d : edges) sequences.push_back({char(a), char(b), char(c), char(d)});
  for (const char* text : {"作曲家", "o4cde 曲", "\xF0\x9F\x8E\xB5", "\xEF\xBF\xBE\xEF\xBF\xBF", "\xE3\x81", "\xE3\x81z",
                           "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xC0\xAF", "a\xFF" "b", "～〜－−",
                           "\xEF\xBB\xBF作曲", "a\xEF\xBB\xBF", "\xEF\xBB\xBF\xEF\xBB\xBF"})
    sequences.push_back(text);
  ExpectAllAgree(sequences, Utf8Difference);
}

}  // namespace
