// Arbitrary bytes from a MIDI keyboard, delivered in pieces of any size:
//  - the events do not depend on how the bytes were cut;
//  - they are those a plain reading of the stream gives (real-time bytes
//    dropped first, then message by message with running status);
//  - after Reset the parser reads like a new one.
// Input: byte 0 seeds the piece sizes, the rest is the stream.

#include "FuzzInput.h"
#include "midi/MIDIInputParser.h"

#include <vector>

namespace {

// Data bytes a status byte takes; -1 for system exclusive.
int Length(uint8_t status) {
  if (status < 0xF0) return (status & 0xE0) == 0xC0 ? 1 : 2;  // C0, D0: one
  if (status == 0xF0) return -1;
  if (status == 0xF1 || status == 0xF3) return 1;
  if (status == 0xF2) return 2;
  return 0;
}

std::vector<TMIDINoteEvent> Plain(const std::vector<uint8_t>& stream) {
  std::vector<uint8_t> bytes;
  for (uint8_t b : stream)
    if (b < 0xF8) bytes.push_back(b);
  std::vector<TMIDINoteEvent> events;
  uint8_t running = 0;  // a channel status, or 0
  size_t i = 0;
  while (i < bytes.size()) {
    uint8_t status = bytes[i];
    if (status < 0x80) {
      if (running == 0) {  // stray data
        ++i;
        continue;
      }
      status = running;
    } else {
      ++i;
      if (status >= 0xF0) running = 0;
      else running = status;
      const int length = Length(status);
      if (length <= 0) {
        // Exclusive or a message without data: what follows up to the
        // next status byte belongs to nothing.
        while (i < bytes.size() && bytes[i] < 0x80) ++i;
        continue;
      }
      if (status >= 0xF0) {
        // System common: its data is counted off, the rest is stray.
        size_t taken = 0;
        while (i < bytes.size() && bytes[i] < 0x80 && taken < size_t(length)) ++i, ++taken;
        while (i < bytes.size() && bytes[i] < 0x80) ++i;
        continue;
      }
    }
    // A channel message with |status|: its data bytes, if all there.
    const int length = Length(status);
    uint8_t data[2] = {0, 0};
    int have = 0;
    while (have < length && i < bytes.size() && bytes[i] < 0x80) data[have++] = bytes[i++];
    if (have < length) continue;  // cut short by a status byte or the end
    const uint8_t kind = status & 0xF0;
    if (kind == 0x90 && data[1] > 0) events.push_back({true, uint8_t(status & 0x0F), data[0], data[1]});
    else if (kind == 0x90) events.push_back({false, uint8_t(status & 0x0F), data[0], 0});
    else if (kind == 0x80) events.push_back({false, uint8_t(status & 0x0F), data[0], data[1]});
  }
  return events;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  unsigned seed = data[0];
  const std::vector<uint8_t> stream(data + 1, data + size);

  TMIDIInputParser whole;
  const std::vector<TMIDINoteEvent> expected = whole.Feed(stream);
  for (const TMIDINoteEvent& e : expected) {
    FUZZ_CHECK(e.channel < 16 && e.note < 128 && e.velocity < 128);
    FUZZ_CHECK(e.on == (e.velocity > 0) || !e.on);
  }
  FUZZ_CHECK(expected == Plain(stream));

  TMIDIInputParser pieces;
  std::vector<TMIDINoteEvent> got;
  for (size_t at = 0; at < stream.size();) {
    seed = seed * 1103515245u + 12345u;
    const size_t piece = std::min<size_t>(stream.size() - at, (seed >> 16) % 5);
    // Each piece in a block of its own size, so a read past it is caught.
    std::vector<uint8_t> block(stream.begin() + qsizetype(at), stream.begin() + qsizetype(at + piece));
    pieces.Feed(block.data(), block.size(), got);
    at += piece;
  }
  FUZZ_CHECK(got == expected);

  // A parser left mid-message by the stream reads a new one from scratch.
  pieces.Reset();
  FUZZ_CHECK(pieces.Feed(stream) == expected);
  return 0;
}
