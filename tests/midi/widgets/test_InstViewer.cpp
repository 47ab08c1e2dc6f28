// The instrument viewer: what it shows, what each control sends on channel 2
// and the text it builds, with and without an open MIDI device.

#include "midi/widgets/CheckList.h"
#include "midi/widgets/InstView.h"
#include "midi/widgets/ManyBtn.h"
#include "midi/widgets/RadioGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include "AccessibleNames.h"
#include "ViewerFixture.h"

#include <string>

namespace {

using namespace ViewerTesting;

constexpr uint8_t kCC = 0xB2;  // controller change on channel 2

struct InstViewerTest : ViewerFixture<TInstViewer> {
  void ClickCell(int n) {
    QTest::mouseClick(viewer->InstTest, Qt::LeftButton, {}, viewer->InstTest->CellRect(n).center());
  }
  void ChooseCategory(int index) { QTest::mouseClick(viewer->Categories->Button(index), Qt::LeftButton); }
  void Tick(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2)); }
};

TEST_F(InstViewerTest, OpensOnThePianosWithTheTextOfProgramOne) {
  Open();
  EXPECT_EQ(viewer->windowTitle(), QStringLiteral("楽器の試聴・選択"));
  EXPECT_EQ(viewer->Categories->ItemIndex(), 0);
  EXPECT_EQ(viewer->InstTest->Cells(), 8);
  EXPECT_EQ(viewer->InstTest->Captions().At(0), QStringLiteral("グランドピアノ"));
  EXPECT_EQ(viewer->InstTest->Captions().At(7), QStringLiteral("クラビコード"));
  EXPECT_EQ(viewer->InstTest->CellWidth(), 205);
  EXPECT_EQ(viewer->InstTest->CellHeight(), 24);
  EXPECT_EQ(viewer->InsertTo->text(), QStringLiteral("P1 "));
  EXPECT_EQ(viewer->InsertFor->text(), QStringLiteral(";グランドピアノ"));
  EXPECT_TRUE(viewer->NoteList->isEnabled());
  EXPECT_TRUE(viewer->NoteList->Checked(0));
  for (int i = 1; i < 8; ++i) EXPECT_FALSE(viewer->NoteList->Checked(i));
  EXPECT_EQ(viewer->CallMember->count(), 16);
  EXPECT_EQ(viewer->CallMember->currentIndex(), -1);
  EXPECT_EQ(viewer->Octvs->value(), 4);
  // Opening resets channel 2 and sends nothing else.
  EXPECT_EQ(recorder.Messages(), (Msgs{{kCC, 121, 0}, {kCC, 11, 100}, {kCC, 43, 100}}));
}

TEST_F(InstViewerTest, GuitarSecondCellSelectsTheSteelGuitar) {
  Open();
  ChooseCategory(3);
  EXPECT_EQ(viewer->InstTest->Captions().At(1), QStringLiteral("スチールギター"));
  recorder.Clear();
  ClickCell(2);
  // Program 25, all notes off, then the ticked test note ド of octave 4.
  EXPECT_EQ(recorder.Messages(), (Msgs{{0xC2, 25, 0}, {kCC, 123, 0}, {0x92, 60, 100}}));
  EXPECT_EQ(viewer->InsertTo->text(), QStringLiteral("P26 "));
  EXPECT_EQ(viewer->InsertFor->text(), QStringLiteral(";スチールギター"));
}

TEST_F(InstViewerTest, ChoosingACategoryChangesCaptionsButNotTheProgram) {
  Open();
  ChooseCategory(15);
  EXPECT_EQ(viewer->InstTest->Captions().At(7), QStringLiteral("銃声"));
  ChooseCategory(1);
  EXPECT_EQ(viewer->InstTest->Captions().At(0), QStringLiteral("チェレスタ"));
  for (const auto& m : recorder.Messages()) EXPECT_NE(m[0], 0xC2);
  EXPECT_EQ(viewer->InsertTo->text(), QStringLiteral("P1 "));
}

TEST_F(InstViewerTest, TestNotesFollowTheOctaveAndTheTicks) {
  Open();
  for (int i = 1; i < 8; ++i) Tick(viewer->NoteList->Box(i));  // every note
  const struct {
    int octave;
    int base;
  } cases[] = {{0, 12}, {3, 48}, {8, 108}};
  for (const auto& c : cases) {
    recorder.Clear();
    viewer->Octvs->setValue(c.octave);
    Msgs expected = {{kCC, 123, 0}};
    // ド ミ ソ シ ド♯ ファ ソ♯ ド↑, シ an octave above ド.
    for (int offset : {0, 4, 7, 12, 1, 5, 8, 13})
      expected.push_back({0x92, static_cast<uint8_t>(c.base + offset), 100});
    EXPECT_EQ(recorder.Messages(), expected) << "octave " << c.octave;
  }
  // Clearing a tick plays the rest at once.
  recorder.Clear();
  for (int i = 0; i < 8; ++i)
    if (i != 2) Tick(viewer->NoteList->Box(i));
  EXPECT_EQ(recorder.Messages().back(), (Msg{0x92, 108 + 7, 100}));
}

