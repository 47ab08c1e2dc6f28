// Formats of any text (code page 932 bytes, as scripts pass them) at any
// valid date and time:
//  - the text with a limit is the text without one when that fits in the
//    limit, else nothing;
//  - a format without specifier letters, separators or quotes is copied;
//  - the era of a date is consistent with the Gregorian year.
// Input: the date and time, the limit, then the format.

#include "FuzzInput.h"
#include "common/Codec.h"
#include "scripthost/ScriptDateTime.h"

#include <limits>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzInput in(data, size);
  QDate date(int(in.Int(-4000, 9999)), int(in.Int(1, 12)), int(in.Int(1, 31)));
  if (!date.isValid()) date = QDate(2019, 4, 30);
  const QTime time(int(in.Int(0, 23)), int(in.Int(0, 59)), int(in.Int(0, 59)), int(in.Int(0, 999)));
  const QDateTime when(date, time);
  const uint8_t limitChoice = in.Byte();
  const qsizetype limit = limitChoice == 255 ? std::numeric_limits<qsizetype>::max() : qsizetype(limitChoice) * 4;
  const QByteArray bytes = in.Rest();
  // Scripts hold up to the engine's string limit; the format is read whole.
  const QString format = Cp932::Decode(bytes.left(4096));

  const QString full = ScriptDateTime::Format(format, when);
  const std::optional<QString> limited = ScriptDateTime::Format(format, when, limit);
  if (Cp932::EncodedSize(full) <= limit) FUZZ_CHECK(limited && *limited == full);
  else FUZZ_CHECK(!limited);

  bool plain = true;
  for (QChar c : format)
    if (QStringLiteral("dmyhnsztcaApgeDMYHNSZTCAPGE/:\"'").contains(c)) plain = false;
  if (plain) FUZZ_CHECK(full == format);

  const ScriptDateTime::TEra era = ScriptDateTime::EraOf(date);
  if (era.Name.isEmpty()) FUZZ_CHECK(era.Year == date.year() && date.year() <= 1868);
  else FUZZ_CHECK(era.Year >= 1 && era.ShortName == era.Name.left(1) && date.year() >= 1868);
  return 0;
}
