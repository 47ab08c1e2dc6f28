// Replace, Random and the 64-bit helpers on code page 932 bytes.

#include "common/Codec.h"
#include "scripthost/ScriptStrings.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

std::string Cp(const char* utf8) { return Cp932::ToBytes(QString::fromUtf8(utf8)); }

TEST(ScriptStrings, ReplaceFindsWholeCharactersOnly) {
  struct Case {
    const char* text;
    const char* find;
    const char* replacement;
    bool all;
    const char* expected;
  };
  const Case cases[] = {
      {"aXbXc", "X", "-", false, "a-bXc"},
      {"aXbXc", "X", "-", true, "a-b-c"},
      {"aXbXc", "", "-", true, "aXbXc"},
      {"aXbXc", "x", "-", true, "aXbXc"},            // case-sensitive
      {"XXX", "XX", "Y", true, "YX"},                 // goes on after each match
      {"ab", "b", "bb", true, "abb"},                 // inserted text is not searched again
      {"aXb", "X", "", true, "ab"},                   // deleting is allowed
      {"", "X", "Y", true, ""},
      {"ソ\\", "\\", "/", true, "ソ/"},              // ソ's second byte is a backslash
      {"アA", "A", "-", true, "ア-"},                 // ア's second byte is "A"
      {"表示", "示", "現", true, "表現"},
      {"ドレミドレミ", "レ", "ラ", false, "ドラミドレミ"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScriptStrings::Replace(Cp(c.text), Cp(c.find), Cp(c.replacement), c.all), Cp(c.expected))
        << c.text << " / " << c.find;
}

TEST(ScriptStrings, ReplaceKeepsALoneLeadByteAtTheEnd) {
  const std::string text = std::string("a\x83", 2);
  EXPECT_EQ(ScriptStrings::Replace(text, "\x83", "Z", true), "aZ");
}

TEST(ScriptStrings, RandomDrawsFromTheTimeOfDay) {
  // 13:04:05.006 → 47045006 → × 134775813 + 1 mod 2^32.
  const uint32_t seed = ScriptStrings::RandomSeed(13, 4, 5, 6);
  EXPECT_EQ(seed, uint32_t(47045006ull * 134775813ull + 1ull));
  EXPECT_EQ(ScriptStrings::RandomSeed(0, 0, 0, 0), 1u);
  EXPECT_EQ(ScriptStrings::Random(1000, seed), int64_t((1000ull * seed) >> 32));
  for (uint32_t s : {0u, 1u, 0x7FFFFFFFu, 0xFFFFFFFFu, seed}) {
    EXPECT_EQ(ScriptStrings::Random(1, s), 0);
    EXPECT_EQ(ScriptStrings::Random(0, s), 0);
    EXPECT_LT(ScriptStrings::Random(6, s), 6);
    EXPECT_GE(ScriptStrings::Random(6, s), 0);
  }
  EXPECT_EQ(ScriptStrings::Random(6, 0xFFFFFFFFu), 5);
}

TEST(ScriptStrings, RandomReadsMaxAsAnUnsigned32BitNumber) {
  const uint32_t seed = 0xC0000000u;  // three quarters of the way up
  const struct {
    int64_t max;
    int64_t expected;
  } cases[] = {
      {4, 3},
      {(int64_t(1) << 32) + 1, 0},          // Max 1
      {(int64_t(1) << 32) + 8, 6},          // Max 8
      {int64_t(1) << 32, 0},                // Max 0
      {-1, 0xBFFFFFFFll},                   // Max 4294967295
      {-4, 0xBFFFFFFDll},                   // Max 4294967292
      {std::numeric_limits<int64_t>::max(), 0xBFFFFFFFll},
  };
  for (const auto& c : cases) EXPECT_EQ(ScriptStrings::Random(c.max, seed), c.expected) << c.max;
}

TEST(ScriptStrings, ArgumentsTakeTheirLow32BitsAndCountersWrap) {
  const struct {
    int64_t value;
    int32_t expected;
  } cases[] = {
      {60, 60},
      {-60, -60},
      {(int64_t(1) << 32) + 60, 60},
      {-(int64_t(1) << 32) + 60, 60},
      {int64_t(1) << 32, 0},
      {0xFFFFFFFFll, -1},
      {0x80000000ll, std::numeric_limits<int32_t>::min()},
      {-(int64_t(1) << 40), 0},
      {std::numeric_limits<int64_t>::max(), -1},
      {std::numeric_limits<int64_t>::min(), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ScriptStrings::Arg32(c.value), c.expected) << c.value;
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  EXPECT_EQ(ScriptStrings::WrappingAdd(kMax, 1), kMin);
  EXPECT_EQ(ScriptStrings::WrappingAdd(kMin, -1), kMax);
  EXPECT_EQ(ScriptStrings::WrappingAdd(5, -7), -2);
}

}  // namespace
