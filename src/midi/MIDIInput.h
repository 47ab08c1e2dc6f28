#pragma once
// The MIDI keyboard input: one source port at a time, read into note events
// on the thread this object lives on (the GUI thread), whatever thread the
// source delivers its bytes on.
//
// What goes out is a clean sequence per note number, whatever channel it came
// on: a note-on only for a note not already held, a note-off only for a held
// one.  So a keyboard that repeats itself (or our own sound coming back
// through a MIDI thru) cannot restrike notes without end, and when the input
// stops every held note gets its note-off.

#include "common/Result.h"
#include "midi/MIDIInputParser.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <bitset>
#include <memory>
#include <vector>

class TMIDIInputSource;

class TMIDIInput : public QObject {
  Q_OBJECT
 public:
  // |source| must outlive this object; it is closed on destruction.
  explicit TMIDIInput(TMIDIInputSource* source, QObject* parent = nullptr);
  ~TMIDIInput() override;

  // Whether a sequencer is there to read from.
  bool Available() const;
  // The ports a keyboard can be read from.
  QStringList Ports() const;

  // Reads from |port| (found by TMIDIInputSource::FindPort, so a keyboard
  // plugged in again under new numbers is found); an empty name closes the
  // input.  A failure (an Error, in Japanese) when the port cannot be
  // opened, and the input is then closed.
  TResult Open(const QString& port);
  void Close();
  bool IsOpen() const { return open_; }
  // The port being read (as the source names it), empty while closed.
  QString PortName() const { return open_ ? port_ : QString(); }

  // The text shown when the open port ends.
  static QString EndedMessage(const QString& port);

 signals:
  void NoteOn(int note, int velocity);
  void NoteOff(int note);
  // The port went away while open (a keyboard unplugged): reported once,
  // after the held notes got their note-offs; the input is closed by then.
  void Ended(const QString& message);

 private:
  // On this object's thread: the bytes and the end of session |session|.
  void Receive(int session, const QByteArray& bytes);
  void EndSession(int session);
  void ReleaseHeld();

  TMIDIInputSource* source_;
  TMIDIInputParser parser_;
  std::vector<TMIDINoteEvent> events_;
  std::bitset<128> held_;
  QString port_;
  bool open_ = false;
  // Deliveries still queued from a port closed since are dropped by this.
  int session_ = 0;
};
