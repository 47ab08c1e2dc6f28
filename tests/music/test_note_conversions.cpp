// Conversions between note numbers and Zelmo note text, in each notation,
// with the failures scripts see for bad numbers and texts.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Cp932Text.h"
#include "music/MusicTables.h"
#include "music/NotIntegerError.h"
#include "music/NoteConverter.h"

using namespace Music;

namespace {

// Expected outcome of a string conversion: text, or a failure code.
struct TextOutcome {
  std::string text;
  int err = ERR_NONE;
};
TextOutcome Text(std::string text) { return {std::move(text), ERR_NONE}; }
TextOutcome Fails(int err) { return {"", err}; }

void ExpectOutcome(const TNoteResult<std::string>& got, const TextOutcome& want, const std::string& where) {
  EXPECT_EQ(got.Err, want.err) << where;
  if (want.err == ERR_NONE) {
    EXPECT_EQ(got.Value, want.text) << where;
  }
}

TNoteConverter& WithNotation(TNoteConverter& converter, int notation) {
  EXPECT_TRUE(converter.SetNoteType(notation));
  return converter;
}

}  // namespace

TEST(MusicNoteToChar, AbsoluteTextInEachNotationAndRange) {
  struct Case {
    int notation, note;
    TextOutcome want;
  };
  const std::vector<Case> cases = {
      {0, 60, Text("o5d")},   {1, 60, Text("o5c")},   {2, 60, Text("o5c")},
      {0, 12, Text("o1d")},   {0, 59, Text("o4c")},   {1, 59, Text("o4b")},  {2, 59, Text("o4h")},
      {0, 94, Text("o7l+")},  {1, 94, Text("o7a+")},  {2, 94, Text("o7b")},
      {1, 61, Text("o5c+")},
      {0, 11, Fails(ERR_OUTOFNOTE)}, {0, 95, Fails(ERR_OUTOFNOTE)}, {1, -1, Fails(ERR_OUTOFNOTE)},
      {2, INT_MIN, Fails(ERR_OUTOFNOTE)}, {2, INT_MAX, Fails(ERR_OUTOFNOTE)},
  };
  for (const Case& c : cases) {
    TNoteConverter converter;
    ExpectOutcome(WithNotation(converter, c.notation).NoteToChar(c.note), c.want,
                  "notation " + std::to_string(c.notation) + " note " + std::to_string(c.note));
  }
}

TEST(MusicNoteToCharOctave, OctaveRangeAndNegativeNotes) {
  struct Case {
    int notation, oct, note;
    TextOutcome want;
  };
  const std::vector<Case> cases = {
      {0, 4, 61, Text("o4d+")}, {1, 4, 61, Text("o4c+")}, {2, 4, 70, Text("o4b")},
      // Only the pitch class of the note counts, however high the note.
      {0, 0, 0, Text("o0d")}, {0, 8, 127, Text("o8s")}, {1, 3, INT_MAX, Text("o3g")},
      {0, 4, -1, Fails(ERR_OUTOFPARAM)}, {0, 0, INT_MIN, Fails(ERR_OUTOFPARAM)},
      // A bad octave wins over a bad note.
      {0, 9, 60, Fails(ERR_OUTOFNOTE)}, {0, -1, -1, Fails(ERR_OUTOFNOTE)},
      {0, INT_MAX, 60, Fails(ERR_OUTOFNOTE)}, {0, INT_MIN, 60, Fails(ERR_OUTOFNOTE)},
  };
  for (const Case& c : cases) {
    TNoteConverter converter;
    ExpectOutcome(WithNotation(converter, c.notation).NoteToCharOctave(c.oct, c.note), c.want,
                  "oct " + std::to_string(c.oct) + " note " + std::to_string(c.note));
  }
}

