// A MIDI keyboard over the whole window: recorded input streams give the
// texts the piano palette's Shift+click gives and the notes on the output,
// the keyboard unplugged while in use, and the input port chosen in the
// settings dialog and kept in the settings file.

#include "HangGuard.h"
#include "MainWindowFixture.h"
#include "commands/CommandIds.h"
#include "dialogs/ENVDlg.h"
#include "midi/MIDIInput.h"
#include "editor/widgets/StatusPanels.h"
#include "midi/widgets/MIDIDevPiano.h"
#include "midi/widgets/VKeyboard.h"
#include "palettes/PalettePages.h"
#include "palettes/PianoPage.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <array>
#include <chrono>
#include <functional>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Messages = std::vector<std::array<uint8_t, 3>>;

const QString kKeyboard = QStringLiteral("Test Keyboard:Test Keyboard MIDI 1 20:0");
const QString kOther = QStringLiteral("Other Keyboard:Other Keyboard Port 24:0");

std::array<uint8_t, 3> On(uint8_t note) { return {0x90, note, 100}; }
std::array<uint8_t, 3> Off(uint8_t note) { return {0x80, note, 64}; }

class MidiInputTest : public MainWindowFixture {
 protected:
  // Starts with |port| saved as the input port (empty: none saved).
  void StartWithInput(const QString& port) {
    WriteAll(home.filePath(QStringLiteral("Orlenta.env")),
             ("[Personal]\r\nYourName=Tester\r\n[ZelmoENV]\r\nMidiInput=" + port + "\r\n").toUtf8());
    Start();
  }

  // The device open, keyboard insertion mode as the menu sets it, an empty
  // document and a clean recording.
  void OpenDevice(bool keyboardMode) {
    form->MenuItem(CommandId::UseDevice)->trigger();
    ASSERT_TRUE(datas->MIDI().IsOpen());
    if (keyboardMode) {
      form->MenuItem(CommandId::KeyboardMode)->trigger();
      ASSERT_TRUE(form->MenuItem(CommandId::KeyboardMode)->isChecked());
    }
    form->Edit->NewText(QString());
    midi.Clear();
  }

  // Plays |bytes| from the source's thread and lets the window take them.
  void Play(const Bytes& bytes, size_t piece = 2) {
    midiIn.Play(bytes, piece);
    QCoreApplication::processEvents();
  }

  // Note messages on the output, in order.
  Messages Notes() const {
    Messages notes;
    for (const auto& m : midi.Messages())
      if ((m[0] & 0xE0) == 0x80) notes.push_back(m);
    return notes;
  }

  TMIDIVote* Piano() const { return form->Palettes().Find<TPianoPage>()->Piano(); }

  QStringList Entries(const QComboBox* combo) const {
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i) entries << combo->itemText(i);
    return entries;
  }
};

TEST_F(MidiInputTest, RecordedStreamsInsertWhatShiftClickInsertsAndSoundOnTheOutput) {
  StartWithInput(kKeyboard);
  ASSERT_EQ(midiIn.openPort, kKeyboard);
  OpenDevice(true);
  TMIDIVote* piano = Piano();
  ASSERT_NE(piano, nullptr);
  ASSERT_EQ(piano->Octaves->value(), 4);  // the note keyboard shows notes 48 … 83

  const struct Case {
    const char* name;
    Bytes stream;
    const char* text;  // what the editor holds afterwards
    Messages notes;
  } cases[] = {
      {"a chord by running status, released by velocity 0 with a sysex between",
       {0x90, 60, 100, 64, 90, 0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7, 0x90, 60, 0, 64, 0},
       "dm",
       {On(60), On(64), Off(60), Off(64)}},
      {"up a third, with a clock byte inside the note-off",
       {0x90, 72, 80, 0x80, 0xF8, 72, 0},
       "<d",
       {On(72), Off(72)}},
      {"down to the lowest third, then below the keyboard",
       {0x91, 50, 70, 50, 0, 0x90, 36, 70, 0x80, 36, 64},
       ">>r>d",
       {On(50), Off(50), On(36), Off(36)}},
      {"above the keyboard, on another channel",
       {0x9F, 85, 1, 0x8F, 85, 0},
       "<<<<d+",
       {On(85), Off(85)}},
      {"a note coming back through a MIDI thru is not struck again",
       {0x90, 67, 100, 0x90, 67, 100, 0x80, 67, 0, 0x80, 67, 0},
       ">>s",
       {On(67), Off(67)}},
      {"other messages and stray data bytes between notes",
       {0x7F, 0xB0, 64, 127, 0xC0, 5, 0xE0, 0, 64, 0xD0, 9, 0x90, 71, 60, 71, 0},
       "c",
       {On(71), Off(71)}},
  };
  QString text;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    midi.Clear();
    Play(c.stream);
    text += QString::fromLatin1(c.text);
    EXPECT_EQ(form->Edit->toPlainText(), text);
    EXPECT_EQ(Notes(), c.notes);
  }
  // Each note went in on its own, so each is one undo step.
  form->Edit->undo();
  EXPECT_EQ(form->Edit->toPlainText(), text.chopped(1));
  EXPECT_EQ(prompt.unexpected, 0);
}

