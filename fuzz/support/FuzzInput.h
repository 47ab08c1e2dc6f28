#pragma once
// Shared by the fuzz targets: reading an input as a sequence of small
// decisions, and a check that stops the run with a readable reason.

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// Aborts (libFuzzer keeps the input) with the failed condition and where.
#define FUZZ_CHECK(condition)                                                              \
  do {                                                                                     \
    if (!(condition)) {                                                                    \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                        \
    }                                                                                      \
  } while (false)

// A folder for the files a target reads and writes, in memory when the
// machine has /dev/shm: the checked writer syncs every file, which on a disk
// would make each input cost milliseconds.
inline QTemporaryDir& ScratchFolder() {
  static QTemporaryDir folder(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                  ? QStringLiteral("/dev/shm/orlenta-fuzz-XXXXXX")
                                  : QDir::tempPath() + QStringLiteral("/orlenta-fuzz-XXXXXX"));
  return folder;
}

class TFuzzInput {
 public:
  TFuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool Empty() const { return at_ >= size_; }
  std::size_t Left() const { return size_ - at_; }

  // The next byte, 0 once the input is used up.
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  bool Bit() { return Byte() & 1; }
  // A number low … high (inclusive), from as few bytes as the range needs.
  std::int64_t Int(std::int64_t low, std::int64_t high) {
    const std::uint64_t range = std::uint64_t(high) - std::uint64_t(low);
    std::uint64_t value = 0;
    for (std::uint64_t seen = 0; seen < range && !Empty(); seen = (seen << 8) | 0xFF) value = (value << 8) | Byte();
    return std::int64_t(std::uint64_t(low) + (range == UINT64_MAX ? value : value % (range + 1)));
  }
  // Eight bytes as any 64-bit number.
  std::int64_t Any64() { return Int(INT64_MIN, INT64_MAX); }
  // A length byte (at most |max|) and that many bytes.
  QByteArray Bytes(std::size_t max) {
    const std::size_t want = std::size_t(Byte()) % (max + 1);
    return Take(want);
  }
  std::string String(std::size_t max) {
    const QByteArray bytes = Bytes(max);
    return std::string(bytes.constData(), std::size_t(bytes.size()));
  }
  // Everything not read yet.
  QByteArray Rest() { return Take(Left()); }

 private:
  QByteArray Take(std::size_t want) {
    const std::size_t take = want < Left() ? want : Left();
    QByteArray bytes(reinterpret_cast<const char*>(data_ + at_), qsizetype(take));
    at_ += take;
    return bytes;
  }

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};
