// The drum viewer: what it shows, the drums and pitch bends it sends on
// channel 9, the pattern Shift+clicks build and the pattern's history.

#include "common/HistoryLists.h"
#include "dialogs/HistoryCombo.h"
#include "midi/widgets/CheckList.h"
#include "midi/widgets/DramView.h"
#include "midi/widgets/ManyBtn.h"
#include "midi/widgets/RadioGroup.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "AccessibleNames.h"
#include "ViewerFixture.h"
#include "WaitForWindow.h"
#include "FreshHistory.h"

namespace {

using namespace ViewerTesting;

constexpr uint8_t kCC = 0xB9;  // controller change on channel 9

struct DramViewerTest : ViewerFixture<TDramViewer> {
  TFreshHistory history;

  void Drum(int octave, int cell, Qt::KeyboardModifiers modifiers = Qt::ShiftModifier) {
    viewer->Categories->Button(octave - 1)->click();
    QTest::mouseClick(viewer->DramTest, Qt::LeftButton, modifiers, viewer->DramTest->CellRect(cell).center());
  }
};

TEST_F(DramViewerTest, OpensOnTheFirstDrumOctave) {
  Open();
  EXPECT_EQ(viewer->windowTitle(), QStringLiteral("ドラムの視聴・選択"));
  ASSERT_EQ(viewer->Categories->Count(), 6);
  EXPECT_EQ(viewer->Categories->Button(5)->text(), QStringLiteral("o6"));
  EXPECT_EQ(viewer->Categories->ItemIndex(), 0);
  EXPECT_EQ(viewer->DramTest->Cells(), 12);
  EXPECT_EQ(viewer->DramTest->Cols(), 2);
  EXPECT_EQ(viewer->DramTest->CellWidth(), 134);
  EXPECT_EQ(viewer->DramTest->CellHeight(), 18);
  EXPECT_FALSE(viewer->DramTest->Captions().At(11).isEmpty());
  EXPECT_TRUE(viewer->PitchList->isEnabled());
  for (int i = 0; i < 5; ++i) EXPECT_EQ(viewer->PitchList->Checked(i), i == 2) << i;
  EXPECT_EQ(recorder.Messages(), (Msgs{{kCC, 121, 0}, {kCC, 11, 100}, {kCC, 43, 100}}));
}

TEST_F(DramViewerTest, AClickPlaysTheDrumAtEachTickedBendInOrder) {
  Open();
  for (int i : {0, 1, 3, 4}) viewer->PitchList->Box(i)->click();
  recorder.Clear();
  Drum(1, 1, Qt::NoModifier);
  Msgs expected = {{kCC, 123, 0}};
  // ピッチ++ bends down, ピッチ-- up: 64 + offset in the upper seven bits.
  for (uint8_t bend : {32, 48, 64, 80, 96}) {
    expected.push_back({0xE9, 0, bend});
    expected.push_back({0x99, 24, 100});
  }
  EXPECT_EQ(recorder.Messages(), expected);
  EXPECT_TRUE(viewer->Pattern->currentText().isEmpty());  // no Shift: nothing written

  // Nothing ticked: nothing plays.
  for (int i = 0; i < 5; ++i) viewer->PitchList->Box(i)->click();
  recorder.Clear();
  Drum(2, 3, Qt::NoModifier);
  EXPECT_EQ(recorder.Messages(), (Msgs{{kCC, 123, 0}}));
}

TEST_F(DramViewerTest, UnnamedDrumsPastTheSixtyFourth) {
  Open();
  viewer->Categories->Button(5)->click();
  for (int cell = 1; cell <= 12; ++cell)
    EXPECT_EQ(viewer->DramTest->Captions().At(cell - 1) == QStringLiteral("名称不明"), cell >= 5) << cell;
  const struct {
    int cell;
    uint8_t key;
  } cases[] = {{4, 87}, {5, 88}, {12, 95}};
  for (const auto& c : cases) {
    recorder.Clear();
    Drum(6, c.cell, Qt::NoModifier);
    EXPECT_EQ(recorder.Messages(), (Msgs{{kCC, 123, 0}, {0xE9, 0, 64}, {0x99, c.key, 100}})) << c.cell;
  }
}

TEST_F(DramViewerTest, ShiftClicksBuildThePatternWithOctaveMarks) {
  Open();
  Drum(1, 1);
  Drum(2, 3);
  Drum(2, 2);
  Drum(4, 1);
  EXPECT_EQ(viewer->PatternText(), QStringLiteral("o1d<rd+o4d"));
  Drum(3, 12);  // one octave down
  Drum(3, 5, Qt::NoModifier);
  EXPECT_EQ(viewer->PatternText(), QStringLiteral("o1d<rd+o4d>c"));
  // Written at the caret, replacing the selected text: clicking a drum
  // leaves the focus, and so the selection, in the pattern box.
  viewer->activateWindow();
  ASSERT_TRUE(WaitForWindowActive(viewer.get()));
  viewer->Pattern->lineEdit()->setFocus();
  viewer->Pattern->lineEdit()->setSelection(0, 2);
  Drum(3, 8);
  EXPECT_EQ(viewer->PatternText(), QStringLiteral("sd<rd+o4d>c"));
}

TEST_F(DramViewerTest, BarsSendTheirControllersOnChannelNine) {
  Open();
  const struct {
    QScrollBar* bar;
    int value;
    Msgs sent;
    QLabel* label;
    QString shown;
  } cases[] = {
      {viewer->StereoBar, 20, {{kCC, 10, 84}, {kCC, 42, 84}}, viewer->Stereos, "+20"},
      {viewer->ReborveBar, 0, {{kCC, 91, 0}}, viewer->Reborves, "0"},
      {viewer->ModulationBar, 127, {{kCC, 1, 127}, {kCC, 33, 127}}, viewer->Modulations, "127"},
      {viewer->CorlasBar, 64, {{kCC, 93, 64}}, viewer->Corlass, "64"},
  };
  for (const auto& c : cases) {
    recorder.Clear();
    c.bar->setValue(c.value);
    EXPECT_EQ(recorder.Messages(), c.sent) << c.bar->objectName().toStdString();
    EXPECT_EQ(c.label->text(), c.shown);
  }
  recorder.Clear();
  QTest::mouseClick(viewer->ResetDev, Qt::LeftButton);
  EXPECT_EQ(recorder.Messages(), (Msgs{{kCC, 121, 0}, {kCC, 11, 100}, {kCC, 43, 100}, {kCC, 91, 40},
                                       {kCC, 10, 64}, {kCC, 42, 64}, {kCC, 1, 0}, {kCC, 33, 0}, {kCC, 93, 0}}));
}

TEST_F(DramViewerTest, WithoutADeviceItIsSilentButStillWritesThePattern) {
  Open(false);
  EXPECT_FALSE(viewer->PitchList->isEnabled());
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(viewer->PitchList->Checked(i));
  Drum(1, 1);
  QTest::mouseClick(viewer->StopVol, Qt::LeftButton);
  EXPECT_TRUE(recorder.log.empty());
  EXPECT_EQ(viewer->PatternText(), QStringLiteral("o1d"));
}

TEST_F(DramViewerTest, CloseSilencesEveryChannel) {
  Open();
  Drum(1, 1, Qt::NoModifier);
  recorder.Clear();
  QTest::mouseClick(viewer->Close, Qt::LeftButton);
  EXPECT_EQ(recorder.Messages(), AllChannelsOff());
  EXPECT_EQ(viewer->result(), QDialog::Rejected);
}

TEST_F(DramViewerTest, ThePatternIsRememberedInItsOwnHistory) {
  HistoryLists()[2] = QStringList{QStringLiteral("o2d")};
  Open();
  EXPECT_EQ(viewer->Pattern->Entries(), QStringList{QStringLiteral("o2d")});
  Drum(1, 1);
  Drum(1, 3);
  viewer.reset();  // closed, even with Cancel, the text joins the history
  EXPECT_EQ(HistoryLists()[2], (QStringList{QStringLiteral("o2d"), QStringLiteral("o1dr")}));
  for (int list : {0, 1, 3, 4, 5, 6}) EXPECT_TRUE(HistoryLists()[list].isEmpty()) << list;
  Open();
  EXPECT_EQ(viewer->Pattern->Entries(), (QStringList{QStringLiteral("o2d"), QStringLiteral("o1dr")}));
  EXPECT_EQ(viewer->Pattern->HistoryCount(), 20);
}

TEST_F(DramViewerTest, KeyboardPlaysAndWritesDrums) {
  Open();
  viewer->DramTest->setFocus();
  QTest::keyClick(viewer->DramTest, Qt::Key_Right);
  recorder.Clear();
  QTest::keyClick(viewer->DramTest, Qt::Key_Space);
  EXPECT_EQ(recorder.Messages(), (Msgs{{kCC, 123, 0}, {0xE9, 0, 64}, {0x99, 25, 100}}));
  EXPECT_TRUE(viewer->PatternText().isEmpty());
  QTest::keyClick(viewer->DramTest, Qt::Key_Space, Qt::ShiftModifier);
  EXPECT_EQ(viewer->PatternText(), QStringLiteral("o1d+"));
}

TEST_F(DramViewerTest, EveryControlHasAnAccessibleName) {
  Open();
  ExpectAccessibleNames(*viewer);
}

}  // namespace
