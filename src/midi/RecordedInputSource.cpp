#include "midi/RecordedInputSource.h"

#include <algorithm>
#include <thread>

bool TRecordedInputSource::Open(const QString& port, QString& error) {
  Close();
  if (!available || !ports.contains(port)) {
    error = QStringLiteral("MIDI入力ポート「%1」が見つかりません。").arg(port);
    return false;
  }
  openPort = port;
  ++opens;
  return true;
}

void TRecordedInputSource::Close() {
  if (openPort.isEmpty()) return;
  openPort.clear();
  ++closes;
}

void TRecordedInputSource::Play(const std::vector<uint8_t>& bytes, size_t piece) {
  if (openPort.isEmpty() || !OnBytes) return;
  piece = std::max<size_t>(piece, 1);
  std::thread reader([&] {
    for (size_t at = 0; at < bytes.size(); at += piece)
      OnBytes(bytes.data() + at, std::min(piece, bytes.size() - at));
  });
  reader.join();
}

void TRecordedInputSource::Unplug() {
  if (openPort.isEmpty()) return;
  ports.removeAll(openPort);
  if (!OnEnded) return;
  std::thread reader([this] { OnEnded(); });
  reader.join();
}
