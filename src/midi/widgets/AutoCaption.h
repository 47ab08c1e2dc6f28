#pragma once
// Caption generators of the button grid: kana, letters or numbers counted on
// from cell 1's caption.

#include "midi/widgets/CaptionStrings.h"

enum TAutoCaption { acNone, acHKana, acKKana, acAbcBig, acAbcSmall, acNumber };

namespace AutoCaption {

// The 71 kana in the order the generators count them: the plain syllables
// あ … ん, then the voiced and half-voiced ones が … ぽ.
QString Hiragana();
QString Katakana();

// Gives cells 1 … |cells| the captions |kind| generates from cell 1's
// caption; the list then holds exactly |cells| entries.  acNone changes
// nothing.
//  acHKana / acKKana: cell 1's first character's place in the kana sequence
//    (the start when it is not there), counted on; empty past the last kana.
//  acAbcBig / acAbcSmall: the same with "A" … "Z" / "a" … "z".
//  acNumber: cell 1's caption as a whole number (1 when it is not one),
//    counted on in decimal.
void Generate(TAutoCaption kind, TCaptionStrings& captions, int cells);

}  // namespace AutoCaption
