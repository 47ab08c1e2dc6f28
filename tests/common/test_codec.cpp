// The code page 932 codec: exact Windows-31J characters, lossless for every
// byte sequence, canonical codes for the characters the code page has twice.

#include "common/Codec.h"

#include <gtest/gtest.h>

#include <QStringDecoder>
#include <QStringEncoder>

#include <iconv.h>

#include <random>

namespace {

QByteArray Bytes(std::initializer_list<int> values) {
  QByteArray out;
  for (int v : values) out.append(static_cast<char>(v));
  return out;
}

QString Hex(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex(' ')); }

// ICU's own answer for one double-byte code, used as the independent
// reference: the character it reads and the code it writes for that
// character.
struct IcuPair {
  bool valid = false;
  QChar character;
  QByteArray canonical;
};

IcuPair AskIcu(const QByteArray& code) {
  IcuPair out;
  QStringDecoder decoder("windows-31j");
  const QString text = decoder.decode(code);
  if (decoder.hasError() || text.size() != 1 || text[0] == QChar(0xFFFD)) return out;
  QStringEncoder encoder("windows-31j");
  out.canonical = encoder.encode(text);
  out.valid = !encoder.hasError();
  out.character = text[0];
  return out;
}

TEST(CommonCodec, EverySingleByteRoundTrips) {
  for (int b = 0; b < 256; ++b) {
    const QByteArray one = Bytes({b});
    const QString text = Cp932::Decode(one);
    ASSERT_EQ(text.size(), 1) << "byte " << b;
    EXPECT_EQ(Cp932::Encode(text), one) << "byte " << b;
  }
}

TEST(CommonCodec, EveryTwoByteSequenceRoundTripsExceptDuplicates) {
  int duplicates = 0;
  for (int lead = 0; lead < 256; ++lead) {
    for (int trail = 0; trail < 256; ++trail) {
      const QByteArray code = Bytes({lead, trail});
      const QString text = Cp932::Decode(code);
      const QByteArray back = Cp932::Encode(text);
      if (back == code) continue;
      // The only allowed change: a duplicate code written back as the code
      // Windows uses for the same character.
      const IcuPair icu = AskIcu(code);
      ASSERT_TRUE(icu.valid) << Hex(code).toStdString() << " changed to " << Hex(back).toStdString();
      EXPECT_EQ(text, QString(icu.character)) << Hex(code).toStdString();
      EXPECT_EQ(back, icu.canonical) << Hex(code).toStdString();
      EXPECT_NE(icu.canonical, code);
      ++duplicates;
    }
  }
  // The NEC-selected IBM rows alone hold several hundred duplicates; if none
  // showed up the loop above proved nothing about them.
  EXPECT_GT(duplicates, 300);
}

TEST(CommonCodec, KnownCharacters) {
  struct Case {
    QByteArray bytes;
    char16_t unicode;
  } cases[] = {
      {Bytes({0x87, 0x40}), 0x2460},  // ① (NEC row 13)
      {Bytes({0x81, 0x60}), 0xFF5E},  // full-width tilde, as Windows reads it
      {Bytes({0x81, 0x5F}), 0xFF3C},  // full-width backslash
      {Bytes({0x81, 0x7C}), 0xFF0D},  // full-width hyphen-minus, as Windows reads it
      {Bytes({0x82, 0x9F}), 0x3041},  // ぁ
      {Bytes({0x82, 0xA0}), 0x3042},  // あ
      {Bytes({0x88, 0x9F}), 0x4E9C},  // 亜
      {Bytes({0x5C}), 0x005C},        // backslash stays a backslash
      {Bytes({0x7E}), 0x007E},
      {Bytes({0xA1}), 0xFF61},        // half-width katakana, first
      {Bytes({0xB1}), 0xFF71},        // ｱ
      {Bytes({0xDF}), 0xFF9F},        // half-width katakana, last
      {Bytes({0xF0, 0x40}), 0xE000},  // user-defined area, first
      {Bytes({0xF9, 0xFC}), 0xE757},  // user-defined area, last
  };
  for (const Case& c : cases) {
    const QString text = Cp932::Decode(c.bytes);
    ASSERT_EQ(text.size(), 1) << Hex(c.bytes).toStdString();
    EXPECT_EQ(text[0].unicode(), c.unicode) << Hex(c.bytes).toStdString();
    EXPECT_EQ(Cp932::Encode(text), c.bytes) << Hex(c.bytes).toStdString();
    EXPECT_TRUE(Cp932::CanEncode(text));
  }
}

