#include "music/NoteConverter.h"

#include <algorithm>
#include <cstdlib>

#include "music/NotIntegerError.h"

namespace Music {

namespace {

// Code page 932 lead byte.  Kept here rather than borrowed from the shared
// codec so this library stays free of Qt.
bool IsLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Length in bytes of the character starting at |pos|: 2 for a lead byte
// with a byte after it, else 1 (a lead byte cut off at the end stands alone).
std::size_t CharLength(std::string_view text, std::size_t pos) {
  return IsLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() ? 2 : 1;
}

bool IsNotation(int notation) { return notation >= 0 && notation < NotationCount; }

bool IsPlayable(int note) { return note >= Minnote && note <= Maxnote; }

std::string_view NameOf(int notation, int note) {
  return NoteNames[static_cast<std::size_t>(notation)][static_cast<std::size_t>(note % PitchClassCount)];
}

std::string OctaveText(int octave, std::string_view name) {
  std::string text = "o";
  text += std::to_string(octave);
  text += name;
  return text;
}

// The pitch class whose own letter is the single byte |ch| in |notation|,
// testing pitch classes upward, or -1.
int PitchClassOfLetter(int notation, char ch) {
  const NoteNameRow& letters = NoteLetters[static_cast<std::size_t>(notation)];
  for (int pc = 0; pc < PitchClassCount; ++pc) {
    const std::string_view letter = letters[static_cast<std::size_t>(pc)];
    if (letter.size() == 1 && letter[0] == ch) return pc;
  }
  return -1;
}

}  // namespace

TNoteConverter& TNoteConverter::Shared() {
  static TNoteConverter converter;
  return converter;
}

bool TNoteConverter::SetNoteType(int notation) {
  if (!IsNotation(notation)) return false;
  NoteType_ = notation;
  // A copy, so a listener may add or remove listeners while being told.
  const std::vector<Listener> listeners = Listeners_;
  for (const Listener& listener : listeners) listener.Callback(notation);
  return true;
}

int TNoteConverter::AddNoteTypeListener(NoteTypeListener listener) {
  const int id = NextListenerId_++;
  Listeners_.push_back({id, std::move(listener)});
  return id;
}

void TNoteConverter::RemoveNoteTypeListener(int id) {
  std::erase_if(Listeners_, [id](const Listener& listener) { return listener.Id == id; });
}

TNoteResult<std::string> TNoteConverter::NoteToChar(int note) const {
  if (!IsPlayable(note)) return TNoteResult<std::string>::Failure(ERR_OUTOFNOTE);
  return TNoteResult<std::string>::Success(OctaveText(note / PitchClassCount, NameOf(NoteType_, note)));
}

TNoteResult<std::string> TNoteConverter::NoteToCharOctave(int oct, int note) const {
  // The octave is checked first: a bad octave is a range problem whatever
  // the note; only with a good octave is a negative note a bad argument.
  if (oct < 0 || oct > 8) return TNoteResult<std::string>::Failure(ERR_OUTOFNOTE);
  if (note < 0) return TNoteResult<std::string>::Failure(ERR_OUTOFPARAM);
  return TNoteResult<std::string>::Success(OctaveText(oct, NameOf(NoteType_, note)));
}

TNoteResult<std::string> TNoteConverter::NoteToCharRelative(int note) {
  const long long r = RelativeOctave_;
  if (r >= RelativeOctaveUnset) return TNoteResult<std::string>::Failure(ERR_NOINITOCTAVES);
  if (!IsPlayable(note)) return TNoteResult<std::string>::Failure(ERR_OUTOFNOTE);

  // 64-bit: any int the relative octave may hold keeps these exact.
  const long long low = 12 * (r + 1);
  const long long high = low + 11;
  const std::string_view name = NameOf(NoteType_, note);
  if (note >= low && note <= high) return TNoteResult<std::string>::Success(std::string(name));

  const long long octave = note / PitchClassCount;
  const long long marks = std::llabs(octave - r - 1);
  if (marks > MaxOctaveMarks) return TNoteResult<std::string>::Failure(ERR_OUTOFPARAM);

  std::string text(static_cast<std::size_t>(marks), note < low ? '>' : '<');
  text += name;
  // The marks moved the octave to the note's own range.
  RelativeOctave_ = static_cast<int>(octave - 1);
  return TNoteResult<std::string>::Success(std::move(text));
}

TNoteResult<int> TNoteConverter::CharToNote(std::string_view text, const std::function<void()>& poll) const {
  // One pass over whole characters: the trail byte of a double-byte
  // character is never read as a note letter, an "o" or a sign.
  constexpr std::size_t kPollBytes = std::size_t(1) << 20;
  std::size_t firstO = std::string_view::npos;
  std::size_t previous = std::string_view::npos;  // start of the character before
  std::size_t nextPoll = kPollBytes;
  for (std::size_t pos = 0; pos < text.size();) {
    if (pos >= nextPoll) {
      nextPoll = pos + kPollBytes;
      if (poll) poll();
    }
    const std::size_t length = CharLength(text, pos);
    if (length == 1) {
      const int pitchClass = PitchClassOfLetter(NoteType_, text[pos]);
      if (pitchClass >= 0) {
        int value = pitchClass;
        if (previous != std::string_view::npos && CharLength(text, previous) == 1) {
          if (text[previous] == '+') value += 1;
          if (text[previous] == '-') value -= 1;
        }
        if (firstO == std::string_view::npos) return TNoteResult<int>::Success(value + 48);
        // The letter itself follows the "o", so a character is always there.
        const std::size_t digitPos = firstO + 1;
        const std::size_t digitLength = CharLength(text, digitPos);
        const char digit = text[digitPos];
        if (digitLength != 1 || digit < '0' || digit > '9')
          throw TNotIntegerError(std::string(text.substr(digitPos, digitLength)));
        return TNoteResult<int>::Success(value + 12 * (digit - '0'));
      }
      if (text[pos] == 'o' && firstO == std::string_view::npos) firstO = pos;
    }
    previous = pos;
    pos += length;
  }
  return TNoteResult<int>::Failure(ERR_INVALIDSTRING);
}

TNoteResult<int> TNoteConverter::NoteFlatSharp(int note) {
  if (!IsPlayable(note)) return TNoteResult<int>::Failure(ERR_OUTOFNOTE);
  return TNoteResult<int>::Success(WhiteKeys[static_cast<std::size_t>(note % PitchClassCount)] ? 0 : -1);
}

TNoteResult<std::string> TNoteConverter::ExchangeNoteType(std::string_view text, int from, int to) {
  if (!IsNotation(from) || !IsNotation(to)) return TNoteResult<std::string>::Failure(ERR_OUTOFPARAM);
  if (from == to) return TNoteResult<std::string>::Success(std::string(text));

  const NoteNameRow& fromNames = NoteNames[static_cast<std::size_t>(from)];
  const NoteNameRow& toNames = NoteNames[static_cast<std::size_t>(to)];
  std::string result;
  result.reserve(text.size() + text.size() / 4);
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = CharLength(text, pos);
    int best = -1;
    std::size_t bestLength = 0;
    if (length == 1) {
      // Longest name wins, so "d+" is one note rather than "d" and a "+".
      const std::string_view rest = text.substr(pos);
      for (int pc = 0; pc < PitchClassCount; ++pc) {
        const std::string_view name = fromNames[static_cast<std::size_t>(pc)];
        if (name.size() > bestLength && rest.starts_with(name)) {
          best = pc;
          bestLength = name.size();
        }
      }
    }
    if (best >= 0) {
      result += toNames[static_cast<std::size_t>(best)];
      pos += bestLength;
    } else {
      result.append(text.substr(pos, length));
      pos += length;
    }
  }
  return TNoteResult<std::string>::Success(std::move(result));
}

}  // namespace Music
