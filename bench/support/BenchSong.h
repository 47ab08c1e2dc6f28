#pragma once
// The song the editor benchmarks open: 20 MiB of realistic Zelmo text in
// code page 932 with CR LF (notes, octaves, brackets, commands, Japanese
// lyrics), the same bytes on every run.

#include "BenchFiles.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <iterator>
#include <random>

namespace bench {

inline constexpr qsizetype kSongSize = qsizetype(20) << 20;

inline QByteArray MakeSong(qsizetype size = kSongSize) {
  const char* pieces[] = {"cdefgab ", "o4 ", "[ceg] ", "(cde)3 ", "*HEAD\"", "\x83h\x83\x8C\x83~",
                          "@A ", "#B ", "{macro} ", "t120 ", "\x89\xCC\x8E\x8C ", "; comment\r\n",
                          "r4 ", "<c>", "!lyric!", "\r\n"};
  std::mt19937 random(42);
  QByteArray bytes;
  bytes.reserve(size + 64);
  while (bytes.size() < size) bytes += pieces[random() % std::size(pieces)];
  return bytes;
}

// The song written into |dir| as |name|: its path, or empty on failure.
inline QString WriteSong(const QTemporaryDir& dir, const QString& name = QStringLiteral("song.zmo")) {
  return WriteDocument(dir, name, MakeSong());
}

}  // namespace bench