TEST(CommonCodec, DuplicatesAreWrittenWithTheCanonicalCode) {
  struct Case {
    QByteArray read;
    char16_t unicode;
    QByteArray written;
  } cases[] = {
      {Bytes({0xED, 0x40}), 0x7E8A, Bytes({0xFA, 0x5C})},  // NEC-selected IBM → IBM
      {Bytes({0x87, 0x90}), 0x2252, Bytes({0x81, 0xE0})},  // NEC ≒ → JIS row 2
      {Bytes({0xEE, 0xF9}), 0xFFE2, Bytes({0x81, 0xCA})},  // ￢
      {Bytes({0xFA, 0x4A}), 0x2160, Bytes({0x87, 0x54})},  // IBM Ⅰ → NEC Ⅰ
  };
  for (const Case& c : cases) {
    const QString text = Cp932::Decode(c.read);
    ASSERT_EQ(text.size(), 1);
    EXPECT_EQ(text[0].unicode(), c.unicode);
    EXPECT_EQ(Cp932::Encode(text), c.written);
  }
}

TEST(CommonCodec, JisFormsAreWrittenWithTheirCodesAndReadAsWindowsForms) {
  // What an input method or a web page gives on Linux, the code page 932
  // code, and the character reading that code gives back.
  struct Case {
    char16_t typed;
    QByteArray code;
    char16_t read;
  } cases[] = {
      {0x301C, Bytes({0x81, 0x60}), 0xFF5E},  // 〜 wave dash
      {0x2212, Bytes({0x81, 0x7C}), 0xFF0D},  // − minus sign
      {0x2014, Bytes({0x81, 0x5C}), 0x2015},  // — em dash
      {0x2016, Bytes({0x81, 0x61}), 0x2225},  // ‖ double vertical line
      {0x00A2, Bytes({0x81, 0x91}), 0xFFE0},  // ¢
      {0x00A3, Bytes({0x81, 0x92}), 0xFFE1},  // £
      {0x00AC, Bytes({0x81, 0xCA}), 0xFFE2},  // ¬
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Hex(c.code).toStdString());
    const QString typed(QChar(c.typed));
    EXPECT_TRUE(Cp932::CanEncode(typed));
    int bad = -1;
    EXPECT_EQ(Cp932::Encode(typed, &bad), c.code);
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(Cp932::EncodedSize(typed), 2);
    // One way: the file reads back as the Windows form, which is written
    // with the same code, so opening and saving never changes the file.
    EXPECT_EQ(Cp932::Decode(c.code), QString(QChar(c.read)));
    EXPECT_EQ(Cp932::Encode(Cp932::Decode(c.code)), c.code);
  }
}

// The one character a converter gives for |bytes| in |charset|, through
// glibc's iconv (what most Linux programs use); empty when it gives none.
QString IconvDecode(const char* charset, QByteArray bytes) {
  iconv_t cd = iconv_open("UTF-16LE", charset);
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  char16_t out[8];
  char* in = bytes.data();
  size_t inLeft = size_t(bytes.size());
  char* to = reinterpret_cast<char*>(out);
  size_t toLeft = sizeof out;
  const size_t result = iconv(cd, &in, &inLeft, &to, &toLeft);
  iconv_close(cd);
  if (result == size_t(-1) || inLeft != 0) return {};
  return QString::fromUtf16(out, (reinterpret_cast<char16_t*>(to) - out));
}

