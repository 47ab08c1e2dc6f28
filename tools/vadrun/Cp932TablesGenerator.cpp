// Writes the tables of vadrun's code page 932 converter (TCp932Converter)
// from the program's own codec, so that vadrun, which must start without
// Qt, reads and writes exactly the bytes the editor does.  Run by the build:
//   vadrun_cp932_tables OUTPUT.inc
// Every value is read through the codec's public calls, one byte, one pair
// or one code unit at a time.

#include "common/Codec.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr bool IsTrailByte(int byte) { return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC); }

// What code page 932 gives for a byte on its own.
char16_t Single(int byte) {
  const char b = static_cast<char>(byte);
  const QString text = Cp932::Decode(QByteArrayView(&b, 1));
  if (text.size() != 1) throw std::runtime_error("byte " + std::to_string(byte) + " does not decode to one unit");
  return text[0].unicode();
}

// The character of a lead and a trail byte, or 0 when the pair is none.
char16_t Pair(int lead, int trail) {
  const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  const QString text = Cp932::Decode(QByteArrayView(bytes, 2));
  if (text.size() == 2) return 0;
  if (text.size() != 1 || text[0].unicode() == 0 || !IsTrailByte(trail))
    throw std::runtime_error("pair " + std::to_string(lead) + "," + std::to_string(trail) + " is not one character");
  return text[0].unicode();
}

// The code a code unit is written with: a byte, lead << 8 | trail, or
// 0xFFFF when code page 932 cannot hold it.
char16_t Code(int unit) {
  const QChar c(static_cast<char16_t>(unit));
  int unencodable = 0;
  const QByteArray bytes = Cp932::Encode(QStringView(&c, 1), &unencodable);
  if (unencodable) return 0xFFFF;
  if (bytes.size() == 1) return static_cast<unsigned char>(bytes[0]);
  if (bytes.size() == 2) return static_cast<char16_t>(static_cast<unsigned char>(bytes[0]) << 8 | static_cast<unsigned char>(bytes[1]));
  throw std::runtime_error("unit " + std::to_string(unit) + " encodes to " + std::to_string(bytes.size()) + " bytes");
}

void WriteArray(std::ostream& out, const char* name, const std::vector<char16_t>& values) {
  out << "constexpr char16_t " << name << "[" << values.size() << "] = {";
  char buf[16];
  for (size_t i = 0; i < values.size(); ++i) {
    std::snprintf(buf, sizeof buf, "%s0x%04X,", i % 16 == 0 ? "\n  " : "", unsigned(values[i]));
    out << buf;
  }
  out << "\n};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: vadrun_cp932_tables OUTPUT.inc\n";
    return 2;
  }
  try {
    std::vector<char16_t> single(256), pair, encode(65536);
    for (int b = 0; b < 256; ++b) single[size_t(b)] = Single(b);
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      if (!Cp932::IsLeadByte(static_cast<unsigned char>(lead))) continue;
      for (int trail = 0; trail < 256; ++trail) pair.push_back(Pair(lead, trail));
    }
    for (int u = 0; u < 65536; ++u) encode[size_t(u)] = Code(u);

    const std::string path = argv[1], partial = path + ".part";
    {
      std::ofstream out(partial, std::ios::binary | std::ios::trunc);
      out << "// Written by the build (vadrun_cp932_tables) from the program's codec.\n\n";
      out << "// A byte on its own (a lead byte on its own stays raw).\n";
      WriteArray(out, "kSingle", single);
      out << "// Lead byte (its index among the lead bytes) * 256 + second byte: the\n"
             "// character, or 0 when the two bytes are none.\n";
      WriteArray(out, "kPair", pair);
      out << "// Code unit -> byte, lead << 8 | trail, or 0xFFFF when it has no code.\n";
      WriteArray(out, "kEncode", encode);
      out.flush();
      if (!out) throw std::runtime_error("cannot write " + partial);
    }
    if (std::rename(partial.c_str(), path.c_str()) != 0) throw std::runtime_error("cannot write " + path);
  } catch (const std::exception& e) {
    std::cerr << "vadrun_cp932_tables: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