TEST_F(MidiInputTest, AMidiNoteAndAShiftClickShareTheOctaveMarks) {
  StartWithInput(kKeyboard);
  OpenDevice(true);
  TMIDIVote* piano = Piano();
  piano->ShiftDown = [] { return true; };
  Play({0x90, 84, 100, 84, 0});  // third 3: one above the keyboard
  piano->VKeyboard->PressKey(0);  // Shift+click on the lowest key
  piano->VKeyboard->ReleaseKey(0);
  Play({0x90, 60, 100, 60, 0});
  EXPECT_EQ(form->Edit->toPlainText(), QStringLiteral("<<d>>>d<d"));
  EXPECT_EQ(piano->KeyboardThird(), 1);
}

TEST_F(MidiInputTest, OutsideKeyboardModeNotesOnlySound) {
  StartWithInput(kKeyboard);
  OpenDevice(false);
  Play({0x90, 60, 100, 62, 100, 60, 0, 62, 0});
  EXPECT_EQ(form->Edit->toPlainText(), QString());
  EXPECT_FALSE(form->Edit->Modified());
  EXPECT_EQ(Notes(), (Messages{On(60), On(62), Off(60), Off(62)}));
  // And in the background nothing is taken at all.
  datas->ApplicationDeactivate();
  form->MenuItem(CommandId::KeyboardMode)->trigger();
  Play({0x90, 64, 100, 64, 0});
  EXPECT_EQ(form->Edit->toPlainText(), QString());
}

TEST_F(MidiInputTest, AKeyboardUnpluggedInUseEndsQuietlyOnceAndComesBackThroughTheSettings) {
  StartWithInput(kKeyboard);
  OpenDevice(true);
  Play({0x90, 60, 100});  // held down while the cable goes
  midiIn.Unplug();
  QCoreApplication::processEvents();
  EXPECT_EQ(midiIn.openPort, QString());
  EXPECT_FALSE(datas->MidiInput().IsOpen());
  EXPECT_EQ(form->StatusBar->currentMessage(), TMIDIInput::EndedMessage(kKeyboard));
  EXPECT_EQ(Notes(), (Messages{On(60), Off(60)})) << "the held note is released";
  EXPECT_EQ(prompt.unexpected, 0);
  EXPECT_TRUE(prompt.asked.empty()) << "no message box for an unplugged keyboard";
  // Later bytes of the gone port change nothing; the editor works on.
  Play({0x90, 62, 100});
  EXPECT_EQ(form->Edit->toPlainText(), QStringLiteral("d"));
  form->MenuItem(CommandId::KeyboardMode)->trigger();
  QTest::keyClicks(form->Edit, "x");
  EXPECT_EQ(form->Edit->toPlainText(), QStringLiteral("dx"));
  form->MenuItem(CommandId::KeyboardMode)->trigger();

  // Plugged in again under another client number: the settings dialog
  // shows it as the saved port, and OK reads it again.
  const QString replugged = QStringLiteral("Test Keyboard:Test Keyboard MIDI 1 28:0");
  midiIn.ports.prepend(replugged);
  RunSettingsDialog([&](TOrlentaENVDialog& d) { EXPECT_EQ(d.MIDIInput->currentData().toString(), replugged); }, true);
  EXPECT_EQ(midiIn.openPort, replugged);
  Play({0x90, 64, 100, 64, 0});
  EXPECT_EQ(form->Edit->toPlainText(), QStringLiteral("dxm"));
  EXPECT_EQ(prompt.unexpected, 0);
}