TEST_F(InstViewerTest, BarsSendTheirControllersAndShowInTheText) {
  Open();
  const struct {
    QScrollBar* bar;
    QCheckBox* box;
    int value;
    Msgs sent;
    QLabel* label;
    QString shown;
    QString insertTo;
  } cases[] = {
      {viewer->StereoBar, viewer->UseStereo, 10, {{kCC, 10, 74}, {kCC, 42, 74}}, viewer->Stereos, "+10", "P1 S+10 "},
      {viewer->StereoBar, viewer->UseStereo, -12, {{kCC, 10, 52}, {kCC, 42, 52}}, viewer->Stereos, "-12", "P1 S-12 "},
      {viewer->StereoBar, viewer->UseStereo, 0, {{kCC, 10, 64}, {kCC, 42, 64}}, viewer->Stereos, "0", "P1 S0 "},
      {viewer->ReborveBar, viewer->UseReborve, 100, {{kCC, 91, 100}}, viewer->Reborves, "100", "P1 R100 "},
      {viewer->ModulationBar, viewer->UseModulation, 5, {{kCC, 1, 5}, {kCC, 33, 5}}, viewer->Modulations, "5", "P1 W5 "},
      {viewer->CorlasBar, viewer->UseCorlas, 7, {{kCC, 93, 7}}, viewer->Corlass, "7", "P1 Q7 "},
      {viewer->BankBar, viewer->UseBank, 3, {{kCC, 0, 3}, {kCC, 32, 0}}, viewer->Banks, "3", "P1 /3 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bar->objectName().toStdString() + " " + std::to_string(c.value));
    if (!c.box->isChecked()) Tick(c.box);
    if (c.bar->value() == c.value) c.bar->setValue(c.value + 1);
    recorder.Clear();
    c.bar->setValue(c.value);
    EXPECT_EQ(recorder.Messages(), c.sent);
    EXPECT_EQ(c.label->text(), c.shown);
    EXPECT_EQ(viewer->InsertTo->text(), c.insertTo);  // updated at once, the reverb bar included
    Tick(c.box);
    EXPECT_EQ(viewer->InsertTo->text(), QStringLiteral("P1 "));
  }
}

TEST_F(InstViewerTest, TextPartsComeInTheirOwnOrder) {
  Open();
  ChooseCategory(3);
  ClickCell(1);
  viewer->StereoBar->setValue(10);
  Tick(viewer->UseStereo);
  Tick(viewer->UseReborve);
  EXPECT_EQ(viewer->InsertTo->text(), QStringLiteral("P25 S+10 R40 "));
  EXPECT_EQ(viewer->InsertFor->text(), QStringLiteral(";ナイロンギター"));
  viewer->BankBar->setValue(3);
  viewer->ModulationBar->setValue(5);
  viewer->CorlasBar->setValue(7);
  for (QCheckBox* box : {viewer->UseCorlas, viewer->UseModulation, viewer->UseBank}) Tick(box);
  EXPECT_EQ(viewer->InsertTo->text(), QStringLiteral("P25 /3 S+10 R40 W5 Q7 "));
}

TEST_F(InstViewerTest, ResetPutsTheBarsBackAndPlaysTheTestNotes) {
  Open();
  viewer->StereoBar->setValue(-20);
  viewer->ReborveBar->setValue(90);
  viewer->Octvs->setValue(6);
  recorder.Clear();
  QTest::mouseClick(viewer->ResetDev, Qt::LeftButton);
  EXPECT_EQ(viewer->StereoBar->value(), 0);
  EXPECT_EQ(viewer->ReborveBar->value(), 40);
  EXPECT_EQ(viewer->Octvs->value(), 4);
  EXPECT_EQ(viewer->Stereos->text(), QStringLiteral("0"));
  EXPECT_EQ(recorder.Messages(), (Msgs{{kCC, 121, 0}, {kCC, 11, 100}, {kCC, 43, 100},  // channel reset
                                       {kCC, 91, 40},                                   // reverb back
                                       {kCC, 10, 64}, {kCC, 42, 64},                    // pan back
                                       {kCC, 123, 0}, {0x92, 60, 100}}));               // octave back: plays
}

TEST_F(InstViewerTest, WithoutADeviceNothingSoundsAndTheTextStillFollows) {
  Open(false);
  EXPECT_FALSE(viewer->NoteList->isEnabled());
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(viewer->NoteList->Checked(i));
  ChooseCategory(3);
  ClickCell(2);
  viewer->StereoBar->setValue(30);
  QTest::mouseClick(viewer->StopVol, Qt::LeftButton);
  EXPECT_TRUE(recorder.log.empty());
  EXPECT_EQ(viewer->InsertFor->text(), QStringLiteral(";スチールギター"));
}

TEST_F(InstViewerTest, StopAndCloseSilenceEveryChannel) {
  Open();
  ClickCell(1);
  for (QPushButton* button : {viewer->StopVol, viewer->Close}) {
    recorder.Clear();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(recorder.Messages(), AllChannelsOff()) << button->objectName().toStdString();
  }
  EXPECT_EQ(viewer->result(), QDialog::Rejected);
  EXPECT_FALSE(viewer->isVisible());
}

TEST_F(InstViewerTest, MemberLetterGoesInFrontOfTheText) {
  Open();
  EXPECT_EQ(viewer->TextBefore(), QStringLiteral("P1 "));
  viewer->CallMember->setCurrentIndex(1);
  EXPECT_EQ(viewer->TextBefore(), QStringLiteral("@B  P1 "));
  viewer->CallMember->setCurrentIndex(15);
  EXPECT_EQ(viewer->TextBefore(), QStringLiteral("@Z  P1 "));
}

TEST_F(InstViewerTest, EveryControlHasAnAccessibleName) {
  Open();
  ExpectAccessibleNames(*viewer);
}

}  // namespace
