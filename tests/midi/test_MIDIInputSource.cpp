// Finding a saved MIDI input port among the ports listed now.

#include "midi/MIDIInputSource.h"

#include <gtest/gtest.h>

TEST(MidiInputSource, FindPortMatchesTheNameOrTheNameWithNewNumbers) {
  const QStringList ports = {QStringLiteral("Midi Through:Midi Through Port-0 14:0"),
                             QStringLiteral("USB Keyboard:USB Keyboard MIDI 1 28:0"),
                             QStringLiteral("USB Keyboard:USB Keyboard MIDI 2 28:1")};
  struct Case {
    const char* wanted;
    const char* found;
  };
  for (const Case& c : {
           Case{"USB Keyboard:USB Keyboard MIDI 1 28:0", "USB Keyboard:USB Keyboard MIDI 1 28:0"},
           // Plugged in again: the sequencer gave the keyboard another client number.
           Case{"USB Keyboard:USB Keyboard MIDI 1 24:0", "USB Keyboard:USB Keyboard MIDI 1 28:0"},
           Case{"USB Keyboard:USB Keyboard MIDI 2 20:1", "USB Keyboard:USB Keyboard MIDI 2 28:1"},
           Case{"USB Keyboard:USB Keyboard MIDI 3 28:2", ""},
           Case{"USB Keyboard", ""},
           Case{"", ""},
       }) {
    EXPECT_EQ(TMIDIInputSource::FindPort(ports, QString::fromUtf8(c.wanted)), QString::fromUtf8(c.found))
        << c.wanted;
  }
}
