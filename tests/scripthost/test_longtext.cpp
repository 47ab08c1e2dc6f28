// Long texts cross between the document and scripts in pieces, with a poll
// between them; the pieces must give exactly what converting the whole
// text at once gives, whatever stands where a piece ends.

#include "common/Codec.h"
#include "scripthost/ScriptLongText.h"

#include <gtest/gtest.h>

#include <random>

namespace {

constexpr qsizetype kPiece = qsizetype(1) << 20;  // the conversions' piece size

TEST(ScriptLongText, PiecesConvertAsTheWholeText) {
  const QString a(kPiece - 1, u'a');
  // Texts with a surrogate pair, a CR LF or a lone CR across the first cut.
  const QString texts[] = {
      a + QStringLiteral("\U0001F600b"),
      a + QStringLiteral("\r\nb"),
      a + QStringLiteral("\rb") + a + QStringLiteral("\n"),
      a + QStringLiteral("\nb"),
      QString(3 * kPiece + 7, QChar(0x30C9)),  // ド, two bytes each
      QStringLiteral("short\r\ntext"),
      QString(),
  };
  for (const QString& text : texts) {
    SCOPED_TRACE(text.size());
    int polls = 0;
    const TVADPoll poll = [&] { ++polls; };
    EXPECT_EQ(ScriptLongText::ToBytes(text, false, poll), Cp932::ToBytes(text));
    EXPECT_EQ(ScriptLongText::ToBytes(text, true, poll), Cp932::ToBytes(Cp932::ToCrLf(text)));
    EXPECT_EQ(ScriptLongText::EncodedSize(text, poll), uint64_t(Cp932::EncodedSize(text)));
    EXPECT_EQ(polls > 0, text.size() > kPiece);
  }
}

TEST(ScriptLongText, PiecesDecodeAsTheWholeBytes) {
  const std::string a(size_t(kPiece) - 1, 'a');
  // Lead bytes, with and without a usable second byte, where a piece ends;
  // runs of nothing but lead bytes, of both parities, across the cuts.
  std::vector<std::string> byteTexts = {
      a + "\x83\x41" "b",
      a + "\x81\n" + a,
      a + "a\x83" + "\x83\x5c" + a,
      std::string(size_t(kPiece) * 2 + 5, '\x81') + "a",
      "b" + std::string(size_t(kPiece) * 2 + 5, '\xE0') + "\n",
      a.substr(3) + std::string(9, '\x81') + "\n" + a,
      a.substr(4) + std::string(9, '\x81') + "\n" + a,
      "\x83\x41",
  };
  // And random bytes of the kinds that matter to the decoder.
  const std::string kinds = "a\x81\x40\xE0\r\n\xA5\xFD\x5C";
  std::mt19937 random(7);
  std::string noise;
  for (qsizetype i = 0; i < 3 * kPiece; ++i) noise.push_back(kinds[random() % kinds.size()]);
  byteTexts.push_back(noise);
  for (const std::string& bytes : byteTexts) {
    SCOPED_TRACE(bytes.size());
    int polls = 0;
    const QString text = ScriptLongText::FromBytes(bytes, [&] { ++polls; });
    EXPECT_TRUE(text == Cp932::FromBytes(bytes));
    EXPECT_EQ(polls > 0, qsizetype(bytes.size()) > kPiece);
  }
}

}  // namespace
