#include "midi/MIDIInput.h"

#include "midi/MIDIInputSource.h"

#include <QByteArray>
#include <QMetaObject>
#include <QPointer>

TMIDIInput::TMIDIInput(TMIDIInputSource* source, QObject* parent) : QObject(parent), source_(source) {
  // The source calls these on its own thread: only copy the bytes and post
  // them to ours.  The session number travels along, so what a closed port
  // left in the queue is recognised and dropped.
  source_->OnBytes = [this](const uint8_t* bytes, size_t size) {
    const int session = session_;
    const QByteArray copy(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
    QMetaObject::invokeMethod(this, [this, session, copy] { Receive(session, copy); }, Qt::QueuedConnection);
  };
  source_->OnEnded = [this] {
    const int session = session_;
    QMetaObject::invokeMethod(this, [this, session] { EndSession(session); }, Qt::QueuedConnection);
  };
}

TMIDIInput::~TMIDIInput() {
  // Closing stops the source's thread before this object goes.
  if (open_) source_->Close();
  source_->OnBytes = nullptr;
  source_->OnEnded = nullptr;
}

bool TMIDIInput::Available() const { return source_->Available(); }

QStringList TMIDIInput::Ports() const { return source_->Ports(); }

QString TMIDIInput::EndedMessage(const QString& port) {
  return QStringLiteral("MIDI入力「%1」が切断されました。つなぎ直したら、作曲環境の設定でもう一度選んでください。").arg(port);
}

TResult TMIDIInput::Open(const QString& port) {
  Close();
  if (port.isEmpty()) return TResult::Ok();
  const QString found = TMIDIInputSource::FindPort(source_->Ports(), port);
  QString reason;
  // session_ is only written while the source is closed, so its thread never
  // reads it mid-change.
  ++session_;
  if (found.isEmpty()) {
    reason = source_->Available() ? QStringLiteral("MIDI入力ポート「%1」が見つかりません。").arg(port)
                                  : QStringLiteral("ALSAシーケンサを開けないため、MIDI入力は使えません。");
  } else if (source_->Open(found, reason)) {
    parser_.Reset();
    port_ = found;
    open_ = true;
    return TResult::Ok();
  }
  return TResult::Fail(reason, TPromptKind::Error);
}

void TMIDIInput::Close() {
  if (!open_) return;
  source_->Close();
  open_ = false;
  ++session_;
  ReleaseHeld();
}

void TMIDIInput::ReleaseHeld() {
  for (int note = 0; note < 128; ++note) {
    if (!held_.test(size_t(note))) continue;
    held_.reset(size_t(note));
    emit NoteOff(note);
  }
}

void TMIDIInput::Receive(int session, const QByteArray& bytes) {
  if (session != session_ || !open_) return;
  events_.clear();
  parser_.Feed(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()), events_);
  // A slot may close the input (or the window) while we go through them.
  QPointer<TMIDIInput> alive(this);
  for (const TMIDINoteEvent& event : std::vector<TMIDINoteEvent>(events_)) {
    if (!alive || session != session_) return;
    const size_t note = event.note;
    if (event.on) {
      if (held_.test(note)) continue;
      held_.set(note);
      emit NoteOn(event.note, event.velocity);
    } else {
      if (!held_.test(note)) continue;
      held_.reset(note);
      emit NoteOff(event.note);
    }
  }
}

void TMIDIInput::EndSession(int session) {
  if (session != session_ || !open_) return;
  const QString port = port_;
  Close();
  emit Ended(EndedMessage(port));
}
