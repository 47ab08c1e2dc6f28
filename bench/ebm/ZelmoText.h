#pragma once
// Deterministic, realistic Zelmo source for the benchmarks: headers and
// commands, member and finger declarations, notes with octaves and lengths,
// chords, tuplets, macros, chord marks, comments and Japanese lyrics, in
// code page 932 with CR LF line breaks.

#include <cstddef>
#include <string>

std::string MakeZelmoText(std::size_t bytes, unsigned seed = 1);
