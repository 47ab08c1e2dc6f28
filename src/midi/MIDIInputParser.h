#pragma once
// Turns the bytes a MIDI keyboard sends into note events.  The bytes may
// come in pieces of any size (a message split between two deliveries is
// joined); the parser keeps what it needs between calls.
//
// Understood: note-on and note-off on every channel, running status (data
// bytes that reuse the last channel status), note-on with velocity 0 as a
// note-off.  Skipped without losing step: system exclusive (F0 … F7, also
// when cut short by another status byte), real-time bytes (F8 … FF) anywhere,
// even inside another message, the other channel and system common messages
// with their data bytes, and data bytes that arrive without any status.

#include <cstddef>
#include <cstdint>
#include <vector>

struct TMIDINoteEvent {
  bool on = false;       // note-on with a velocity above 0
  uint8_t channel = 0;   // 0 … 15
  uint8_t note = 0;      // 0 … 127
  uint8_t velocity = 0;  // the note-off velocity for a note-off

  bool operator==(const TMIDINoteEvent&) const = default;
};

class TMIDIInputParser {
 public:
  // Reads |size| bytes and appends the notes they complete to |events|.
  void Feed(const uint8_t* bytes, size_t size, std::vector<TMIDINoteEvent>& events);
  std::vector<TMIDINoteEvent> Feed(const std::vector<uint8_t>& bytes);

  // Forgets any half-read message and the running status (a new source).
  void Reset();

 private:
  void StatusByte(uint8_t status);
  void DataByte(uint8_t data, std::vector<TMIDINoteEvent>& events);

  uint8_t status_ = 0;     // the running status; 0: none (data is ignored)
  int expected_ = 0;       // data bytes the status takes
  int have_ = 0;           // data bytes read so far
  uint8_t data_[2] = {0, 0};
  bool inSysex_ = false;
};
