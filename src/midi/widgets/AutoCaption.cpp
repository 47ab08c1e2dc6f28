#include "midi/widgets/AutoCaption.h"

namespace AutoCaption {

QString Hiragana() {
  return QStringLiteral(
      "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん"
      "がぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽ");
}

QString Katakana() {
  return QStringLiteral(
      "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲン"
      "ガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポ");
}

namespace {

// Cell n gets sequence[start + n − 1], empty past its end.
void CountOn(const QString& sequence, TCaptionStrings& captions, int cells) {
  const QString first = captions.At(0);
  qsizetype start = first.isEmpty() ? -1 : sequence.indexOf(first.at(0));
  if (start < 0) start = 0;
  captions.Resize(cells);
  for (int n = 1; n <= cells; ++n) {
    const qsizetype at = start + n - 1;
    captions.Put(n - 1, at < sequence.size() ? QString(sequence.at(at)) : QString());
  }
}

QString Letters(char16_t first) {
  QString letters;
  for (char16_t c = first; c < first + 26; ++c) letters.append(QChar(c));
  return letters;
}

void CountNumbers(TCaptionStrings& captions, int cells) {
  bool isNumber = false;
  const int parsed = captions.At(0).toInt(&isNumber, 10);
  // Counted in 64 bits, so a start near the top of the integer range goes on
  // counting instead of wrapping round to negative numbers.
  const qint64 start = isNumber ? parsed : 1;
  captions.Resize(cells);
  for (int n = 1; n <= cells; ++n) captions.Put(n - 1, QString::number(start + n - 1));
}

}  // namespace

void Generate(TAutoCaption kind, TCaptionStrings& captions, int cells) {
  switch (kind) {
    case acNone:
      return;
    case acHKana:
      return CountOn(Hiragana(), captions, cells);
    case acKKana:
      return CountOn(Katakana(), captions, cells);
    case acAbcBig:
      return CountOn(Letters(u'A'), captions, cells);
    case acAbcSmall:
      return CountOn(Letters(u'a'), captions, cells);
    case acNumber:
      return CountNumbers(captions, cells);
  }
}

}  // namespace AutoCaption
