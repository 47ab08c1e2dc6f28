// The sound control palette: what each control sends, the reset button and
// sending the whole state after the device opens.

#include "midi/DeviceSwitch.h"
#include "midi/MIDI.h"
#include "midi/widgets/MIDIDevCtrl.h"
#include "midi/RecorderBackend.h"
#include "common/ScriptedPrompt.h"
#include "WaitForWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

using Msg = std::array<uint8_t, 3>;
using Msgs = std::vector<Msg>;

// The same controller pair on channel 0 and then on channel 1.
Msgs OnBothChannels(std::initializer_list<Msg> messages) {
  Msgs out;
  for (uint8_t channel : {0, 1}) {
    for (Msg m : messages) out.push_back({static_cast<uint8_t>(m[0] | channel), m[1], m[2]});
  }
  return out;
}

Msgs ResetOfAllChannels() {
  Msgs out;
  for (uint8_t c = 0; c < 16; ++c) {
    const auto status = static_cast<uint8_t>(0xB0 | c);
    out.push_back({status, 121, 0});
    out.push_back({status, 11, 100});
    out.push_back({status, 43, 100});
  }
  return out;
}

Msgs Concat(std::initializer_list<Msgs> parts) {
  Msgs out;
  for (const Msgs& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

struct MidiWidgetsSoundCtrl : ::testing::Test {
  MidiWidgetsSoundCtrl() : midi(&recorder), ctrl(&midi) {
    midi.OpenPort(kBuiltInSynthDevice);
    recorder.Clear();
  }

  TRecorderBackend recorder;
  TMIDI midi;
  TSoundCtrl ctrl;
};

TEST_F(MidiWidgetsSoundCtrl, StartsInItsDesignedState) {
  ASSERT_EQ(ctrl.Instruments->count(), 128);
  ASSERT_EQ(ctrl.TInstruments->count(), 128);
  EXPECT_EQ(ctrl.Instruments->itemText(0), QStringLiteral("グランドピアノ"));
  EXPECT_EQ(ctrl.TInstruments->itemText(127), QStringLiteral("銃声"));
  EXPECT_EQ(ctrl.Instruments->currentIndex(), 0);
  EXPECT_EQ(ctrl.TInstruments->currentIndex(), 0);
  EXPECT_FALSE(ctrl.UseToneBankChecked());

  const struct {
    QScrollBar* bar;
    QLabel* label;
    int minimum, maximum, value;
  } bars[] = {{ctrl.StereoBar, ctrl.Stereos, -64, 64, 0},
              {ctrl.ReborveBar, ctrl.Reborves, 0, 127, 40},
              {ctrl.ModulationBar, ctrl.Modulations, 0, 127, 0},
              {ctrl.CorlasBar, ctrl.Corlass, 0, 127, 0},
              {ctrl.BankBar, ctrl.Banks, 0, 127, 0}};
  for (const auto& b : bars) {
    SCOPED_TRACE(b.bar->objectName().toStdString());
    EXPECT_EQ(b.bar->minimum(), b.minimum);
    EXPECT_EQ(b.bar->maximum(), b.maximum);
    EXPECT_EQ(b.bar->value(), b.value);
    EXPECT_EQ(b.bar->singleStep(), 1);
    EXPECT_EQ(b.bar->pageStep(), 10);
    EXPECT_EQ(b.label->text(), QString::number(b.value));
  }
  // Building the palette sends nothing, and calling the list set-up again
  // neither duplicates entries nor sends.
  ctrl.InitInstrumentLists();
  EXPECT_EQ(ctrl.Instruments->count(), 128);
  EXPECT_TRUE(recorder.Messages().empty());
  // The tooltip is the hint's text before the bar, with real line breaks.
  EXPECT_EQ(ctrl.UseToneBank->toolTip(),
            QStringLiteral("トーンバンク楽器を使用するかどうかを指定します。\nトーンバンク楽器には、メイン楽器と同じ設定がなされます。"));
}

TEST_F(MidiWidgetsSoundCtrl, EachBarShowsItsValueAndSendsItToBothChannels) {
  const struct {
    const char* name;
    QScrollBar* TSoundCtrl::*bar;
    QLabel* TSoundCtrl::*label;
    int value;
    const char* shown;
    Msgs sent;
  } cases[] = {
      {"pan far left", &TSoundCtrl::StereoBar, &TSoundCtrl::Stereos, -64, "-64", OnBothChannels({{0xB0, 10, 0}, {0xB0, 42, 0}})},
      {"pan right of centre", &TSoundCtrl::StereoBar, &TSoundCtrl::Stereos, 12, "12", OnBothChannels({{0xB0, 10, 76}, {0xB0, 42, 76}})},
      // 64 + 64 is 128, one past the controller range: sent as 127.
      {"pan far right", &TSoundCtrl::StereoBar, &TSoundCtrl::Stereos, 64, "64", OnBothChannels({{0xB0, 10, 127}, {0xB0, 42, 127}})},
      {"reverb", &TSoundCtrl::ReborveBar, &TSoundCtrl::Reborves, 100, "100", OnBothChannels({{0xB0, 91, 100}})},
      {"modulation", &TSoundCtrl::ModulationBar, &TSoundCtrl::Modulations, 30, "30", OnBothChannels({{0xB0, 1, 30}, {0xB0, 33, 30}})},
      {"chorus", &TSoundCtrl::CorlasBar, &TSoundCtrl::Corlass, 7, "7", OnBothChannels({{0xB0, 93, 7}})},
      {"bank", &TSoundCtrl::BankBar, &TSoundCtrl::Banks, 5, "5", OnBothChannels({{0xB0, 0, 5}, {0xB0, 32, 0}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    recorder.Clear();
    (ctrl.*c.bar)->setValue(c.value);
    EXPECT_EQ((ctrl.*c.label)->text(), QString::fromLatin1(c.shown));
    EXPECT_EQ(recorder.Messages(), c.sent);
  }
}

TEST_F(MidiWidgetsSoundCtrl, ArrowKeysMoveEachBarTheWayItsValueReads) {
  // Left and Down lower, Right and Up raise; the page keys, Home and End
  // keep their scroll bar meaning.
  const struct {
    Qt::Key key;
    int change;  // from 20, with a single step of 1 and a page of 10
  } keys[] = {{Qt::Key_Left, -1}, {Qt::Key_Down, -1}, {Qt::Key_Right, +1}, {Qt::Key_Up, +1},
              {Qt::Key_PageUp, -10}, {Qt::Key_PageDown, +10}};
  for (QScrollBar* bar : {ctrl.StereoBar, ctrl.ReborveBar, ctrl.ModulationBar, ctrl.CorlasBar, ctrl.BankBar}) {
    SCOPED_TRACE(bar->objectName().toStdString());
    for (const auto& k : keys) {
      SCOPED_TRACE(QKeySequence(k.key).toString().toStdString());
      bar->setValue(20);
      QTest::keyClick(bar, k.key);
      EXPECT_EQ(bar->value(), 20 + k.change);
    }
    QTest::keyClick(bar, Qt::Key_Home);
    EXPECT_EQ(bar->value(), bar->minimum());
    QTest::keyClick(bar, Qt::Key_Left);
    EXPECT_EQ(bar->value(), bar->minimum()) << "stops at its end";
    QTest::keyClick(bar, Qt::Key_End);
    EXPECT_EQ(bar->value(), bar->maximum());
  }
  // A key press sends like any other change: reverb one lower on both channels.
  ctrl.ReborveBar->setValue(40);
  recorder.Clear();
  QTest::keyClick(ctrl.ReborveBar, Qt::Key_Left);
  EXPECT_EQ(ctrl.Reborves->text(), QStringLiteral("39"));
  EXPECT_EQ(recorder.Messages(), OnBothChannels({{0xB0, 91, 39}}));
}

TEST_F(MidiWidgetsSoundCtrl, ValueLabelsKeepClearOfTheNextCaption) {
  ctrl.resize(686, 140);
  ctrl.show();
  ASSERT_TRUE(WaitForWindowExposed(&ctrl));
  // The left column's values and the right column's captions, row by row.
  const struct {
    QLabel* value;
    QLabel* nextCaption;
  } pairs[] = {{ctrl.Stereos, ctrl.Label10}, {ctrl.Modulations, ctrl.Label12}};
  for (const auto& p : pairs) {
    SCOPED_TRACE(p.value->objectName().toStdString());
    // The widest value the bar can show, drawn where the label draws it.
    const int textRight = p.value->geometry().right();
    const int textWidth = p.value->fontMetrics().horizontalAdvance(QStringLiteral("-64"));
    EXPECT_GE(p.value->width(), textWidth);
    const int captionLeft = p.nextCaption->geometry().left();
    EXPECT_GE(captionLeft - textRight, 12) << "value ends at " << textRight << ", caption starts at " << captionLeft;
  }
}

TEST_F(MidiWidgetsSoundCtrl, InstrumentBoxesChangeTheProgramOfTheirOwnChannel) {
  ctrl.Instruments->setCurrentIndex(40);
  ctrl.TInstruments->setCurrentIndex(127);
  EXPECT_EQ(recorder.Messages(), (Msgs{{0xC0, 40, 0}, {0xC1, 127, 0}}));
  EXPECT_EQ(midi.Channels(0).Program(), 40);
  EXPECT_EQ(midi.Channels(1).Program(), 127);
}

TEST_F(MidiWidgetsSoundCtrl, SteppingAnInstrumentSendsItsProgramAndStopsAtTheEnds) {
  ctrl.StepInstrument(1);
  ctrl.StepInstrument(-1);
  ctrl.StepInstrument(-1);  // already the first entry: nothing to send
  ctrl.TInstruments->setCurrentIndex(127);
  recorder.Clear();
  ctrl.StepToneBankInstrument(1);
  ctrl.StepToneBankInstrument(-2);
  EXPECT_EQ(ctrl.Instruments->currentIndex(), 0);
  EXPECT_EQ(ctrl.TInstruments->currentIndex(), 125);
  EXPECT_EQ(recorder.Messages(), (Msgs{{0xC1, 125, 0}}));
}

TEST_F(MidiWidgetsSoundCtrl, ToneBankBoxReportsItsStateAndSendsNothing) {
  std::vector<bool> reported;
  ctrl.OnUseToneBankChange = [&](bool on) { reported.push_back(on); };
  ctrl.show();
  QTest::mouseClick(ctrl.UseToneBank, Qt::LeftButton);
  QTest::mouseClick(ctrl.UseToneBank, Qt::LeftButton);
  EXPECT_EQ(reported, (std::vector<bool>{true, false}));
  EXPECT_TRUE(recorder.Messages().empty());
}

TEST_F(MidiWidgetsSoundCtrl, ResetInItsResetStateSendsOnlyProgramsAndTheChannelResets) {
  ctrl.ResetAllControlerClick();
  EXPECT_EQ(recorder.Messages(), Concat({{{0xC0, 0, 0}, {0xC1, 0, 0}}, ResetOfAllChannels()}));
}

TEST_F(MidiWidgetsSoundCtrl, ResetMovesOnlyTheBarsThatAreOffTheirResetPosition) {
  ctrl.Instruments->setCurrentIndex(9);
  ctrl.TInstruments->setCurrentIndex(3);
  ctrl.UseToneBank->setChecked(true);
  ctrl.StereoBar->setValue(-10);
  ctrl.CorlasBar->setValue(50);
  recorder.Clear();

  ctrl.ResetAllControlerClick();

  EXPECT_EQ(recorder.Messages(), Concat({{{0xC0, 0, 0}, {0xC1, 0, 0}},
                                         OnBothChannels({{0xB0, 10, 64}, {0xB0, 42, 64}}),
                                         OnBothChannels({{0xB0, 93, 0}}),
                                         ResetOfAllChannels()}));
  EXPECT_EQ(ctrl.Instruments->currentIndex(), 0);
  EXPECT_EQ(ctrl.TInstruments->currentIndex(), 0);
  EXPECT_EQ(ctrl.Stereos->text(), "0");
  EXPECT_EQ(ctrl.Corlass->text(), "0");
  EXPECT_TRUE(ctrl.UseToneBankChecked()) << "the tone bank is not part of the reset";
}

TEST_F(MidiWidgetsSoundCtrl, ApplyToDeviceSendsTheWholeStateInOrder) {
  ctrl.Instruments->setCurrentIndex(56);
  ctrl.TInstruments->setCurrentIndex(48);
  ctrl.StereoBar->setValue(-64);
  ctrl.ReborveBar->setValue(0);
  ctrl.ModulationBar->setValue(127);
  ctrl.CorlasBar->setValue(20);
  ctrl.BankBar->setValue(8);
  recorder.Clear();

  ctrl.ApplyToDevice();

  EXPECT_EQ(recorder.Messages(), Concat({{{0xC0, 56, 0}, {0xC1, 48, 0}},
                                         OnBothChannels({{0xB0, 10, 0}, {0xB0, 42, 0}}),
                                         OnBothChannels({{0xB0, 91, 0}}),
                                         OnBothChannels({{0xB0, 1, 127}, {0xB0, 33, 127}}),
                                         OnBothChannels({{0xB0, 93, 20}}),
                                         OnBothChannels({{0xB0, 0, 8}, {0xB0, 32, 0}})}));
}

TEST(MidiWidgetsSoundCtrlDevice, ChangesWhileClosedReachTheDeviceWhenItOpensBeforeTheTestTone) {
  TScriptedPrompt prompt;
  TRecorderBackend recorder;
  TMIDI midi(&recorder);
  midi.Channels(0).SetWaitFunction([](uint32_t) {});
  TSoundCtrl ctrl(&midi);
  TDeviceSwitch deviceSwitch(midi);
  deviceSwitch.OnApplyToDevice = [&] { ctrl.ApplyToDevice(); };

  ctrl.Instruments->setCurrentIndex(73);
  ctrl.StereoBar->setValue(20);
  EXPECT_EQ(ctrl.Stereos->text(), "20");
  EXPECT_TRUE(recorder.log.empty()) << "nothing is sent while the device is closed";

  deviceSwitch.UseDeviceClick();
  ASSERT_TRUE(midi.IsOpen());
  const Msgs sent = recorder.Messages();
  const auto program = std::find(sent.begin(), sent.end(), Msg{0xC0, 73, 0});
  const auto pan = std::find(sent.begin(), sent.end(), Msg{0xB1, 10, 84});
  const auto tone = std::find(sent.begin(), sent.end(), Msg{0x90, 60, 100});
  ASSERT_NE(program, sent.end());
  ASSERT_NE(pan, sent.end());
  ASSERT_NE(tone, sent.end());
  EXPECT_LT(program, pan);
  EXPECT_LT(pan, tone);
}

TEST(MidiWidgetsSoundCtrlStandalone, WorksWithoutAPort) {
  TSoundCtrl ctrl(nullptr);
  ctrl.BankBar->setValue(3);
  ctrl.ResetAllControlerClick();
  ctrl.ApplyToDevice();
  EXPECT_EQ(ctrl.Banks->text(), "0");
}

}  // namespace
