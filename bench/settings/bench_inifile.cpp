// Settings-style files (Orlenta.env, colouring, basic-data and history
// files) with many sections: reading one (TIniFile::Load) and changing it
// under its lock (TIniFile::Update: read afresh, one value set, written
// back).  Files of 10 000 to 200 000 sections of three keys each, every
// tenth section repeated at the end so that it is merged into the first.
// The cost per section must not grow with the file: the last line is the
// time per section at 200 000 sections over that at 10 000 (about 1 is
// right; a lookup that walks the sections read so far gives about 20).
// The first column is the floor: reading the bytes and decoding them.

#include "common/Codec.h"
#include "common/FileIO.h"
#include "editor/IniFile.h"

#include "BenchFiles.h"
#include "BenchTiming.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

using bench::Clock;
using bench::Median;
using bench::Ms;

QByteArray ManySections(int count) {
  QByteArray bytes;
  for (int i = 0; i < count; ++i) {
    const QByteArray n = QByteArray::number(i);
    bytes += "[Section" + n + "]\r\nName=\x8e\x52\x93\x63 " + n + "\r\nColor=$00FF8000\r\nFlag=1\r\n\r\n";
  }
  for (int i = 0; i < count; i += 10) bytes += "[section" + QByteArray::number(i) + "]\r\nMore=1\r\n";
  return bytes;
}

struct Times {
  double decode, load, update;
};

Times Measure(const QTemporaryDir& dir, int sections) {
  const QString path = bench::WriteDocument(dir, QStringLiteral("many%1.ini").arg(sections), ManySections(sections));
  std::vector<double> decode, load, update;
  const int rounds = sections >= 100000 ? 3 : 7;
  for (int round = 0; round < rounds; ++round) {
    auto begin = Clock::now();
    const QString text = Cp932::Decode(ReadFileBytes(path).value);
    decode.push_back(Ms(begin));

    begin = Clock::now();
    TIniFile ini(path);
    ini.Load();
    load.push_back(Ms(begin));
    if (ini.Sections().size() != qsizetype(sections)) std::printf("  (%d sections read, not %d!)\n", int(ini.Sections().size()), sections);

    begin = Clock::now();
    TIniFile::Update(path, [&](TIniFile& f) { f.WriteInteger(u"SECTION0", u"Flag", round); });
    update.push_back(Ms(begin));
  }
  return {Median(decode), Median(load), Median(update)};
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  std::printf("sections   file MiB   read+decode   Load      Update (read, set, write)\n");
  double perSectionSmall = 0, perSectionLarge = 0;
  for (int sections : {10000, 40000, 80000, 200000}) {
    const Times t = Measure(dir, sections);
    const double mib = double(ManySections(sections).size()) / (1024 * 1024);
    std::printf("%8d   %7.1f   %8.1f ms   %6.1f ms   %6.1f ms\n", sections, mib, t.decode, t.load, t.update);
    const double perSection = (t.load + t.update) / sections;
    if (sections == 10000) perSectionSmall = perSection;
    perSectionLarge = perSection;
  }
  std::printf("time per section at 200 000 / at 10 000: %.2f\n", perSectionLarge / perSectionSmall);
  return 0;
}
