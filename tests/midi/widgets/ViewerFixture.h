#pragma once
// What the instrument and drum viewer tests share: the messages the
// recorder saw, the all-notes-off every way out sends, and a fixture that
// opens a viewer with or without the built-in synth.

#include "midi/MIDI.h"
#include "midi/RecorderBackend.h"

#include <QString>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace ViewerTesting {

using Msg = std::array<uint8_t, 3>;
using Msgs = std::vector<Msg>;

// All notes off on each of the sixteen channels, in order.
inline Msgs AllChannelsOff() {
  Msgs off;
  for (uint8_t c = 0; c < 16; ++c) off.push_back({static_cast<uint8_t>(0xB0 | c), 123, 0});
  return off;
}

template <class Viewer>
struct ViewerFixture : ::testing::Test {
  ViewerFixture() : midi(&recorder) {}

  // A fresh viewer, shown, with the recorder emptied of what came before.
  void Open(bool withDevice = true) {
    if (withDevice && !midi.IsOpen()) midi.OpenPort(kBuiltInSynthDevice);
    recorder.Clear();
    viewer = std::make_unique<Viewer>(midi);
    viewer->show();
  }

  TRecorderBackend recorder;
  TMIDI midi;
  std::unique_ptr<Viewer> viewer;
};

}  // namespace ViewerTesting
