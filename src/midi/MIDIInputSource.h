#pragma once
// Where the notes of a MIDI keyboard come from: the ALSA sequencer in the
// program, recorded bytes in tests.  A source lists the ports a keyboard can
// be read from, opens one, and hands over the raw bytes it receives.
//
// The callbacks may come on a thread of the source's own (the sequencer's
// reader), never on the caller's, so they must not touch widgets; they are
// set before Open and left alone while a port is open.

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <functional>

class TMIDIInputSource {
 public:
  virtual ~TMIDIInputSource() = default;

  // Whether there is a sequencer to read from at all.
  virtual bool Available() = 0;
  // The ports a keyboard plays into, by their names.
  virtual QStringList Ports() = 0;
  // Opens |port| (a name Ports() gave, see FindPort), closing any port open
  // before; false with a Japanese |error| when it cannot.
  virtual bool Open(const QString& port, QString& error) = 0;
  // Stops reading; no callback comes after it returns.
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;

  // Bytes as received, possibly pieces of messages, in order.
  std::function<void(const uint8_t* bytes, size_t size)> OnBytes;
  // The open port went away (the keyboard was unplugged) or failed.
  std::function<void()> OnEnded;

  // The entry of |ports| that names |wanted|: the same name, else the same
  // name but for the sequencer's client and port numbers at its end, which
  // change when a keyboard is plugged in again.  Empty when none does.
  static QString FindPort(const QStringList& ports, const QString& wanted);
};
