#include "midi/AlsaSeqInput.h"

#include "midi/SeqClient.h"

#include <RtMidi.h>
#include <alsa/asoundlib.h>

#include <QRegularExpression>
#include <QSocketNotifier>

#include <string>
#include <vector>

namespace {

constexpr const char* kInputPortName = "Orlenta Input";

QStringList PortNames(RtMidiIn& client) {
  QStringList names;
  try {
    const unsigned count = client.getPortCount();
    for (unsigned i = 0; i < count; ++i) names << QString::fromStdString(client.getPortName(i));
  } catch (...) {
    // a sequencer that fails mid-listing lists what it had
  }
  return names;
}

// Our own clients' ports: what we sound would come back as input.
bool IsOwnPort(const QString& name) { return name.startsWith(QLatin1String(kSequencerClientName) + u':'); }

// The sequencer address RtMidi puts at the end of a port's name ("… 24:0").
bool PortAddress(const QString& name, int& client, int& port) {
  static const QRegularExpression address(QStringLiteral(R"((\d+):(\d+)$)"));
  const QRegularExpressionMatch match = address.match(name);
  if (!match.hasMatch()) return false;
  client = match.captured(1).toInt();
  port = match.captured(2).toInt();
  return true;
}

void OnMessage(double, std::vector<unsigned char>* message, void* userData) {
  auto* source = static_cast<TMIDIInputSource*>(userData);
  if (message && !message->empty() && source->OnBytes) source->OnBytes(message->data(), message->size());
}

}  // namespace

TAlsaSeqInput::TAlsaSeqInput() = default;

TAlsaSeqInput::~TAlsaSeqInput() { Close(); }

bool TAlsaSeqInput::Available() { return MakeSequencerClient<RtMidiIn>() != nullptr; }

QStringList TAlsaSeqInput::Ports() {
  std::unique_ptr<RtMidiIn> client = MakeSequencerClient<RtMidiIn>();
  if (!client) return {};
  QStringList ports;
  for (const QString& name : PortNames(*client))
    if (!IsOwnPort(name)) ports << name;
  return ports;
}

bool TAlsaSeqInput::IsOpen() const { return in_ != nullptr; }

bool TAlsaSeqInput::Open(const QString& port, QString& error) {
  Close();
  std::unique_ptr<RtMidiIn> client = MakeSequencerClient<RtMidiIn>();
  if (!client) {
    error = QStringLiteral("ALSAシーケンサを開けないため、MIDI入力は使えません。");
    return false;
  }
  const QStringList names = PortNames(*client);
  const int index = IsOwnPort(port) ? -1 : static_cast<int>(names.indexOf(port));
  if (index < 0) {
    error = QStringLiteral("MIDI入力ポート「%1」が見つかりません。").arg(port);
    return false;
  }
  ended_ = false;
  try {
    // Sysex, clock and active sensing are dropped by RtMidi already; the
    // parser would skip them anyway.
    client->ignoreTypes(true, true, true);
    client->setCallback(OnMessage, static_cast<TMIDIInputSource*>(this));
    client->openPort(static_cast<unsigned>(index), kInputPortName);
  } catch (...) {
  }
  if (!client->isPortOpen()) {
    error = QStringLiteral("MIDI入力ポート「%1」を開けませんでした。").arg(port);
    return false;
  }
  in_ = std::move(client);
  int watchedClient = -1, watchedPort = -1;
  if (PortAddress(port, watchedClient, watchedPort)) WatchPort(watchedClient, watchedPort);
  return true;
}

void TAlsaSeqInput::Close() {
  StopWatching();
  if (!in_) return;
  // Closing joins RtMidi's reader: no callback comes after this.
  try {
    in_->closePort();
  } catch (...) {
    // a port whose client is gone has nothing left to close
  }
  in_.reset();
}

void TAlsaSeqInput::WatchPort(int client, int port) {
  snd_seq_t* seq = nullptr;
  if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK) < 0) return;
  snd_seq_set_client_name(seq, kSequencerClientName);
  const int own = snd_seq_create_simple_port(seq, "Orlenta Watch", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_NO_EXPORT,
                                             SND_SEQ_PORT_TYPE_APPLICATION);
  pollfd descriptor{};
  if (own < 0 || snd_seq_connect_from(seq, own, SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_ANNOUNCE) < 0 ||
      snd_seq_poll_descriptors(seq, &descriptor, 1, POLLIN) != 1) {
    snd_seq_close(seq);
    return;
  }
  watch_ = seq;
  watchedClient_ = client;
  watchedPort_ = port;
  notifier_ = new QSocketNotifier(descriptor.fd, QSocketNotifier::Read);
  QObject::connect(notifier_, &QSocketNotifier::activated, notifier_, [this] { ReadAnnouncements(); });
}

void TAlsaSeqInput::StopWatching() {
  delete notifier_;
  notifier_ = nullptr;
  if (watch_) snd_seq_close(watch_);
  watch_ = nullptr;
}

void TAlsaSeqInput::ReadAnnouncements() {
  if (!watch_) return;
  snd_seq_event_t* event = nullptr;
  bool gone = false;
  while (snd_seq_event_input(watch_, &event) >= 0 && event) {
    const snd_seq_addr_t& addr = event->data.addr;
    if (event->type == SND_SEQ_EVENT_CLIENT_EXIT && addr.client == watchedClient_) gone = true;
    if (event->type == SND_SEQ_EVENT_PORT_EXIT && addr.client == watchedClient_ && addr.port == watchedPort_)
      gone = true;
    event = nullptr;
  }
  if (gone) Ended();
}

void TAlsaSeqInput::Ended() {
  if (ended_.exchange(true)) return;
  // Only the watching stops here: the owner closes the port when it hears of it.
  if (notifier_) notifier_->setEnabled(false);
  if (OnEnded) OnEnded();
}