TEST(CommonCodec, EveryJisX0208CharacterOfJisBasedConvertersIsSavable) {
  // Each JIS X 0208 code (rows 1-8 and 16-84) in the forms the converters
  // read; the code page 932 code of the same character follows from the JIS
  // code by the Shift-JIS arithmetic.
  enum Form { Euc, Sjis, Iso2022 };
  struct Converter {
    const char* name;
    bool icu;  // Qt's ICU converters, else glibc's iconv
    Form form;
  } converters[] = {
      // ICU's JIS-table converters (wave dash U+301C and the like) ...
      {"ibm-33722_P120-1999", true, Euc},
      {"ibm-943_P130-1999", true, Sjis},
      // ... its converters of the common names (Windows forms) ...
      {"Shift_JIS", true, Sjis},
      {"EUC-JP", true, Euc},
      {"ISO-2022-JP", true, Iso2022},
      // ... and glibc's, which also give ¢ £ ¬ as U+00A2, U+00A3, U+00AC.
      {"EUC-JP", false, Euc},
      {"SHIFT_JIS", false, Sjis},
      {"ISO-2022-JP", false, Iso2022},
  };
  for (const Converter& converter : converters) {
    SCOPED_TRACE(std::string(converter.icu ? "ICU " : "iconv ") + converter.name);
    if (converter.icu) ASSERT_TRUE(QStringDecoder(converter.name).isValid());
    int characters = 0;
    for (int row = 1; row <= 84; ++row) {
      if (row > 8 && row < 16) continue;
      for (int cell = 1; cell <= 94; ++cell) {
        const int j1 = row + 0x20, j2 = cell + 0x20;
        const QByteArray cp932 = Bytes({((j1 + 1) >> 1) + (j1 <= 0x5E ? 0x70 : 0xB0),
                                        j2 + ((j1 & 1) ? (j2 < 0x60 ? 0x1F : 0x20) : 0x7E)});
        QByteArray bytes;
        switch (converter.form) {
          case Euc: bytes = Bytes({0x80 | j1, 0x80 | j2}); break;
          case Sjis: bytes = cp932; break;
          case Iso2022: bytes = QByteArray("\x1B$B") + Bytes({j1, j2}) + QByteArray("\x1B(B"); break;
        }
        QString text;
        if (converter.icu) {
          QStringDecoder decoder(converter.name);
          text = decoder.decode(bytes);
          if (decoder.hasError()) continue;
        } else {
          text = IconvDecode(converter.name, bytes);
        }
        // An unassigned cell.
        if (text.size() != 1 || text[0] == QChar(0xFFFD) || text[0] == QChar(0x1A)) continue;
        ++characters;
        EXPECT_EQ(Cp932::Encode(text), cp932)
            << "row " << row << " cell " << cell << " U+" << QString::number(text[0].unicode(), 16).toStdString();
      }
    }
    // JIS X 0208 assigns 6879 characters; a converter that read far fewer
    // would leave the loop above proving little.
    EXPECT_GE(characters, 6879);
  }
}

