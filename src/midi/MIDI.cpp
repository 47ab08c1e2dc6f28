#include "midi/MIDI.h"

#include "midi/TracePort.h"

TMIDI::TMIDI(TMIDIBackend* backend) : backend_(backend) {
  for (int i = 0; i < 16; ++i) {
    channels_[i].SetChannel(i);
    channels_[i].OnError = [this](const QString& text) {
      if (OnError) OnError(text);
    };
  }
}

TMIDI::~TMIDI() { ClosePort(); }

TMIDIDevice& TMIDI::Channels(int i) { return channels_.at(static_cast<size_t>(i)); }

bool TMIDI::OpenPort(int deviceId) {
  if (port_) return false;
  int errorCode = MidiError::NoError;
  std::unique_ptr<TMIDIPort> port = backend_ ? backend_->Open(deviceId, errorCode) : nullptr;
  if (!port) {
    if (errorCode == MidiError::NoError) errorCode = MidiError::NoDevice;
    const QString text = ErrorText(errorCode);
    if (!text.isEmpty() && OnError) OnError(text);
    return false;
  }
  port_ = WrapWithTrace(std::move(port));
  deviceId_ = deviceId;
  for (TMIDIDevice& channel : channels_) channel.SetHandle(port_.get());
  return true;
}

void TMIDI::ClosePort() {
  if (!port_) return;
  // An external instrument keeps sounding whatever was held when the port
  // closes; release every note first.
  AllNotesOffAll();
  port_->Reset();
  for (TMIDIDevice& channel : channels_) channel.SetHandle(nullptr);
  port_.reset();
}

void TMIDI::NoteOnChannels(const std::vector<uint8_t>& channels, const TNoteArray& notes) {
  for (uint8_t note : notes) {
    if (note > 127) continue;
    for (uint8_t ch : channels) {
      if (ch > 15) continue;
      TMIDIDevice& channel = channels_[ch];
      channel.Send(0x90, note, channel.Velocity());
    }
  }
}

void TMIDI::NoteOffChannels(const std::vector<uint8_t>& channels, const TNoteArray& notes) {
  for (uint8_t note : notes) {
    if (note > 127) continue;
    for (uint8_t ch : channels) {
      if (ch > 15) continue;
      TMIDIDevice& channel = channels_[ch];
      channel.Send(0x80, note, channel.OffVelocity());
    }
  }
}

void TMIDI::ResetAll() {
  for (TMIDIDevice& channel : channels_) channel.ResetChannel();
}

void TMIDI::AllNotesOffAll() {
  for (TMIDIDevice& channel : channels_) channel.AllNotesOff();
}

QString TMIDI::ErrorText(int code) {
  switch (code) {
    case MidiError::BadDeviceId:
      return QStringLiteral("指定されたデバイスIDは範囲外です。");
    case MidiError::Allocated:
      return QStringLiteral("指定されたリソースはすでに割り当てられています。");
    case MidiError::NoMemory:
      return QStringLiteral("メモリの確保またはロックに失敗しました。");
    case MidiError::InvalidFlag:
      return QStringLiteral("指定されたハンドルまたはフラグは無効です。");
    case MidiError::NoDevice:
      return QStringLiteral("MIDIポートが見つかりません。");
    default:
      return QString();
  }
}
