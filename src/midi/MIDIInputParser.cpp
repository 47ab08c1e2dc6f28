#include "midi/MIDIInputParser.h"

namespace {

// Data bytes after a status byte; -1 for system exclusive (runs to F7).
int DataLength(uint8_t status) {
  if (status < 0xF0) {
    switch (status & 0xF0) {
      case 0xC0:  // program change
      case 0xD0:  // channel pressure
        return 1;
      default:
        return 2;
    }
  }
  switch (status) {
    case 0xF1:  // time code quarter frame
    case 0xF3:  // song select
      return 1;
    case 0xF2:  // song position
      return 2;
    default:
      return 0;
  }
}

}  // namespace

void TMIDIInputParser::Reset() {
  status_ = 0;
  expected_ = 0;
  have_ = 0;
  inSysex_ = false;
}

std::vector<TMIDINoteEvent> TMIDIInputParser::Feed(const std::vector<uint8_t>& bytes) {
  std::vector<TMIDINoteEvent> events;
  Feed(bytes.data(), bytes.size(), events);
  return events;
}

void TMIDIInputParser::Feed(const uint8_t* bytes, size_t size, std::vector<TMIDINoteEvent>& events) {
  for (size_t i = 0; i < size; ++i) {
    const uint8_t byte = bytes[i];
    // Real-time bytes may come between any two bytes, even inside a
    // message or a system exclusive; they change nothing around them.
    if (byte >= 0xF8) continue;
    if (byte & 0x80) {
      StatusByte(byte);
    } else if (!inSysex_) {
      DataByte(byte, events);
    }
  }
}

void TMIDIInputParser::StatusByte(uint8_t status) {
  // Any status byte ends a system exclusive, whether F7 or one that cut it
  // short (a keyboard unplugged mid-dump and plugged in again).
  inSysex_ = false;
  have_ = 0;
  if (status == 0xF0) {
    inSysex_ = true;
    status_ = 0;
    return;
  }
  if (status >= 0xF0) {
    // System common messages cancel the running status; their own data
    // bytes are counted off and dropped.
    status_ = DataLength(status) > 0 ? status : 0;
    expected_ = DataLength(status);
    return;
  }
  status_ = status;
  expected_ = DataLength(status);
}

void TMIDIInputParser::DataByte(uint8_t data, std::vector<TMIDINoteEvent>& events) {
  // A data byte with no status to belong to is noise.
  if (status_ == 0) return;
  data_[have_++] = data;
  if (have_ < expected_) return;
  have_ = 0;
  const uint8_t status = status_;
  // A system common message is complete; what follows is no longer its.
  if (status >= 0xF0) {
    status_ = 0;
    return;
  }
  const uint8_t kind = status & 0xF0;
  const uint8_t channel = status & 0x0F;
  if (kind == 0x90 && data_[1] > 0) {
    events.push_back({true, channel, data_[0], data_[1]});
  } else if (kind == 0x90 || kind == 0x80) {
    // Note-on with velocity 0 is how most keyboards send a note-off, since
    // it keeps the running status of the note-ons.
    events.push_back({false, channel, data_[0], kind == 0x80 ? data_[1] : uint8_t(0)});
  }
}
