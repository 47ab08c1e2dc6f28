#pragma once
// The document both search benchmarks use: 20 MiB of Zelmo text in code
// page 932 with CR LF, holding the word "piano" 100 000 times, spread
// evenly, and the word "coda" once, at its very end.

#include "../support/BenchFiles.h"

#include <QByteArray>

#include <iterator>
#include <random>

namespace bench {

inline constexpr qsizetype kDocumentSize = qsizetype(20) << 20;
inline constexpr int kOccurrences = 100000;

inline QByteArray MakeSearchDocument() {
  const char* pieces[] = {"cdefgab ", "o4 ", "[ceg] ", "(cde)3 ", "\x83h\x83\x8C\x83~ ", "@A ", "#B ",
                          "{macro} ", "t120 ", "\x89\xCC\x8E\x8C ", "; comment\r\n", "r4 ", "<c>", "\r\n"};
  std::mt19937 random(42);
  QByteArray bytes;
  bytes.reserve(kDocumentSize + 64);
  const qsizetype gap = kDocumentSize / kOccurrences - 6;
  for (int i = 0; i < kOccurrences; ++i) {
    const qsizetype until = bytes.size() + gap;
    while (bytes.size() < until) bytes += pieces[random() % std::size(pieces)];
    bytes += " piano";
  }
  bytes += " coda\r\n";
  return bytes;
}

// The search document written into |dir|: its path, or empty on failure.
inline QString WriteSearchDocument(const QTemporaryDir& dir) {
  return WriteDocument(dir, QStringLiteral("big.zmo"), MakeSearchDocument());
}

}  // namespace bench