TEST(CommonCodec, InvalidBytesSurviveAndDoNotSwallowLineEnds) {
  struct Case {
    const char* name;
    QByteArray bytes;
    QString expected;  // raw bytes written as the escape code points
  } cases[] = {
      {"lone lead at end", Bytes({'a', 0x82}), QStringLiteral("a") + QChar(Cp932::kRawByteBase + 0x82)},
      {"lead before CR LF", Bytes({0x82, '\r', '\n'}),
       QString(QChar(Cp932::kRawByteBase + 0x82)) + QStringLiteral("\r\n")},
      {"undefined code keeps both bytes raw", Bytes({0x85, 0x40}),
       QString(QChar(Cp932::kRawByteBase + 0x85)) + QChar(Cp932::kRawByteBase + 0x40)},
      {"unused single bytes", Bytes({0x80, 0xA0, 0xFD, 0xFE, 0xFF}),
       QString(QChar(Cp932::kRawByteBase + 0x80)) + QChar(Cp932::kRawByteBase + 0xA0) +
           QChar(Cp932::kRawByteBase + 0xFD) + QChar(Cp932::kRawByteBase + 0xFE) +
           QChar(Cp932::kRawByteBase + 0xFF)},
      {"lead before a non-trail byte", Bytes({0x88, 0x20, 0x88, 0x9F}),
       QString(QChar(Cp932::kRawByteBase + 0x88)) + QStringLiteral(" ") + QChar(0x4E9C)},
  };
  for (const Case& c : cases) {
    const QString text = Cp932::Decode(c.bytes);
    EXPECT_EQ(text, c.expected) << c.name;
    EXPECT_EQ(Cp932::Encode(text), c.bytes) << c.name;
    EXPECT_TRUE(Cp932::CanEncode(text)) << c.name;
    for (QChar ch : text) {
      if (ch.unicode() >= 0x80 && ch.unicode() != 0x4E9C) {
        EXPECT_TRUE(Cp932::IsRawByte(ch)) << c.name;
      }
    }
  }
}

TEST(CommonCodec, RandomByteStringsRoundTrip) {
  std::mt19937 random(932);
  // Leads whose rows hold duplicates are left out so the comparison can be
  // byte for byte; the exhaustive pair test covers them.
  auto isDuplicateRow = [](int b) { return b == 0x87 || b == 0xED || b == 0xEE || b >= 0xFA; };
  for (int round = 0; round < 3000; ++round) {
    const int length = int(random() % 64);
    QByteArray bytes;
    for (int i = 0; i < length; ++i) {
      int b = int(random() % 256);
      if (random() % 3 == 0) b = 0x81 + int(random() % 0x7C);  // plenty of lead bytes
      if (isDuplicateRow(b)) b = 0x82;
      bytes.append(static_cast<char>(b));
    }
    const QString text = Cp932::Decode(bytes);
    ASSERT_EQ(Cp932::Encode(text), bytes) << Hex(bytes).toStdString();
    ASSERT_EQ(Cp932::ToBytes(text), bytes.toStdString());
    ASSERT_EQ(Cp932::FromBytes(bytes.toStdString()), text);
    ASSERT_EQ(Cp932::DecodeLines(bytes), Cp932::NormalizeLineEnds(text));
  }
  // With every byte allowed the text still survives unchanged.
  for (int round = 0; round < 3000; ++round) {
    QByteArray bytes;
    const int length = int(random() % 64);
    for (int i = 0; i < length; ++i) bytes.append(static_cast<char>(random() % 256));
    const QString text = Cp932::Decode(bytes);
    ASSERT_EQ(Cp932::Decode(Cp932::Encode(text)), text) << Hex(bytes).toStdString();
  }
}

TEST(CommonCodec, UnencodableCharactersAreCountedAndLocated) {
  struct Case {
    QString text;
    QByteArray bytes;
    int unencodable;
    qsizetype firstBad;
  } cases[] = {
      {QStringLiteral("abc"), QByteArray("abc"), 0, -1},
      {QString::fromUtf8("a😀b"), QByteArray("a?b"), 1, 1},  // one "?" per character
      {QString::fromUtf8("x\u00A5"), QByteArray("x?"), 1, 1},   // yen sign is not 0x5C
      {QString::fromUtf8("\u2603あ\u00E9"), Bytes({'?', 0x82, 0xA0, '?'}), 2, 0},
      {QString(QChar(0xD800)), QByteArray("?"), 1, 0},         // lone surrogate
      // A raw-byte code point below 0x40 never comes out of decoding; pasted
      // in, it must not become a line feed in the file.
      {QStringLiteral("a") + QChar(Cp932::kRawByteBase + 0x0A), QByteArray("a?"), 1, 1},
  };
  for (const Case& c : cases) {
    int bad = -5;
    EXPECT_EQ(Cp932::Encode(c.text, &bad), c.bytes) << c.text.toStdString();
    EXPECT_EQ(bad, c.unencodable) << c.text.toStdString();
    qsizetype at = -5;
    EXPECT_EQ(Cp932::CanEncode(c.text, &at), c.unencodable == 0);
    EXPECT_EQ(at, c.firstBad) << c.text.toStdString();
  }
}

