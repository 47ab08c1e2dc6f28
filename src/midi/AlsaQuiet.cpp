#include "midi/AlsaQuiet.h"

#include <alsa/asoundlib.h>
#include <unistd.h>

#include <mutex>

namespace {

void DiscardAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void SilenceAlsaLibraryMessages() {
  static std::once_flag once;
  std::call_once(once, [] { snd_lib_error_set_handler(DiscardAlsaMessage); });
}

bool AlsaSequencerPresent() { return ::access("/dev/snd/seq", F_OK) == 0; }