TEST(MusicNoteToCharRelative, MarksFollowTheMelody) {
  struct Step {
    int note;
    TextOutcome want;
    int octaveAfter;
  };
  struct Melody {
    int notation, startOctave;
    std::vector<Step> steps;
  };
  const std::vector<Melody> melodies = {
      {0, 4, {{60, Text("d"), 4}, {36, Text(">>d"), 2}, {36, Text("d"), 2}, {72, Text("<<<d"), 5}}},
      {1, 4, {{71, Text("b"), 4}, {72, Text("<c"), 5}, {59, Text(">>b"), 3}}},
      // Failures leave the octave where it was.
      {0, 4, {{100, Fails(ERR_OUTOFNOTE), 4}, {11, Fails(ERR_OUTOFNOTE), 4}, {61, Text("d+"), 4}}},
      // Unusual starting octaves are accepted and only cost more marks.
      {2, 9, {{12, Text(">>>>>>>>>c"), 0}}},
      {2, -1, {{94, Text("<<<<<<<b"), 6}}},
      {2, -50, {{12, Text(std::string(50, '<') + "c"), 0}}},
  };
  for (const Melody& melody : melodies) {
    TNoteConverter converter;
    WithNotation(converter, melody.notation).ResetRelativeNote(melody.startOctave);
    for (const Step& step : melody.steps) {
      const std::string where = "from " + std::to_string(melody.startOctave) + " to " + std::to_string(step.note);
      ExpectOutcome(converter.NoteToCharRelative(step.note), step.want, where);
      EXPECT_EQ(converter.RelativeOctave(), step.octaveAfter) << where;
    }
  }
}

TEST(MusicNoteToCharRelative, RefusesWhileUnsetOrAbsurdlyFar) {
  TNoteConverter converter;
  // A fresh converter, like every script run, starts unset.
  EXPECT_EQ(converter.RelativeOctave(), RelativeOctaveUnset);
  struct Case {
    int octave, note, err;
  };
  const std::vector<Case> cases = {
      {RelativeOctaveUnset, 60, ERR_NOINITOCTAVES},
      {11, 60, ERR_NOINITOCTAVES},
      {INT_MAX, 200, ERR_NOINITOCTAVES},  // unset is reported before the bad note
      // A far-off octave would need billions of marks.
      {INT_MIN, 60, ERR_OUTOFPARAM},
      {-2000000000, 94, ERR_OUTOFPARAM},
  };
  for (const Case& c : cases) {
    converter.ResetRelativeNote(c.octave);
    const TNoteResult<std::string> result = converter.NoteToCharRelative(c.note);
    EXPECT_EQ(result.Err, c.err) << c.octave;
    EXPECT_EQ(converter.RelativeOctave(), c.octave) << "state kept after failing";
  }
  // The mark limit is the only bound: right at it the text is still built.
  converter.ResetRelativeNote(static_cast<int>(-MaxOctaveMarks));
  const TNoteResult<std::string> atLimit = converter.NoteToCharRelative(12);
  ASSERT_TRUE(atLimit.Ok());
  EXPECT_EQ(atLimit.Value, std::string(MaxOctaveMarks, '<') + "d");
}

TEST(MusicCharToNote, ReadsLetterSignAndOctave) {
  struct Case {
    int notation;
    std::string text;
    int want;  // note number, or -failure code
  };
  const std::vector<Case> cases = {
      {0, "o4d", 48}, {0, "d", 48}, {0, "+d", 49}, {0, "o4d+", 48}, {0, "c", 59},
      {0, "-d", 47}, {0, "o0d", 0}, {0, "o9c", 119}, {0, "o5l+", 69},
      // The first "o" before the letter gives the octave; later ones are ignored.
      {0, "xo2 o7s", 31}, {0, "s o7", 55},
      // The leftmost letter wins, and at one position the lowest pitch class.
      {1, "o4d", 50}, {1, "o3-e", 39}, {1, "b", 59}, {1, "xyzb", 59}, {1, "h", -ERR_INVALIDSTRING},
      {2, "h", 59}, {2, "b", 58}, {2, "o9h", 119},
      // Letters are case-sensitive.
      {1, "C", -ERR_INVALIDSTRING}, {0, "", -ERR_INVALIDSTRING}, {0, "xyz", -ERR_INVALIDSTRING},
      {1, "o4", -ERR_INVALIDSTRING},
  };
  for (const Case& c : cases) {
    TNoteConverter converter;
    const TNoteResult<int> result = WithNotation(converter, c.notation).CharToNote(c.text);
    if (c.want < 0) {
      EXPECT_EQ(result.Err, -c.want) << c.notation << " '" << c.text << "'";
    } else {
      EXPECT_EQ(result.Err, ERR_NONE) << c.notation << " '" << c.text << "'";
      EXPECT_EQ(result.Value, c.want) << c.notation << " '" << c.text << "'";
    }
  }
}

