// Window titles of any text (as X11 hands them over, UTF-8 or not): each
// part is a piece of the title's first 251 characters in its place — the
// name right after the first character, the folder from the first "["
// (or the start, without one) through the next "]", the last part at most five characters from the
// end — and any other part number gives nothing.
// Input: byte 0 the part number tried beyond 0 … 2, then the title (UTF-8).

#include "FuzzInput.h"
#include "zelmo/PlayerTitle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzInput in(data, size);
  const int other = int(int8_t(in.Byte()));
  const QString title = QString::fromUtf8(in.Rest());
  const QString used = title.left(251);

  const QString name = PlayerTitle::Part(title, 0);
  const QString folder = PlayerTitle::Part(title, 1);
  const QString last = PlayerTitle::Part(title, 2);
  FUZZ_CHECK(name.isEmpty() || used.mid(1, name.size()) == name);
  FUZZ_CHECK(name.size() <= 249 && !name.contains(u'['));
  if (!folder.isEmpty()) {
    FUZZ_CHECK(folder.endsWith(u']') && folder.count(u']') == 1);
    const qsizetype bracket = used.indexOf(u'[');
    FUZZ_CHECK(used.mid(bracket < 0 ? 0 : bracket, folder.size()) == folder);
    FUZZ_CHECK(bracket < 0 || folder.startsWith(u'['));
  }
  FUZZ_CHECK(last.size() <= 5 && (used.endsWith(last) || last == QString(QChar(0x00D7))));
  for (int part = 0; part < 3; ++part) FUZZ_CHECK(PlayerTitle::Part(title, part) == PlayerTitle::Part(used, part));
  if (other < 0 || other > 2) FUZZ_CHECK(PlayerTitle::Part(title, other).isEmpty());
  if (title.isEmpty()) FUZZ_CHECK(name.isEmpty() && folder.isEmpty() && last.isEmpty());
  return 0;
}
