// The instrument and drum viewers from the main window: F6 / F4, the tool
// buttons and the context menu open them, and OK puts their text into the
// document.
#include "commands/CommandIds.h"
#include "MainWindowFixture.h"
#include "midi/widgets/DramView.h"
#include "midi/widgets/InstView.h"
#include "midi/widgets/ManyBtn.h"
#include "midi/widgets/RadioGroup.h"

#include "common/HistoryLists.h"
#include "WaitForWindow.h"
#include "ModalDialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

class ViewersTest : public MainWindowFixture {
 protected:
  void StartWithSelection(const QString& text, int start, int finish) {
    Start();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(WaitForWindowActive(form.get()));
    form->Edit->NewText(text);
    form->Edit->SetSelection(start, finish);
    form->Edit->setFocus();
  }

  // Runs |step| on the modal dialog of type T once it is shown.
  template <typename T>
  void WhenShown(const std::function<void()>& open, const std::function<void(T&)>& step) {
    EXPECT_TRUE(WithModalDialog<T>(open, step)) << "the viewer did not show";
  }
};

void ClickCell(TManyBtn* grid, int n) {
  QTest::mouseClick(grid, Qt::LeftButton, {}, grid->CellRect(n).center());
}

TEST_F(ViewersTest, F6ChoosesTheSteelGuitarAndWrapsTheSelection) {
  StartWithSelection(QStringLiteral("o4cde"), 2, 5);
  form->MenuItem(CommandId::UseDevice)->trigger();
  ASSERT_TRUE(datas->MIDI().IsOpen());
  midi.Clear();
  bool shown = false;
  WhenShown<TInstViewer>([this] { QTest::keyClick(form->Edit, Qt::Key_F6); },
                         [&shown](TInstViewer& viewer) {
                           shown = true;
                           QTest::mouseClick(viewer.Categories->Button(3), Qt::LeftButton);
                           ClickCell(viewer.InstTest, 2);
                           QTest::mouseClick(viewer.SetCall, Qt::LeftButton);
                         });
  ASSERT_TRUE(shown);
  EXPECT_EQ(form->Edit->toPlainText(), QStringLiteral("o4P26 cde;スチールギター"));
  bool programSent = false;
  for (const auto& m : midi.Messages()) programSent |= m == std::array<uint8_t, 3>{0xC2, 25, 0};
  EXPECT_TRUE(programSent);
}

TEST_F(ViewersTest, MemberLetterAndCancel) {
  StartWithSelection(QStringLiteral("cde"), 0, 3);
  WhenShown<TInstViewer>([this] { form->MenuItem(CommandId::InstList)->trigger(); },
                         [](TInstViewer& viewer) {
                           viewer.CallMember->setCurrentIndex(1);
                           QTest::mouseClick(viewer.SetCall, Qt::LeftButton);
                         });
  EXPECT_EQ(form->Edit->toPlainText(), QStringLiteral("@B  P1 cde;グランドピアノ"));

  // Closing leaves the document alone.
  WhenShown<TInstViewer>([this] { form->MenuItem(CommandId::InstList)->trigger(); },
                         [](TInstViewer& viewer) { QTest::mouseClick(viewer.Close, Qt::LeftButton); });
  EXPECT_EQ(form->Edit->toPlainText(), QStringLiteral("@B  P1 cde;グランドピアノ"));
}

TEST_F(ViewersTest, ToolButtonAndContextMenuOpenTheInstrumentViewer) {
  StartWithSelection(QStringLiteral("x"), 0, 1);
  auto* button = form->findChild<QToolButton*>(QStringLiteral("InstListButton"));
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->isEnabled());
  int shown = 0;
  auto closeIt = [&shown](TInstViewer& viewer) {
    ++shown;
    viewer.reject();
  };
  WhenShown<TInstViewer>([button] { QTest::mouseClick(button, Qt::LeftButton); }, closeIt);
  QAction* twin = form->findChild<QAction*>(CommandId::PopupTwin(CommandId::InstList));
  ASSERT_NE(twin, nullptr);
  EXPECT_TRUE(twin->isEnabled());
  WhenShown<TInstViewer>([twin] { twin->trigger(); }, closeIt);
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(form->Edit->toPlainText(), QStringLiteral("x"));
}

void ShiftClickDrum(TDramViewer& viewer, int octave, int cell) {
  viewer.Categories->Button(octave - 1)->click();
  QTest::mouseClick(viewer.DramTest, Qt::LeftButton, Qt::ShiftModifier, viewer.DramTest->CellRect(cell).center());
}

TEST_F(ViewersTest, F4BuildsAPatternThatGoesInFrontOfTheSelection) {
  StartWithSelection(QStringLiteral("abc"), 1, 2);
  bool shown = false;
  WhenShown<TDramViewer>([this] { QTest::keyClick(form->Edit, Qt::Key_F4); },
                         [&shown](TDramViewer& viewer) {
                           shown = true;
                           ShiftClickDrum(viewer, 1, 1);
                           ShiftClickDrum(viewer, 2, 3);
                           ShiftClickDrum(viewer, 2, 2);
                           ShiftClickDrum(viewer, 4, 1);
                           QTest::mouseClick(viewer.SetCall, Qt::LeftButton);
                         });
  ASSERT_TRUE(shown);
  EXPECT_EQ(form->Edit->toPlainText(), QStringLiteral("ao1d<rd+o4dbc"));
  EXPECT_EQ(form->Edit->textCursor().selectedText(), QStringLiteral("b"));  // the selection stays
  EXPECT_TRUE(HistoryLists()[2].contains(QStringLiteral("o1d<rd+o4d")));
}

TEST_F(ViewersTest, DrumListButtonAndContextMenuOpenTheDrumViewer) {
  StartWithSelection(QStringLiteral("x"), 0, 1);
  auto* button = form->findChild<QToolButton*>(QStringLiteral("DramListButton"));
  ASSERT_NE(button, nullptr);
  int shown = 0;
  auto closeIt = [&shown](TDramViewer& viewer) {
    ++shown;
    viewer.reject();
  };
  WhenShown<TDramViewer>([button] { QTest::mouseClick(button, Qt::LeftButton); }, closeIt);
  QAction* twin = form->findChild<QAction*>(CommandId::PopupTwin(CommandId::DramList));
  ASSERT_NE(twin, nullptr);
  WhenShown<TDramViewer>([twin] { twin->trigger(); }, closeIt);
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(form->Edit->toPlainText(), QStringLiteral("x"));
}

}  // namespace
