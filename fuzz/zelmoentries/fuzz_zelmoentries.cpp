// Option sets ("title(options)") and player entries ("path mode"):
//  - an entry read and composed again is the entry, wherever the format can
//    tell (a title, an entry ending in its closing bracket, a mode word);
//  - a title and options composed and read again are those, whatever
//    characters ("%1", brackets, blanks) they hold, as long as the title
//    has no "(" (the format's one limit);
//  - a path and mode composed and read again are those.
// Input: byte 0 the mode, then two texts (UTF-8), then the entry.

#include "FuzzInput.h"
#include "zelmo/ZelmoEntries.h"

using namespace ZelmoEntries;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzInput in(data, size);
  const TPlayerMode mode = TPlayerMode(in.Byte() % 4);
  const QString first = QString::fromUtf8(in.Bytes(60));
  const QString second = QString::fromUtf8(in.Bytes(60));
  const QString entry = QString::fromUtf8(in.Rest());

  // Option sets.
  const TOptionSet set = ParseOptionSet(entry);
  if (!entry.contains(u'(')) {
    FUZZ_CHECK(set.title.isEmpty() && set.options == entry);
  } else {
    FUZZ_CHECK(entry.startsWith(set.title) && !set.title.contains(u'('));
    FUZZ_CHECK(entry.mid(set.title.size() + 1, set.options.size()) == set.options);
    if (!set.title.isEmpty() && entry.endsWith(u')')) FUZZ_CHECK(ComposeOptionSet(set.title, set.options) == entry);
  }
  if (!first.contains(u'(')) {
    const TOptionSet back = ParseOptionSet(ComposeOptionSet(first, second));
    if (!first.isEmpty()) FUZZ_CHECK(back.title == first && back.options == second);
    else if (!second.contains(u'(')) FUZZ_CHECK(back.title.isEmpty() && back.options == second);
  }

  // Player entries.
  const TPlayerEntry player = ParsePlayer(entry);
  FUZZ_CHECK(entry.startsWith(player.path));
  FUZZ_CHECK(!player.Program().endsWith(u' ') && player.path.startsWith(player.Program()));
  if (player.mode != TPlayerMode::None) FUZZ_CHECK(ComposePlayer(player.path, player.mode) == entry);
  else FUZZ_CHECK(player.path == entry);
  const TPlayerEntry back = ParsePlayer(ComposePlayer(first, mode));
  FUZZ_CHECK(back.mode == mode);
  FUZZ_CHECK(mode == TPlayerMode::None ? back.path == first + u' ' : back.path == first);
  PlayerAvailable(entry);
  return 0;
}