TEST(MusicCharToNote, NeverReadsInsideDoubleByteCharacters) {
  // ド is 83 68 ("h" as its second byte), バ is 83 6F ("o" as its second byte),
  // ソ is 83 5C.  None of these bytes may count as a letter, "o" or sign.
  struct Case {
    int notation;
    std::string text;
    int want;
  };
  const std::vector<Case> cases = {
      {2, Sjis("ド"), -ERR_INVALIDSTRING},
      {2, Sjis("ドc"), 48},
      {0, Sjis("バd"), 48},  // not an octave mark: no conversion error
      {2, Sjis("o3ドc"), 36},
      {2, Sjis("ソ") + "-c", 47},
      // A lone lead byte at the end is a character of its own.
      {1, std::string("c\x83", 2), 48},
      {1, std::string("\x83", 1), -ERR_INVALIDSTRING},
  };
  for (const Case& c : cases) {
    TNoteConverter converter;
    const TNoteResult<int> result = WithNotation(converter, c.notation).CharToNote(c.text);
    if (c.want < 0) {
      EXPECT_EQ(result.Err, -c.want) << c.text;
    } else {
      EXPECT_EQ(result.Err, ERR_NONE) << c.text;
      EXPECT_EQ(result.Value, c.want) << c.text;
    }
  }
}

TEST(MusicCharToNote, NonDigitAfterOctaveMarkIsAConversionError) {
  struct Case {
    std::string text;
    std::string culprit;
  };
  const std::vector<Case> cases = {
      {"od", "d"}, {"ox5d", "x"}, {"o d", " "}, {"o+d", "+"}, {Sjis("oドd"), Sjis("ド")},
  };
  TNoteConverter converter;
  for (const Case& c : cases) {
    try {
      converter.CharToNote(c.text);
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const TNotIntegerError& error) {
      EXPECT_EQ(error.Text(), c.culprit);
      EXPECT_EQ(std::string(error.what()), "'" + c.culprit + "'" + Sjis(" は整数ではありません"));
    }
  }
}

TEST(MusicNoteFlatSharp, BlackKeysAreTrue) {
  for (int note = Minnote; note <= Maxnote; ++note) {
    const TNoteResult<int> result = TNoteConverter::NoteFlatSharp(note);
    ASSERT_TRUE(result.Ok()) << note;
    const int pc = note % 12;
    const bool black = pc == 1 || pc == 3 || pc == 6 || pc == 8 || pc == 10;
    EXPECT_EQ(result.Value, black ? -1 : 0) << note;
  }
  for (int note : {Minnote - 1, Maxnote + 1, -12, INT_MIN, INT_MAX})
    EXPECT_EQ(TNoteConverter::NoteFlatSharp(note).Err, ERR_OUTOFNOTE) << note;
}

TEST(MusicExchangeNoteType, RewritesNamesBetweenNotations) {
  struct Case {
    std::string text;
    int from, to;
    TextOutcome want;
  };
  const std::vector<Case> cases = {
      {"drm", 0, 1, Text("cde")},
      {"c", 0, 1, Text("b")},
      {"a+b", 1, 2, Text("bh")},
      {"bh", 2, 1, Text("a+b")},
      {"d+d", 0, 2, Text("c+c")},     // longest name first
      {"l+c", 0, 2, Text("bh")},
      // A replacement is never read again: "d" → "c" must not then become "b".
      {"dc", 0, 1, Text("cb")},
      // Every occurrence counts, inside words too; case is kept apart.
      {"*HEAD\"do\" D", 0, 1, Text("*HEAD\"co\" D")},
      {"", 0, 2, Text("")},
      {"xyz 123", 1, 0, Text("xyz 123")},
      {"s+ l", 1, 1, Text("s+ l")},  // same notation: untouched
      {Sjis("ド h"), 2, 1, Text(Sjis("ド b"))},
      {Sjis("バ") + "d", 1, 0, Text(Sjis("バ") + "r")},
      {std::string("c\x83", 2), 1, 0, Text(std::string("d\x83", 2))},
      {"c", 3, 1, Fails(ERR_OUTOFPARAM)},
      {"c", 1, -1, Fails(ERR_OUTOFPARAM)},
      {"c", 255, 255, Fails(ERR_OUTOFPARAM)},
  };
  for (const Case& c : cases) {
    ExpectOutcome(TNoteConverter::ExchangeNoteType(c.text, c.from, c.to), c.want,
                  "'" + c.text + "' " + std::to_string(c.from) + "->" + std::to_string(c.to));
  }
}