TEST(CommonCodec, ByteOffsetsFollowTheEncoding) {
  const QString text = QString::fromUtf8("aあｱ😀\r\n①") + QChar(Cp932::kRawByteBase + 0x82);
  const std::vector<int> offsets = Cp932::ByteOffsets(text);
  //                        a  あ ｱ  😀(2 units, one "?")  \r \n ①  raw
  const std::vector<int> expected{0, 1, 3, 4, 5, 5, 6, 7, 9, 10};
  EXPECT_EQ(offsets, expected);
  EXPECT_EQ(offsets.back(), Cp932::Encode(text).size());
  EXPECT_EQ(Cp932::EncodedSize(text), Cp932::Encode(text).size());
  // A high surrogate at the very end counts as one "?" too.
  const QString cut = QStringLiteral("あ") + QChar(0xD83D);
  EXPECT_EQ(Cp932::EncodedSize(cut), 3);
  EXPECT_EQ(Cp932::ByteOffsets(cut).back(), 3);
}

TEST(CommonCodec, LineEnds) {
  struct Case {
    QString in;
    QString normalized;
    QString crlf;
  } cases[] = {
      {QStringLiteral("a\r\nb"), QStringLiteral("a\nb"), QStringLiteral("a\r\nb")},
      {QStringLiteral("a\rb"), QStringLiteral("a\nb"), QStringLiteral("a\r\nb")},
      {QStringLiteral("a\nb"), QStringLiteral("a\nb"), QStringLiteral("a\r\nb")},
      {QStringLiteral("\r\n\r\n"), QStringLiteral("\n\n"), QStringLiteral("\r\n\r\n")},
      {QStringLiteral("\n\r"), QStringLiteral("\n\n"), QStringLiteral("\r\n\r\n")},
      {QStringLiteral("a\r\r\nb\n"), QStringLiteral("a\n\nb\n"), QStringLiteral("a\r\n\r\nb\r\n")},
      {QString(), QString(), QString()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp932::NormalizeLineEnds(c.in), c.normalized);
    EXPECT_EQ(Cp932::DecodeLines(Cp932::Encode(c.in)), c.normalized);
    EXPECT_EQ(Cp932::ToCrLf(c.in), c.crlf);
    EXPECT_EQ(Cp932::ToCrLf(Cp932::NormalizeLineEnds(c.in)), c.crlf);
  }
}

// Every writer's bytes: CR LF throughout, the last line end as the writer
// asks, and a count of what code page 932 cannot hold.
TEST(CommonCodec, FileBytesEndLinesOneWay) {
  using Cp932::TLastLineEnd;
  struct Case {
    QString text;
    QByteArray asTyped;
    QByteArray always;
    int unencodable;
  } cases[] = {
      {QString(), "", "", 0},
      {QStringLiteral("c d e"), "c d e", "c d e\r\n", 0},
      {QStringLiteral("a\nb\n"), "a\r\nb\r\n", "a\r\nb\r\n", 0},
      {QStringLiteral("a\rb\r"), "a\r\nb\r\n", "a\r\nb\r\n", 0},
      {QStringLiteral("a\r\n\n"), "a\r\n\r\n", "a\r\n\r\n", 0},
      {QStringLiteral("\n"), "\r\n", "\r\n", 0},
      {QStringLiteral("あ\n\U0001F3B5"), "\x82\xA0\r\n?", "\x82\xA0\r\n?\r\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    int unencodable = -1;
    EXPECT_EQ(Cp932::FileBytes(c.text, TLastLineEnd::AsTyped, &unencodable), c.asTyped);
    EXPECT_EQ(unencodable, c.unencodable);
    EXPECT_EQ(Cp932::FileBytes(c.text, TLastLineEnd::Always), c.always);
  }
}

}  // namespace
