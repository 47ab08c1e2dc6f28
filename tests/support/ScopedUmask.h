#pragma once
// Sets the process's file creation mask for the life of the object and puts
// the one before back at its end, also when an assertion ends the test early.

#include <sys/types.h>

class TScopedUmask {
 public:
  explicit TScopedUmask(mode_t mask);
  ~TScopedUmask();
  TScopedUmask(const TScopedUmask&) = delete;
  TScopedUmask& operator=(const TScopedUmask&) = delete;

 private:
  mode_t previous_;
};
