#include "ScopedUmask.h"

#include <sys/stat.h>

TScopedUmask::TScopedUmask(mode_t mask) : previous_(::umask(mask)) {}

TScopedUmask::~TScopedUmask() { ::umask(previous_); }
