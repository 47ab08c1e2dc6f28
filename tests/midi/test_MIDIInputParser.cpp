// Note events read from the raw bytes a MIDI keyboard sends.

#include "midi/MIDIInputParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

inline void PrintTo(const TMIDINoteEvent& e, std::ostream* out) {
  *out << (e.on ? "on" : "off") << " ch" << int(e.channel) << " n" << int(e.note) << " v" << int(e.velocity);
}

namespace {

using Bytes = std::vector<uint8_t>;
using Events = std::vector<TMIDINoteEvent>;

TMIDINoteEvent On(uint8_t note, uint8_t velocity, uint8_t channel = 0) { return {true, channel, note, velocity}; }
TMIDINoteEvent Off(uint8_t note, uint8_t velocity = 0, uint8_t channel = 0) {
  return {false, channel, note, velocity};
}

struct Case {
  const char* name;
  Bytes stream;
  Events expected;
};

// Streams as keyboards and interfaces really send them.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"plain note-on and note-off", {0x90, 60, 100, 0x80, 60, 64}, {On(60, 100), Off(60, 64)}},
      {"channel kept", {0x93, 61, 90, 0x83, 61, 0}, {On(61, 90, 3), Off(61, 0, 3)}},
      {"running status: one status byte for a chord",
       {0x90, 60, 100, 64, 101, 67, 102},
       {On(60, 100), On(64, 101), On(67, 102)}},
      {"velocity 0 is a note-off, running status kept",
       {0x90, 60, 100, 60, 0, 62, 80, 62, 0},
       {On(60, 100), Off(60), On(62, 80), Off(62)}},
      {"sysex between notes",
       {0x90, 60, 100, 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7, 0x80, 60, 0},
       {On(60, 100), Off(60)}},
      {"sysex data bytes never read as notes after a running status",
       {0x90, 60, 100, 0xF0, 0x43, 0x10, 0x4C, 60, 100, 0xF7, 62, 100},
       {On(60, 100)}},
      {"sysex cut short by a status byte", {0xF0, 0x41, 0x10, 0x90, 64, 70}, {On(64, 70)}},
      {"real-time bytes inside a note and a sysex",
       {0x90, 0xF8, 60, 0xFE, 100, 0xF0, 0x01, 0xF8, 0x02, 0xF7, 0xFA, 0x90, 62, 0xFC, 0},
       {On(60, 100), Off(62)}},
      {"real-time keeps the running status", {0x90, 60, 100, 0xF8, 64, 100}, {On(60, 100), On(64, 100)}},
      {"program change and channel pressure take one data byte",
       {0xC0, 5, 0xD0, 40, 0x90, 60, 100, 0xC1, 7, 8},
       {On(60, 100)}},
      {"controllers, pitch bend and key pressure take two",
       {0xB0, 64, 127, 0xE0, 0, 64, 0xA0, 60, 50, 0x90, 61, 90},
       {On(61, 90)}},
      {"running status of another message is not a note",
       {0xB0, 1, 10, 60, 100, 0x90, 62, 1},
       {On(62, 1)}},
      {"data bytes without any status", {60, 100, 61, 0x90, 62, 100}, {On(62, 100)}},
      {"system common cancels the running status",
       {0x90, 60, 100, 0xF2, 1, 2, 61, 100, 0xF3, 4, 0xF1, 5, 0xF6, 62, 100},
       {On(60, 100)}},
      {"a stray end of sysex", {0xF7, 60, 100, 0x91, 60, 100}, {On(60, 100, 1)}},
      {"a status byte cuts a message short", {0x90, 60, 0x80, 60, 10}, {Off(60, 10)}},
  };
  return cases;
}

TEST(MidiInputParser, RecordedStreamsGiveTheirNotes) {
  for (const Case& c : Cases()) {
    TMIDIInputParser parser;
    EXPECT_EQ(parser.Feed(c.stream), c.expected) << c.name;
  }
}

TEST(MidiInputParser, AStreamInPiecesOfAnySizeGivesTheSameNotes) {
  // Deliveries split messages anywhere; the parser must join them.
  for (const Case& c : Cases()) {
    for (size_t piece = 1; piece <= 4; ++piece) {
      TMIDIInputParser parser;
      Events events;
      for (size_t at = 0; at < c.stream.size(); at += piece)
        parser.Feed(c.stream.data() + at, std::min(piece, c.stream.size() - at), events);
      EXPECT_EQ(events, c.expected) << c.name << ", pieces of " << piece;
    }
  }
}

TEST(MidiInputParser, ResetForgetsTheRunningStatusAndAHalfMessage) {
  TMIDIInputParser parser;
  EXPECT_EQ(parser.Feed(Bytes{0x90, 60, 100, 62}), Events{On(60, 100)});
  parser.Reset();
  // Without the reset "100, 64" would complete 62 and "100" would start another note.
  EXPECT_EQ(parser.Feed(Bytes{100, 64, 100}), Events{});
  EXPECT_EQ(parser.Feed(Bytes{0xF0, 1, 2}), Events{});
  parser.Reset();
  EXPECT_EQ(parser.Feed(Bytes{0x90, 60, 100}), Events{On(60, 100)});
}

TEST(MidiInputParser, EveryByteValueIsSafe) {
  // Any sequence: never more notes than note messages could hold, each field
  // in range, and no note-on without a velocity.
  TMIDIInputParser parser;
  Bytes all;
  for (int round = 0; round < 3; ++round)
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<uint8_t>((b * 37 + round * 11) & 0xFF));
  const Events events = parser.Feed(all);
  EXPECT_LE(events.size(), all.size() / 2);
  for (const TMIDINoteEvent& e : events) {
    EXPECT_LT(e.channel, 16);
    EXPECT_LT(e.note, 128);
    EXPECT_LT(e.velocity, 128);
    if (e.on) {
      EXPECT_GT(e.velocity, 0);
    }
  }
}

}  // namespace
