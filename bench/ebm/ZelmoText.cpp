#include "ZelmoText.h"

#include <random>
#include <string>
#include <vector>

namespace {

class Writer {
 public:
  explicit Writer(unsigned seed) : rng_(seed) {}

  std::size_t Pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }

  // Hiragana and katakana in code page 932.  Katakana second bytes run
  // through 0x40 ('@'), 0x5B ('[') and 0x7B ('{'), so the text has the
  // trail-byte look-alikes the colouring must not take for syntax.
  void Japanese(std::string& out, std::size_t chars) {
    for (std::size_t i = 0; i < chars; ++i) {
      if (Pick(3) == 0) {
        unsigned trail = 0x40 + static_cast<unsigned>(Pick(0x57));
        if (trail == 0x7F) trail = 0x80;
        out.push_back('\x83');
        out.push_back(static_cast<char>(trail));
      } else {
        out.push_back('\x82');
        out.push_back(static_cast<char>(0x9F + Pick(0x53)));
      }
    }
  }

  void Notes(std::string& out, std::size_t count) {
    static const char* notes[] = {"c", "d", "e", "f", "g", "a", "b", "c+", "d-", "r", "f+", "b-"};
    static const char* lengths[] = {"", "4", "8", "16", "2", "4.", "8", "", "", "1"};
    for (std::size_t i = 0; i < count; ++i) {
      switch (Pick(14)) {
        case 0: out.append("o").append(std::to_string(2 + Pick(5))); break;
        case 1: out += Pick(2) ? ">" : "<"; break;
        case 2: out.append("[").append(notes[Pick(7)]).append(notes[Pick(7)]).append(notes[Pick(7)]).append("]"); break;
        case 3: out.append("(").append(notes[Pick(7)]).append(notes[Pick(7)]).append(notes[Pick(7)]).append(")3"); break;
        case 4: out.append("'").append(Pick(2) ? "C" : "Am7").append("'"); break;
        case 5: out.append("v").append(std::to_string(Pick(128))); break;
        default: out += notes[Pick(12)]; out += lengths[Pick(10)]; break;
      }
      if (Pick(4) == 0) out += ' ';
    }
  }

  void Line(std::string& out) {
    static const char members[] = "ABCDEFGHIJKLMNOZ";
    switch (Pick(20)) {
      case 0: out += "*HEAD\""; Japanese(out, 4 + Pick(8)); out += "\""; break;
      case 1: out += "*TEXT\""; Japanese(out, 6 + Pick(20)); out += "\""; break;
      case 2: out.append("*MARK\"").append(std::to_string(Pick(100))).append("\""); break;
      case 3: out += "*FONT\"\x82\x6C\x82\x72\""; break;  // "ＭＳ"
      case 4: out.append("*DRUM\"36\" *ROOM\"").append(std::to_string(Pick(64))).append("\""); break;
      case 5: out += ";"; Japanese(out, 5 + Pick(15)); out += " (memo)"; break;
      case 6: out += "{"; Notes(out, 8); out.append("}").append(std::to_string(Pick(9))); break;
      case 7: out.append("${").append(std::to_string(Pick(9))).append("}"); Notes(out, 6); break;
      case 8: out += "#"; out += members[Pick(16)]; out += " t120 "; Notes(out, 10); break;
      case 9: out.append("*WAVE\"").append(std::to_string(Pick(4))).append("\" *FING\"1\" *STOP\"\""); break;
      default:
        out += "@"; out += members[Pick(16)]; out += ' ';
        Notes(out, 12 + Pick(24));
        if (Pick(5) == 0) { out += " ;"; Japanese(out, 6); }
        break;
    }
    out += "\r\n";
  }

 private:
  std::mt19937 rng_;
};

}  // namespace

std::string MakeZelmoText(std::size_t bytes, unsigned seed) {
  Writer writer(seed);
  std::string text;
  text.reserve(bytes + 256);
  while (text.size() < bytes) writer.Line(text);
  text.resize(bytes);
  return text;
}
