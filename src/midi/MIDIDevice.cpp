#include "midi/MIDIDevice.h"

#include "midi/MIDIPort.h"

#include <chrono>
#include <thread>

namespace {

constexpr uint8_t kNoteOff = 0x80;
constexpr uint8_t kNoteOnStatus = 0x90;
constexpr uint8_t kControl = 0xB0;
constexpr uint8_t kProgram = 0xC0;
constexpr uint8_t kPitchBend = 0xE0;

constexpr uint8_t HighByte(uint16_t w) { return static_cast<uint8_t>(w >> 8); }
constexpr uint8_t LowByte(uint16_t w) { return static_cast<uint8_t>(w & 0xFF); }
constexpr uint8_t Clamp7(uint8_t v) { return v > 127 ? 127 : v; }

}  // namespace

void WaitMilliseconds(uint32_t milliseconds) {
  WaitMilliseconds(
      milliseconds, [] { return std::chrono::steady_clock::now(); },
      [](std::chrono::milliseconds step) { std::this_thread::sleep_for(step); });
}

void WaitMilliseconds(uint32_t milliseconds, const TClockNow& now, const TSleepFor& sleep) {
  if (milliseconds == 0) return;
  // Sleeping in one-millisecond steps against a monotonic clock keeps the
  // total close to the request even when a single sleep overshoots.
  const auto deadline = now() + std::chrono::milliseconds(milliseconds);
  while (now() < deadline) sleep(std::chrono::milliseconds(1));
}

TMIDIDevice::TMIDIDevice(uint8_t channel) : channel_(channel > 15 ? 15 : channel) {}

void TMIDIDevice::SetWaitFunction(TWaitFunction wait) { wait_ = std::move(wait); }

void TMIDIDevice::Wait(uint32_t ms) {
  if (ms == 0) return;
  if (wait_) {
    wait_(ms);
  } else {
    WaitMilliseconds(ms);
  }
}

void TMIDIDevice::Send(uint8_t status, uint8_t data1, uint8_t data2) {
  if (!port_) return;
  // Only channel messages belong on a channel.  The message type is the high
  // nibble; the channel replaces the low one, so a caller passing a status
  // that already carries a channel cannot spill into the next message type.
  if (status < 0x80 || status >= 0xF0) return;
  const uint32_t statusByte = (status & 0xF0u) | channel_;
  const uint32_t message = statusByte | (uint32_t{Clamp7(data1)} << 8) | (uint32_t{Clamp7(data2)} << 16);
  port_->ShortMsg(message);
  if (OnMessage) OnMessage(status, data1, data2);
}

void TMIDIDevice::SendPair(uint8_t status, uint8_t first, uint16_t value, uint8_t second) {
  Send(status, first, HighByte(value));
  Send(status, second, LowByte(value));
}

void TMIDIDevice::NoteOn(const TNoteArray& notes) {
  Wait(preDelay_);
  for (size_t k = 0; k < notes.size(); ++k) {
    if (notes[k] > 127) continue;  // a chord row's empty slot
    Wait(static_cast<uint32_t>(stagger_ * k));
    Send(kNoteOnStatus, notes[k], velocity_);
  }
  if (OnNoteOn) OnNoteOn(notes, velocity_);
  if (gateTime_ != 0) {
    Wait(gateTime_);
    NoteOff(notes);
  }
}

void TMIDIDevice::NoteOff(const TNoteArray& notes) {
  for (uint8_t note : notes) {
    if (note > 127) continue;
    Send(kNoteOff, note, offVelocity_);
  }
  if (OnNoteOff) OnNoteOff(notes, offVelocity_);
}

void TMIDIDevice::SetProgram(uint8_t program) {
  Send(kProgram, program, 0);
  program_ = Clamp7(program);
  if (OnChangeInstrument) OnChangeInstrument(program);
}

void TMIDIDevice::SetPitchBend(uint16_t value) {
  // The high byte is the first data byte (least significant seven bits):
  // 0x0040 is the centre.
  Send(kPitchBend, HighByte(value), LowByte(value));
  pitchBend_ = value;
  RaiseChangeControl(kPitchBend, 0);
}

void TMIDIDevice::SetBank(uint16_t value) {
  SendPair(kControl, 0, value, 32);
  bank_ = value;
  RaiseChangeControl(kControl, 0);
}

void TMIDIDevice::SetModulation(uint16_t value) {
  SendPair(kControl, 1, value, 33);
  modulation_ = value;
  RaiseChangeControl(kControl, 1);
}

void TMIDIDevice::SetPan(uint16_t value) {
  SendPair(kControl, 10, value, 42);
  pan_ = value;
  RaiseChangeControl(kControl, 10);
}

void TMIDIDevice::SetReverb(uint8_t value) {
  Send(kControl, 91, value);
  reverb_ = value;
  RaiseChangeControl(kControl, 91);
}

void TMIDIDevice::SetChorus(uint8_t value) {
  Send(kControl, 93, value);
  chorus_ = value;
  RaiseChangeControl(kControl, 93);
}

void TMIDIDevice::AllSoundOff() {
  Send(kControl, 120, 0);
  RaisePushMode(kControl, 120);
}

void TMIDIDevice::ResetChannel() {
  Send(kControl, 121, 0);
  ResetFields();
  // Reset-all-controllers leaves expression to the device; 100 on both the
  // coarse and the fine controller gives every device the same level.
  SendPair(kControl, 11, 0x6464, 43);
  RaisePushMode(kControl, 121);
}

void TMIDIDevice::AllNotesOff() {
  Send(kControl, 123, 0);
  RaisePushMode(kControl, 123);
}

void TMIDIDevice::SetChannel(int channel) {
  channel_ = static_cast<uint8_t>(channel > 15 ? 15 : (channel < 0 ? 0 : channel));
  if (port_) ResetChannel();
}

void TMIDIDevice::SetHandle(TMIDIPort* port) {
  port_ = port;
  if (port_) {
    ResetChannel();
    port_->Reset();
  }
}

void TMIDIDevice::ResetFields() {
  velocity_ = 100;
  offVelocity_ = 64;
  program_ = 0;
  // What reset-all-controllers does to the device: modulation off, pitch
  // bend centred.  Bank, pan, reverb and chorus are not controllers it resets.
  modulation_ = 0;
  pitchBend_ = 0x0040;
}

void TMIDIDevice::RaisePushMode(uint8_t status, uint8_t event) {
  if (OnPushMode) OnPushMode(status, event);
}

void TMIDIDevice::RaiseChangeControl(uint8_t status, uint8_t event) {
  if (OnChangeControl) OnChangeControl(status, event);
}
