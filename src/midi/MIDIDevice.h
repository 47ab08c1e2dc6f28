#pragma once
// One MIDI channel of the output port: builds the channel's short messages,
// remembers a few values it sent and can time a note.  The port itself is
// owned by TMIDI; a channel only borrows it.

#include <chrono>
#include <cstdint>
#include <functional>
#include <QString>
#include <vector>

class TMIDIPort;

using TNoteArray = std::vector<uint8_t>;
// Note numbers above 127 are no-note markers (chord rows with fewer tones).
constexpr uint8_t kNoNote = 0xFF;

using TNoteEvent = std::function<void(const TNoteArray& Note, uint8_t Velosity)>;
using TInstEvent = std::function<void(uint8_t Instrument)>;
using TMsgEvent = std::function<void(uint8_t Status, uint8_t Event)>;
using TOnMsgEvent = std::function<void(uint8_t Status, uint8_t HighByte, uint8_t LowByte)>;
using TErrorEvent = std::function<void(const QString& ErrorDescription)>;
// Blocks for the given number of milliseconds (0 returns at once).
using TWaitFunction = std::function<void(uint32_t milliseconds)>;

// The default wait: polls a monotonic clock, sleeping a millisecond at a time.
void WaitMilliseconds(uint32_t milliseconds);
// The same over a given clock and sleep (the tests' fake clock).
using TClockNow = std::function<std::chrono::steady_clock::time_point()>;
using TSleepFor = std::function<void(std::chrono::milliseconds)>;
void WaitMilliseconds(uint32_t milliseconds, const TClockNow& now, const TSleepFor& sleep);

class TMIDIDevice {
 public:
  explicit TMIDIDevice(uint8_t channel = 0);

  // Message building.  Nothing is sent (and no event raised) while no port
  // is attached.
  void Send(uint8_t status, uint8_t data1, uint8_t data2);
  void SendPair(uint8_t status, uint8_t first, uint16_t value, uint8_t second);

  void NoteOn(const TNoteArray& notes);
  void NoteOff(const TNoteArray& notes);
  void SetProgram(uint8_t program);
  void SetPitchBend(uint16_t value);   // high byte: LSB 7 bits, low byte: MSB 7 bits
  void SetBank(uint16_t value);        // high byte coarse (CC 0), low byte fine (CC 32)
  void SetModulation(uint16_t value);  // CC 1 / CC 33
  void SetPan(uint16_t value);         // CC 10 / CC 42
  void SetReverb(uint8_t value);       // CC 91
  void SetChorus(uint8_t value);       // CC 93
  void AllSoundOff();
  void ResetChannel();
  void AllNotesOff();

  void SetChannel(int channel);
  void SetHandle(TMIDIPort* port);

  uint8_t Channel() const { return channel_; }
  TMIDIPort* Handle() const { return port_; }
  uint8_t Velocity() const { return velocity_; }
  void SetVelocity(uint8_t v) { velocity_ = v; }
  uint8_t OffVelocity() const { return offVelocity_; }
  void SetOffVelocity(uint8_t v) { offVelocity_ = v; }
  uint8_t Program() const { return program_; }
  uint32_t GateTime() const { return gateTime_; }
  void SetGateTime(uint32_t ms) { gateTime_ = ms; }
  uint32_t PreDelay() const { return preDelay_; }
  void SetPreDelay(uint32_t ms) { preDelay_ = ms; }
  uint32_t Stagger() const { return stagger_; }
  void SetStagger(uint32_t ms) { stagger_ = ms; }

  // Last values sent; kept for callers that want to show them.
  uint8_t Reverb() const { return reverb_; }
  uint8_t Chorus() const { return chorus_; }
  uint16_t Pan() const { return pan_; }
  uint16_t Bank() const { return bank_; }
  uint16_t Modulation() const { return modulation_; }
  uint16_t PitchBend() const { return pitchBend_; }

  // How NoteOn waits; tests replace it to observe the timing without sleeping.
  void SetWaitFunction(TWaitFunction wait);

  TNoteEvent OnNoteOff;
  TNoteEvent OnNoteOn;
  TInstEvent OnChangeInstrument;
  TMsgEvent OnPushMode;
  TMsgEvent OnChangeControl;
  TOnMsgEvent OnMessage;
  TErrorEvent OnError;

 private:
  void ResetFields();
  void Wait(uint32_t ms);
  void RaisePushMode(uint8_t status, uint8_t event);
  void RaiseChangeControl(uint8_t status, uint8_t event);

  TMIDIPort* port_ = nullptr;
  uint8_t channel_ = 0;
  uint8_t velocity_ = 100;
  uint8_t offVelocity_ = 64;
  uint8_t program_ = 0;
  uint32_t gateTime_ = 0;
  uint32_t preDelay_ = 0;
  uint32_t stagger_ = 0;
  uint8_t reverb_ = 0;
  uint8_t chorus_ = 0;
  uint16_t pan_ = 0;
  uint16_t bank_ = 0;
  uint16_t modulation_ = 0;
  uint16_t pitchBend_ = 0;
  TWaitFunction wait_;
};