TEST_F(MidiInputTest, TheChosenPortRoundTripsThroughTheSettingsFile) {
  StartWithInput(QString());
  EXPECT_EQ(midiIn.opens, 0) << "no input by default";
  RunSettingsDialog(
      [&](TOrlentaENVDialog& d) {
        EXPECT_TRUE(d.MIDIInput->isEnabled());
        EXPECT_EQ(Entries(d.MIDIInput), (QStringList{QStringLiteral("なし"), kKeyboard, kOther}));
        EXPECT_EQ(d.MIDIInput->currentIndex(), 0);
        d.MIDIInput->setCurrentIndex(2);
      },
      true);
  EXPECT_EQ(midiIn.openPort, kOther);
  EXPECT_EQ(form->Settings().MidiInput, kOther);
  ASSERT_TRUE(form->close());
  form.reset();
  EXPECT_TRUE(ReadAll(home.filePath(QStringLiteral("Orlenta.env"))).contains("MidiInput=" + kOther.toUtf8() + "\r\n"));
  EXPECT_EQ(midiIn.openPort, QString()) << "closed with the window";

  Start();
  EXPECT_EQ(midiIn.openPort, kOther);
  // Cancel changes nothing; "なし" on OK closes the input and is kept.
  RunSettingsDialog([&](TOrlentaENVDialog& d) { d.MIDIInput->setCurrentIndex(0); }, false);
  EXPECT_EQ(midiIn.openPort, kOther);
  RunSettingsDialog([&](TOrlentaENVDialog& d) { d.MIDIInput->setCurrentIndex(0); }, true);
  EXPECT_EQ(midiIn.openPort, QString());
  EXPECT_EQ(form->Settings().MidiInput, QString());
  EXPECT_EQ(prompt.unexpected, 0);
}

TEST_F(MidiInputTest, ASavedPortThatIsGoneStartsWithoutInputAndWithoutAMessageBox) {
  const QString gone = QStringLiteral("Gone Keyboard:Gone Keyboard MIDI 1 32:0");
  StartWithInput(gone);
  EXPECT_FALSE(datas->MidiInput().IsOpen());
  EXPECT_TRUE(prompt.asked.empty());
  EXPECT_TRUE(form->StatusBar->currentMessage().contains(gone));
  // The dialog keeps it selected, so an OK about something else keeps it.
  RunSettingsDialog(
      [&](TOrlentaENVDialog& d) {
        EXPECT_EQ(d.MIDIInput->currentText(), QStringLiteral("(見つからないポート) ") + gone);
      },
      true);
  EXPECT_EQ(form->Settings().MidiInput, gone);
  EXPECT_TRUE(prompt.asked.empty());
}

TEST_F(MidiInputTest, APortChosenButGoneByOkSaysSoInABox) {
  StartWithInput(QString());
  prompt.messageAnswers.push_back(pbOk);
  RunSettingsDialog(
      [&](TOrlentaENVDialog& d) {
        d.MIDIInput->setCurrentIndex(1);
        midiIn.ports.removeAll(kKeyboard);  // unplugged while the dialog was open
      },
      true);
  ASSERT_EQ(prompt.MessageTexts().size(), 1);
  EXPECT_TRUE(prompt.MessageTexts()[0].contains(kKeyboard));
  EXPECT_FALSE(datas->MidiInput().IsOpen());
  EXPECT_EQ(prompt.unexpected, 0);
}

TEST_F(MidiInputTest, WithoutASequencerTheChoiceIsDisabledAndNothingElseChanges) {
  midiIn.available = false;
  StartWithInput(kKeyboard);
  EXPECT_FALSE(datas->MidiInput().IsOpen());
  EXPECT_TRUE(prompt.asked.empty());
  RunSettingsDialog(
      [&](TOrlentaENVDialog& d) {
        EXPECT_FALSE(d.MIDIInput->isEnabled());
        EXPECT_FALSE(d.MIDIInput->toolTip().isEmpty());
        EXPECT_TRUE(d.MIDIDevice->isEnabled());
      },
      true);
  EXPECT_EQ(form->Settings().MidiInput, kKeyboard) << "kept for a machine that has the sequencer again";
  EXPECT_TRUE(prompt.asked.empty());
}

}  // namespace