TEST(MusicExchangeNoteType, EveryNameMapsToItsPitchClassInEveryPair) {
  for (int from = 0; from < NotationCount; ++from) {
    for (int to = 0; to < NotationCount; ++to) {
      std::string text, expected;
      for (int pc = 0; pc < PitchClassCount; ++pc) {
        text += std::string(NoteNames[from][pc]) + " ";
        expected += std::string(NoteNames[to][pc]) + " ";
      }
      const TNoteResult<std::string> result = TNoteConverter::ExchangeNoteType(text, from, to);
      ASSERT_TRUE(result.Ok());
      EXPECT_EQ(result.Value, expected) << from << "->" << to;
    }
  }
}

TEST(MusicNoteType, ConversionsUseTheNotationAtCallTime) {
  TNoteConverter converter;
  EXPECT_EQ(converter.NoteType(), 0);
  EXPECT_EQ(converter.NoteToChar(71).Value, "o5c");
  EXPECT_EQ(converter.CharToNote("c").Value, 59);
  converter.SetNoteType(2);
  EXPECT_EQ(converter.NoteToChar(71).Value, "o5h");
  EXPECT_EQ(converter.CharToNote("c").Value, 48);
  converter.ResetRelativeNote(4);
  EXPECT_EQ(converter.NoteToCharRelative(70).Value, "b");
}

TEST(MusicNoteType, OnlyValidNotationsChangeAndNotify) {
  TNoteConverter converter;
  std::vector<int> heard;
  const int id = converter.AddNoteTypeListener([&heard](int n) { heard.push_back(n); });

  EXPECT_TRUE(converter.SetNoteType(2));
  for (int bad : {3, -1, 255, INT_MIN}) {
    EXPECT_FALSE(converter.SetNoteType(bad)) << bad;
    EXPECT_EQ(converter.NoteType(), 2) << bad;
  }
  EXPECT_TRUE(converter.SetNoteType(1));
  EXPECT_TRUE(converter.SetNoteType(1));  // repeated: the menu is told again
  EXPECT_EQ(heard, (std::vector<int>{2, 1, 1}));
  EXPECT_EQ(NotationMenuNames[converter.NoteType()], "x1");

  converter.RemoveNoteTypeListener(id);
  converter.SetNoteType(0);
  EXPECT_EQ(heard.size(), 3u);
}

TEST(MusicNoteType, ListenerMayUnsubscribeWhileBeingTold) {
  TNoteConverter converter;
  int first = 0, second = 0;
  int firstId = 0;
  firstId = converter.AddNoteTypeListener([&](int) {
    ++first;
    converter.RemoveNoteTypeListener(firstId);
  });
  converter.AddNoteTypeListener([&](int) { ++second; });
  converter.SetNoteType(1);
  converter.SetNoteType(2);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
}

TEST(MusicNoteFailure, IdentifiersAndMessages) {
  struct Case {
    int code;
    const char* identifier;
    const char* message;
  };
  const std::vector<Case> cases = {
      {ERR_OUTOFPARAM, "ERR_OUTOFPARAM", "有効範囲を超えた数値です。"},
      {ERR_OUTOFNOTE, "ERR_OUTOFNOTE", "Zelmoが演奏できる音域の限界を超えています。"},
      {ERR_INVALIDSTRING, "ERR_INVALIDSTRING", "文字列が正しくありません。"},
      {ERR_NOINITOCTAVES, "ERR_NOINITOCTAVES", "相対オクターブ数値が初期化されていません。"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FailureIdentifier(c.code), c.identifier) << c.code;
    EXPECT_EQ(FailureMessage(c.code), Sjis(c.message)) << c.code;
  }
  for (int other : {0, 5, 20, 21, -1}) {
    EXPECT_TRUE(FailureIdentifier(other).empty()) << other;
    EXPECT_TRUE(FailureMessage(other).empty()) << other;
  }
}

TEST(MusicNoteConverter, SharedConverterIsOneInstance) {
  TNoteConverter& shared = TNoteConverter::Shared();
  const int before = shared.NoteType();
  shared.SetNoteType(before == 2 ? 1 : 2);
  EXPECT_EQ(TNoteConverter::Shared().NoteType(), shared.NoteType());
  EXPECT_EQ(&TNoteConverter::Shared(), &shared);
  shared.SetNoteType(before);
}
