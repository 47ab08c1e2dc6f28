// Zelmo texts of any bytes, decoded as the preview decodes a file's
// beginning: the title is what a plain search gives — the first "*HEAD"
// followed by blanks and a double quote that has another double quote later
// on its line; from the character after "*HEAD" and one more, up to that
// line's last double quote, without CR LF — else the "no title" text.

#include "FuzzInput.h"
#include "common/Codec.h"
#include "zelmo/SongTitleText.h"

namespace {

QString Plain(const QString& text) {
  for (qsizetype at = text.indexOf(QStringLiteral("*HEAD")); at >= 0;
       at = text.indexOf(QStringLiteral("*HEAD"), at + 1)) {
    qsizetype i = at + 5;
    while (i < text.size() && text[i] == u' ') ++i;
    if (i >= text.size() || text[i] != u'"') continue;
    qsizetype lineEnd = text.indexOf(u'\n', i + 1);
    if (lineEnd < 0) lineEnd = text.size();
    const qsizetype close = text.lastIndexOf(u'"', lineEnd - 1);
    if (close <= i) continue;
    QString title = text.mid(at + 6, close - at - 6);
    title.remove(QStringLiteral("\r\n"));
    return title;
  }
  return SongTitleText::NoTitle();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  // As the preview reads a file: its beginning, with its lines as read.
  const QString text = Cp932::DecodeLines(bytes);
  FUZZ_CHECK(SongTitleText::Of(text) == Plain(text));
  // The raw text, line ends as the file has them.
  const QString raw = Cp932::Decode(bytes);
  FUZZ_CHECK(SongTitleText::Of(raw) == Plain(raw));
  return 0;
}
