// The ALSA sequencer input with a real sequencer: a virtual keyboard made
// with ALSA plays into our input port, then goes away.  Skipped where the
// machine has no sequencer (/dev/snd/seq).

#include "midi/AlsaSeqInput.h"
#include "midi/MIDIInputParser.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <alsa/asoundlib.h>
#include <unistd.h>

#include <QCoreApplication>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

bool WaitFor(const std::function<bool()>& done) { return WaitUntil(done, "the sequencer's events"); }

TEST(AlsaSeqInput, AVirtualKeyboardPlaysIntoOurPortAndIsHeardLeaving) {
  if (::access("/dev/snd/seq", F_OK) != 0) GTEST_SKIP() << "no ALSA sequencer (/dev/snd/seq)";
  int argc = 1;
  char program[] = "test_AlsaSeqInput";
  char* argv[] = {program, nullptr};
  QCoreApplication app(argc, argv);

  snd_seq_t* keyboard = nullptr;
  ASSERT_GE(snd_seq_open(&keyboard, "default", SND_SEQ_OPEN_OUTPUT, 0), 0);
  snd_seq_set_client_name(keyboard, "Virtual Keyboard");
  const int port = snd_seq_create_simple_port(keyboard, "Virtual Keys", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                              SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
  ASSERT_GE(port, 0);

  TAlsaSeqInput input;
  ASSERT_TRUE(input.Available());
  QString name;
  for (const QString& listed : input.Ports()) {
    if (listed.startsWith(QStringLiteral("Virtual Keyboard:Virtual Keys"))) name = listed;
    EXPECT_FALSE(listed.startsWith(QStringLiteral("Orlenta:"))) << "our own ports are never offered";
  }
  ASSERT_FALSE(name.isEmpty());

  std::mutex lock;
  std::vector<uint8_t> received;
  std::atomic<bool> ended{false};
  input.OnBytes = [&](const uint8_t* bytes, size_t size) {
    const std::lock_guard<std::mutex> guard(lock);
    received.insert(received.end(), bytes, bytes + size);
  };
  input.OnEnded = [&] { ended = true; };
  QString error;
  ASSERT_TRUE(input.Open(name, error)) << error.toStdString();

  for (const auto& [note, velocity] : {std::pair<int, int>{60, 100}, {60, 0}}) {
    snd_seq_event_t event;
    snd_seq_ev_clear(&event);
    snd_seq_ev_set_source(&event, port);
    snd_seq_ev_set_subs(&event);
    snd_seq_ev_set_direct(&event);
    snd_seq_ev_set_noteon(&event, 0, note, velocity);
    ASSERT_GE(snd_seq_event_output_direct(keyboard, &event), 0);
  }
  ASSERT_TRUE(WaitFor([&] {
    const std::lock_guard<std::mutex> guard(lock);
    return received.size() >= 6;
  }));
  TMIDIInputParser parser;
  std::vector<uint8_t> bytes;
  {
    const std::lock_guard<std::mutex> guard(lock);
    bytes = received;
  }
  const std::vector<TMIDINoteEvent> notes = parser.Feed(bytes);
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0], (TMIDINoteEvent{true, 0, 60, 100}));
  EXPECT_FALSE(notes[1].on);

  // Unplugged: the keyboard's client leaves the sequencer.
  snd_seq_close(keyboard);
  EXPECT_TRUE(WaitFor([&] { return ended.load(); }));
  input.Close();
  EXPECT_FALSE(input.IsOpen());
}

}  // namespace
