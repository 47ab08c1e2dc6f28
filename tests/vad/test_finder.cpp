// Pos and Replace find their pattern in time linear in the text and the
// pattern: the Two-Way search must find exactly what comparing at every
// character boundary finds, and a long, almost repeated pattern must not
// make it slow.

#include "HangGuard.h"
#include "RecordingHost.h"
#include "vad/VADConvert.h"
#include "vad/VADFinder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>

namespace {

// The search the finder replaces: compare at every character boundary.
size_t PlainFind(std::string_view text, std::string_view pattern, size_t from) {
  for (size_t i = from; i + pattern.size() <= text.size();) {
    if (text.compare(i, pattern.size(), pattern) == 0) return i;
    i += VADIsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
  }
  return TVADFinder::npos;
}

TEST(VadFinder, FindsWhatComparingAtEveryBoundaryFinds) {
  // Small alphabets give many near matches, periodic patterns and
  // occurrences that start on the second byte of a double-byte character
  // (0x81 is a lead byte, and "a" may follow it as its second byte).
  const std::string alphabets[] = {"ab", "a\x81", "ab\x81", "\x81\x82", "abc"};
  std::mt19937 random(12345);
  for (const std::string& alphabet : alphabets) {
    std::uniform_int_distribution<size_t> letter(0, alphabet.size() - 1);
    const auto word = [&](size_t length) {
      std::string s;
      for (size_t i = 0; i < length; ++i) s.push_back(alphabet[letter(random)]);
      return s;
    };
    for (int round = 0; round < 3000; ++round) {
      const std::string text = word(random() % 40);
      std::string pattern = word(1 + random() % 6);
      // Patterns that do occur, taken from the text itself, half the time.
      if (round % 2 == 0 && !text.empty()) {
        const size_t at = random() % text.size();
        pattern = text.substr(at, 1 + random() % (text.size() - at));
      }
      const TVADFinder finder(pattern);
      for (size_t from = 0; from <= text.size(); ++from)
        ASSERT_EQ(finder.Find(text, from), PlainFind(text, pattern, from))
            << "text '" << text << "' pattern '" << pattern << "' from " << from;
    }
  }
}

TEST(VadFinder, PosAndTheBoundaryRule) {
  const struct {
    const char* sub;
    const char* s;
    int64_t pos;
  } cases[] = {
      {"abab", "abaababab", 4},
      {"aab", "aaaaaab", 5},
      {"\x5c", "\x83\x5c\x5c", 3},         // not the second byte of ソ
      {"\x5c\x5c", "\x83\x5c\x5c\x5c", 3},
      {"\x81\x81", "\x81\x81\x81", 1},
      {"\x81\x81", "a\x81\x81\x81\x81", 2},
      {"\x81" "a", "\x81\x81" "a", 0},      // "\x81\x81" is one character
      {"b", "\x81", 0},
      {"\x81", "a\x81", 2},                  // a lead byte alone at the end
  };
  for (const auto& c : cases) EXPECT_EQ(VADPos(c.sub, c.s), c.pos) << c.sub << " in " << c.s;
}

TEST(VadFinder, ALongAlmostRepeatedPatternIsFoundInLinearTime) {
  // Four megabytes of "a" and a pattern of two megabytes of "a" and a "b":
  // comparing the pattern at every position compares 4 * 10^12 bytes.
  THangGuard guard(std::chrono::seconds(60), "Pos with a long pattern");
  TScriptRun run;
  EXPECT_EQ(run.Run("var s, p: String; i: Integer; begin s := 'a'; for i := 1 to 22 do s := s + s;"
                    " p := Copy(s, 1, 2097152) + 'b';"
                    " Print(IntToStr(Pos(p, s))); Print(IntToStr(Pos(p, s + 'b')));"
                    " Print(IntToStr(Pos(Copy(s, 1, 2097153), 'x' + s))) end."),
            "0|2097153|2");
}

// The string routines of the engine look at the stop request while they
// walk a long string.  Pause arms the test right before the routine; the
// routine's own message processing then asks for the stop, and the run ends
// inside the routine, before the next statement could print.
TEST(VadFinder, StringRoutinesStopWhileTheyWalkALongString) {
  const char* calls[] = {
      "i := Pos(s + 'b', s + s)",
      "i := Pos('b', s)",
      "s := UpperCase(s)",
      "s := LowerCase(s)",
      "s := Trim(t)",
      "s := TrimLeft(t)",
      "s := TrimRight(t)",
      "i := StrToInt(t + '1')",
      "i := StrToInt(z)",
      "r := StrToFloat(t + '1')",
      "r := StrToFloat(z)",
  };
  for (const char* call : calls) {
    SCOPED_TRACE(call);
    TScriptRun run;
    bool armed = false;
    int stopsAsked = 0;
    run.Host.OnPause = [&] {
      armed = true;
      run.Engine.Resume();
    };
    run.Host.OnMessages = [&] {
      if (!armed) return;
      ++stopsAsked;
      run.Engine.Stop();
    };
    // s: 4 MiB of "a", t: of blanks, z: of zeros.
    const std::string script =
        std::string("var s, t, z: String; i: Integer; r: Real; begin s := 'a'; t := ' '; z := '0';"
                    " for i := 1 to 22 do begin s := s + s; t := t + t; z := z + z end; Pause; ") +
        call + "; Print('never') end.";
    EXPECT_EQ(run.Run(script), "ERROR: " + std::string(VADMsg::kStopped));
    EXPECT_EQ(stopsAsked, 1);
  }
}

}  // namespace
