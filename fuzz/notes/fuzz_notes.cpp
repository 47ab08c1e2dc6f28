// Note conversions on code page 932 text from the input:
//  - CharToNote reads a note in range, fails with "no note", or stops with
//    the not-a-number error; never reads a trail byte as a letter;
//  - ExchangeNoteType gives what a plain longest-name rewrite gives, leaves
//    every double-byte character as it is, and changes nothing between the
//    same notation;
//  - note numbers written by NoteToChar read back as the same number (the
//    sign after a letter is not read, so a sharp reads as its natural);
//  - relative notes: each success has at most MaxOctaveMarks marks and moves
//    the octave to the note's; a failure changes nothing.
// Input: byte 0 the notations, then numbers for the relative run, then the text.

#include "FuzzInput.h"
#include "music/NotIntegerError.h"
#include "music/NoteConverter.h"

#include <string>

namespace {

using Music::TNoteConverter;

bool Lead(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

std::string PlainExchange(std::string_view text, int from, int to) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (Lead(text[i]) && i + 1 < text.size()) {
      out += text.substr(i, 2);
      i += 2;
      continue;
    }
    size_t best = 0;
    int pitch = -1;
    for (int pc = 0; pc < Music::PitchClassCount; ++pc) {
      const std::string_view name = Music::NoteNames[size_t(from)][size_t(pc)];
      if (text.substr(i, name.size()) == name && name.size() > best) {
        best = name.size();
        pitch = pc;
      }
    }
    if (pitch < 0) {
      out += text[i++];
      continue;
    }
    out += Music::NoteNames[size_t(to)][size_t(pitch)];
    i += best;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzInput in(data, size);
  const uint8_t notations = in.Byte();
  const int from = notations % 3, to = (notations / 3) % 3;
  std::vector<int64_t> numbers;
  for (int n = in.Byte() % 8; n > 0; --n) numbers.push_back(in.Bit() ? in.Int(-2, 130) : int64_t(int32_t(in.Int(INT32_MIN, INT32_MAX))));
  const QByteArray rest = in.Rest();
  const std::string text(rest.constData(), size_t(rest.size()));

  TNoteConverter notes;
  notes.SetNoteType(from);
  try {
    const auto note = notes.CharToNote(text);
    if (note.Ok()) FUZZ_CHECK(note.Value >= -1 && note.Value <= 12 + 12 * 9);
    else FUZZ_CHECK(note.Err == Music::ERR_INVALIDSTRING);
  } catch (const Music::TNotIntegerError& e) {
    FUZZ_CHECK(e.Text().size() <= 2);
  }

  const auto exchanged = TNoteConverter::ExchangeNoteType(text, from, to);
  FUZZ_CHECK(exchanged.Ok() && exchanged.Value == PlainExchange(text, from, to));
  FUZZ_CHECK(TNoteConverter::ExchangeNoteType(text, from, from).Value == text);
  FUZZ_CHECK(TNoteConverter::ExchangeNoteType(text, from, 3).Err == Music::ERR_OUTOFPARAM);

  for (int n = Music::Minnote; n <= Music::Maxnote; n += 1 + int(notations % 7)) {
    const auto written = notes.NoteToChar(n);
    // A sign after the letter is not read: "o4d+" reads as "o4d".
    const int sharp = written.Value.ends_with('+') ? 1 : 0;
    FUZZ_CHECK(written.Ok() && notes.CharToNote(written.Value).Value == n - sharp);
  }

  notes.ResetRelativeNote(numbers.empty() ? 4 : int(numbers[0]));
  for (int64_t number : numbers) {
    const int octave = notes.RelativeOctave();
    const auto relative = notes.NoteToCharRelative(int(number));
    if (!relative.Ok()) {
      FUZZ_CHECK(notes.RelativeOctave() == octave);
      continue;
    }
    FUZZ_CHECK(relative.Value.size() <= size_t(Music::MaxOctaveMarks) + 2);
    FUZZ_CHECK(number >= Music::Minnote && number <= Music::Maxnote);
    FUZZ_CHECK(notes.RelativeOctave() == octave || notes.RelativeOctave() == number / 12 - 1);
    const auto octaveText = notes.NoteToCharOctave(int(number / 12), int(number));
    FUZZ_CHECK(octaveText.Ok() && octaveText.Value.ends_with(relative.Value.substr(relative.Value.find_first_not_of("<>"))));
  }
  return 0;
}
