#pragma once
// A MIDI input source for tests: a list of ports, and bytes played into the
// open one from a thread of its own, as the sequencer delivers them.

#include "midi/MIDIInputSource.h"

#include <vector>

class TRecordedInputSource : public TMIDIInputSource {
 public:
  bool Available() override { return available; }
  QStringList Ports() override { return available ? ports : QStringList(); }
  bool Open(const QString& port, QString& error) override;
  void Close() override;
  bool IsOpen() const override { return !openPort.isEmpty(); }

  // Delivers |bytes| to the open port in pieces of |piece| bytes, from
  // another thread, and returns once all are handed over.  Nothing happens
  // while no port is open.
  void Play(const std::vector<uint8_t>& bytes, size_t piece = 3);
  // The keyboard is unplugged: its port leaves the list and the open port
  // ends, reported from another thread.
  void Unplug();

  bool available = true;
  QStringList ports{QStringLiteral("Test Keyboard:Test Keyboard MIDI 1 20:0"),
                    QStringLiteral("Other Keyboard:Other Keyboard Port 24:0")};
  QString openPort;  // empty while closed
  int opens = 0;
  int closes = 0;
};
