#pragma once
// MIDI keyboard input from the ALSA sequencer: a client "Orlenta" with an
// input port subscribed to the chosen keyboard's port, read by RtMidi on a
// thread of its own.  The sequencer's announcements are watched on the
// thread that opened the port (its event loop), so a keyboard unplugged
// while open ends the input instead of leaving it deaf.

#include "midi/MIDIInputSource.h"

#include <atomic>
#include <memory>

class QSocketNotifier;
class RtMidiIn;
struct _snd_seq;

class TAlsaSeqInput : public TMIDIInputSource {
 public:
  TAlsaSeqInput();
  ~TAlsaSeqInput() override;

  bool Available() override;
  // The sequencer's readable ports, leaving out this program's own output
  // ports: reading what we play would play it again, without end.
  QStringList Ports() override;
  bool Open(const QString& port, QString& error) override;
  void Close() override;
  bool IsOpen() const override;

 private:
  // Watches the sequencer's announcements for the end of |client|:|port|.
  void WatchPort(int client, int port);
  void StopWatching();
  void ReadAnnouncements();
  void Ended();

  std::unique_ptr<RtMidiIn> in_;
  _snd_seq* watch_ = nullptr;
  QSocketNotifier* notifier_ = nullptr;
  int watchedClient_ = -1;
  int watchedPort_ = -1;
  // Set once the open port has ended, from whichever thread saw it first.
  std::atomic<bool> ended_{false};
};
