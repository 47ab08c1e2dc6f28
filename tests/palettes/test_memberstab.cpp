// The effects palette on the real window: each "…" button puts its text in
// front of the editor's selection (the instrument also behind it).
#include "AccessibleNames.h"
#include "MainWindowFixture.h"
#include "palettes/EffectsPage.h"
#include "palettes/EffectsTab.h"
#include "palettes/PalettePages.h"
#include "palettes/SpEffectDiagram.h"
#include "WaitForWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

#include <functional>

namespace {

class MembersTabTest : public MainWindowFixture {
 protected:
  void StartOnThePage() {
    Start();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(WaitForWindowActive(form.get()));
    ASSERT_TRUE(ShowPalette(QStringLiteral("エフェクトそう入"), [this] { return Tab()->isVisible(); }));
  }

  TMembersTab* Tab() { return form->Palettes().Find<TEffectsPage>()->MembersTab(); }

  void Click(QPushButton* button) {
    ASSERT_TRUE(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
  }

  QString Text() const { return form->Edit->toPlainText(); }
};

TEST_F(MembersTabTest, EachButtonPutsItsTextInFrontOfTheSelection) {
  StartOnThePage();
  TMembersTab* tab = Tab();
  const struct {
    const char* what;
    std::function<void()> set;
    QPushButton* button;
    const char* expected;  // "cde" was selected and stays selected
  } cases[] = {
      {"empty member", [] {}, tab->SetMember, "@ cde"},
      {"member Z", [tab] { tab->CallMember->setCurrentIndex(16); }, tab->SetMember, "@Z cde"},
      {"first instrument", [] {}, tab->SetInst, "P1 cde ;グランドピアノ"},
      {"last instrument", [tab] { tab->Instruments->setCurrentIndex(127); }, tab->SetInst, nullptr},
      {"first drum", [] {}, tab->SetDram, "o1dcde"},
      {"13th drum", [tab] { tab->Drams->setCurrentIndex(12); }, tab->SetDram, "o2dcde"},
      {"last drum", [tab] { tab->Drams->setCurrentIndex(63); }, tab->SetDram, "o6r+cde"},
      {"all members", [] {}, tab->SetTiming, "%\ncde"},
      {"no members", [tab] { tab->Timings->clear(); }, tab->SetTiming, "%\ncde"},
      {"some members", [tab] { tab->Timings->setText(QStringLiteral("abc")); }, tab->SetTiming, "%abc\ncde"},
      {"members in lower case", [tab] { tab->Timings->setText(QStringLiteral("abcdefghijklmnoz")); }, tab->SetTiming,
       "%abcdefghijklmnoz\ncde"},
      {"volume", [] {}, tab->SetEffect, "V 64 cde"},
      {"stereo left", [tab] { tab->EffecList->setCurrentIndex(1); tab->Effect->setValue(0); }, tab->SetEffect, "S -64 cde"},
      {"stereo middle", [tab] { tab->EffecList->setCurrentIndex(1); }, tab->SetEffect, "S 0 cde"},
      {"stereo right", [tab] { tab->EffecList->setCurrentIndex(1); tab->Effect->setValue(127); }, tab->SetEffect,
       "S +63 cde"},
      {"reverb", [tab] { tab->EffecList->setCurrentIndex(2); tab->Effect->setValue(0); }, tab->SetEffect, "R 0 cde"},
      {"velocity", [tab] { tab->EffecList->setCurrentIndex(5); tab->Effect->setValue(127); }, tab->SetEffect, "v 127 cde"},
      {"envelope", [] {}, tab->SetSpEffect, "R=64.64.64cde"},
      {"wobble", [tab] { tab->SpEffecList->setCurrentIndex(1); tab->SpEffec1->setValue(0); }, tab->SetSpEffect,
       "W=0.64.64cde"},
      {"resonance", [tab] { tab->SpEffecList->setCurrentIndex(2); tab->SpEffec3->setValue(5); }, tab->SetSpEffect,
       "Q=64.64.cde"},
      {"second omitted", [tab] { tab->SpE2Opt->setChecked(true); }, tab->SetSpEffect, "R=64..64cde"},
      {"all omitted",
       [tab] { tab->SpE1Opt->setChecked(true); tab->SpE2Opt->setChecked(true); tab->SpE3Opt->setChecked(true); },
       tab->SetSpEffect, "R=..cde"},
      {"resonance, third not omitted, second omitted",
       [tab] { tab->SpEffecList->setCurrentIndex(2); tab->SpE2Opt->setChecked(true); }, tab->SetSpEffect, "Q=64..cde"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QTest::mouseClick(tab->DefaulValue, Qt::LeftButton);
    for (QCheckBox* box : {tab->SpE1Opt, tab->SpE2Opt, tab->SpE3Opt}) box->setChecked(false);
    c.set();
    form->Edit->NewText(QStringLiteral("cde"));
    form->Edit->SetSelection(0, 3);
    Click(c.button);
    if (c.expected) {
      EXPECT_EQ(Text(), QString::fromUtf8(c.expected));
    } else {
      EXPECT_EQ(Text(), QStringLiteral("P128 cde ;") + tab->Instruments->itemText(127));
    }
    EXPECT_EQ(form->Edit->SelectedText(), QStringLiteral("cde"));
    EXPECT_TRUE(form->Edit->hasFocus());
  }
}

TEST_F(MembersTabTest, WithoutASelectionTheCaretEndsBetweenTheInstrumentsTexts) {
  StartOnThePage();
  form->Edit->NewText(QStringLiteral("ab"));
  form->Edit->SetSelection(1, 1);
  Click(Tab()->SetInst);
  EXPECT_EQ(Text(), QStringLiteral("aP1  ;グランドピアノb"));
  EXPECT_EQ(form->Edit->SelStart(), 4);
  EXPECT_EQ(form->Edit->SelLength(), 0);
  form->Edit->undo();
  EXPECT_EQ(Text(), QStringLiteral("ab"));
}

TEST_F(MembersTabTest, ValueLabelAndDiagramFollowTheControlsAndResetRestoresThem) {
  StartOnThePage();
  TMembersTab* tab = Tab();
  EXPECT_EQ(tab->EVisi->text(), QStringLiteral("V 64"));
  EXPECT_EQ(tab->CallMember->count(), 17);
  EXPECT_EQ(tab->CallMember->itemText(0), QString());
  EXPECT_EQ(tab->CallMember->itemText(16), QStringLiteral("Z"));
  EXPECT_EQ(tab->Instruments->count(), 128);
  EXPECT_EQ(tab->Drams->count(), 64);
  ExpectAccessibleNames(*tab);
  tab->EffecList->setCurrentIndex(4);
  tab->Effect->setValue(10);
  EXPECT_EQ(tab->EVisi->text(), QStringLiteral("Q 10"));
  tab->SpEffecList->setCurrentIndex(1);
  tab->SpEffec2->setValue(3);
  tab->SpE3Opt->setChecked(true);
  EXPECT_EQ(tab->SpEfc->Text(), QStringLiteral("W=64.3."));
  tab->CallMember->setCurrentIndex(4);
  tab->Timings->setText(QStringLiteral("AB"));

  QTest::mouseClick(tab->DefaulValue, Qt::LeftButton);
  EXPECT_EQ(tab->EVisi->text(), QStringLiteral("V 64"));
  EXPECT_EQ(tab->CallMember->currentIndex(), 0);
  EXPECT_EQ(tab->Timings->text(), QStringLiteral("ABCDEFGHIJKLMNOZ"));
  EXPECT_EQ(tab->SpEffec2->value(), 64);
  // The omit boxes keep their state.
  EXPECT_TRUE(tab->SpE3Opt->isChecked());
  EXPECT_EQ(tab->SpEfc->Text(), QStringLiteral("R=64.64."));
}

TEST(SpEffectFigure, DrawsEachEffectAsDescribed) {
  // The envelope: attack to the top, decay to half, hold, release.
  const TSpEffectFigure envelope = SpEffectFigure(0, 97, 45, 60, 30, 127, 12);
  EXPECT_EQ(envelope.points,
            (QList<QPoint>{{0, 45}, {10, 0}, {15, 22}, {76, 22}, {97, 45}}));
  EXPECT_EQ(envelope.textAt, QPoint(40, 0));
  // The resonance peak.
  const TSpEffectFigure peak = SpEffectFigure(2, 97, 45, 127, 64, 0, 12);
  EXPECT_EQ(peak.points, (QList<QPoint>{{0, 22}, {20, 22}, {41, 22}, {46, 12}, {51, 44}, {97, 44}}));
  EXPECT_EQ(peak.textAt, QPoint(0, 0));
  // The wobble: p1 sets the spacing, 2 at the fastest and 23 at the slowest.
  for (const auto& [p1, d] : {std::pair{127, 2}, std::pair{0, 23}}) {
    const TSpEffectFigure wobble = SpEffectFigure(1, 97, 45, p1, 14, 12, 12);
    ASSERT_GE(wobble.points.size(), 5);
    EXPECT_EQ(wobble.points[2], QPoint(22, 22));
    EXPECT_EQ(wobble.points[3], QPoint(22 + d, 22 - 2 - 3));
    EXPECT_EQ(wobble.points[4], QPoint(22 + d + (d - 2) + 4, 22 + 2 + 3));
    EXPECT_EQ(wobble.textAt, QPoint(0, 33));
    // The zigzag runs to the right edge and stops.
    EXPECT_GT(wobble.points.back().x(), 97 - 2 * d);
  }
}

}  // namespace
