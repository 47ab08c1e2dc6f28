#pragma once
// For tests that check a result and then read what it carries: true when it
// worked; its message (and a read's bytes) go where the test reads them.

#include "common/FileIO.h"
#include "common/Result.h"

inline bool Worked(const TResult& result, QString* message) {
  *message = result.message;
  return result.ok;
}

inline bool Worked(const TFileBytes& read, QString* message, QByteArray* bytes) {
  *message = read.message;
  *bytes = read.value;
  return read.ok;
}
