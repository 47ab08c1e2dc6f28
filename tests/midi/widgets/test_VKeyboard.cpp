// The on-screen keyboard: key layout, origin, pressing and releasing by the
// mouse and by key number.

#include "midi/widgets/KeyShape.h"
#include "midi/widgets/VKeyboard.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Event {
  int keyId;
  Qt::MouseButton button;
  bool operator==(const Event&) const = default;
};

struct MidiWidgetsVKeyboard : ::testing::Test {
  MidiWidgetsVKeyboard() : keyboard(&parent) {
    keyboard.OnKeyCapture = [this](uint8_t id, QPoint, QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers) {
      captured.push_back({id, button});
      senders.push_back(sender);
    };
    keyboard.OnKeyReleace = [this](uint8_t id, QPoint, QObject*, Qt::MouseButton button, Qt::KeyboardModifiers) {
      released.push_back({id, button});
    };
  }

  QWidget parent;
  TVKeyboard keyboard;
  std::vector<Event> captured;
  std::vector<Event> released;
  std::vector<QObject*> senders;
};

TEST_F(MidiWidgetsVKeyboard, LaysWhiteKeysSideBySideAndCentresBlackKeysOnTheirBorders) {
  keyboard.WhiteKey().Assign(TKey(Qt::white, 60, 15));
  keyboard.BlackKey().Assign(TKey(QColor(128, 128, 128), 40, 9));
  keyboard.SetLeftMargin(3);
  keyboard.SetTopMargin(2);
  // C, C#, D … B from the left margin: whites advance by 15, a black key
  // sits 4 pixels left of the border it covers.
  const QRect expected[12] = {{3, 2, 15, 60},  {14, 2, 9, 40},  {18, 2, 15, 60}, {29, 2, 9, 40},
                              {33, 2, 15, 60}, {48, 2, 15, 60}, {59, 2, 9, 40},  {63, 2, 15, 60},
                              {74, 2, 9, 40},  {78, 2, 15, 60}, {89, 2, 9, 40},  {93, 2, 15, 60}};
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(keyboard.Key(i), nullptr);
    EXPECT_EQ(keyboard.Key(i)->objectName(), QStringLiteral("KeyID%1").arg(i));
    EXPECT_EQ(keyboard.Key(i)->geometry(), expected[i]);
    EXPECT_EQ(keyboard.Key(i)->Fill(), keyboard.IsWhite(i) ? QColor(Qt::white) : QColor(128, 128, 128));
  }
  // Where a black key overlaps a white one, the black key is on top.
  keyboard.resize(keyboard.sizeHint());
  EXPECT_EQ(keyboard.childAt(QPoint(16, 10)), keyboard.Key(1));
  EXPECT_EQ(keyboard.childAt(QPoint(16, 50)), keyboard.Key(0));
  EXPECT_EQ(keyboard.sizeHint(), QSize(108, 62));
}

TEST_F(MidiWidgetsVKeyboard, ChangingALookOrTheCountRearrangesTheKeys) {
  keyboard.WhiteKey().SetKeyWidth(20);
  EXPECT_EQ(keyboard.Key(2)->geometry().left(), 20);
  keyboard.BlackKey().SetKeyHeight(30);
  EXPECT_EQ(keyboard.Key(1)->height(), 30);
  keyboard.SetKeyCount(36);
  ASSERT_NE(keyboard.Key(35), nullptr);
  EXPECT_EQ(keyboard.Key(36), nullptr);
  EXPECT_EQ(keyboard.findChildren<TKeyShape*>().size(), 36);
  EXPECT_EQ(keyboard.Key(35)->geometry().right(), 21 * 20 - 1);
}

TEST_F(MidiWidgetsVKeyboard, TheOriginDecidesKeyColoursAndWhichKeyPressKeyMeans) {
  keyboard.SetOrigin(vkMi);
  // E, F are white, F# black.
  EXPECT_TRUE(keyboard.IsWhite(0));
  EXPECT_TRUE(keyboard.IsWhite(1));
  EXPECT_FALSE(keyboard.IsWhite(2));
  // Key number n is position n − 4 with origin E.
  keyboard.PressKey(6);
  EXPECT_EQ(captured, (std::vector<Event>{{2, Qt::LeftButton}}));
  EXPECT_TRUE(keyboard.IsPushed(2));
  // Numbers outside the keyboard do nothing.
  keyboard.PressKey(3);
  keyboard.PressKey(4 + 12);
  keyboard.ReleaseKey(-1);
  EXPECT_EQ(captured.size(), 1u);
  EXPECT_TRUE(released.empty());
}

TEST_F(MidiWidgetsVKeyboard, AHeldKeyIsNotPressedAgainButReleaseIsAlwaysReported) {
  keyboard.PressKey(4);
  keyboard.PressKey(4);  // the auto-repeat of a held computer key
  EXPECT_EQ(captured, (std::vector<Event>{{4, Qt::LeftButton}}));
  EXPECT_EQ(keyboard.Key(4)->Fill(), keyboard.PushedColor());
  EXPECT_EQ(keyboard.PushedColor(), QColor(0, 255, 255));
  EXPECT_EQ(senders.front(), &parent);

  keyboard.ReleaseKey(4);
  keyboard.ReleaseKey(5);  // never pressed
  EXPECT_EQ(released, (std::vector<Event>{{4, Qt::LeftButton}, {5, Qt::LeftButton}}));
  EXPECT_EQ(keyboard.Key(4)->Fill(), QColor(Qt::white));
  keyboard.PressKey(4);
  EXPECT_EQ(captured.size(), 2u);
}

TEST_F(MidiWidgetsVKeyboard, TheMousePressesAndReleasesTheKeyUnderIt) {
  parent.resize(200, 100);
  keyboard.resize(keyboard.sizeHint());
  parent.show();
  QTest::mousePress(keyboard.Key(3), Qt::RightButton);
  EXPECT_EQ(keyboard.Key(3)->Fill(), keyboard.PushedColor());
  QTest::mouseRelease(keyboard.Key(3), Qt::RightButton);
  EXPECT_EQ(captured, (std::vector<Event>{{3, Qt::RightButton}}));
  EXPECT_EQ(released, (std::vector<Event>{{3, Qt::RightButton}}));
  EXPECT_EQ(keyboard.Key(3)->Fill(), QColor(128, 128, 128));
  EXPECT_EQ(keyboard.Key(3)->focusPolicy(), Qt::NoFocus);
}

TEST_F(MidiWidgetsVKeyboard, AsAViewItShowsItsOwnersStateAndOnlyForwardsPresses) {
  std::vector<bool> state(12, false);
  keyboard.ShowState([&state](int keyId) { return bool(state[size_t(keyId)]); });
  keyboard.PressKey(2);
  EXPECT_EQ(captured, (std::vector<Event>{{2, Qt::LeftButton}}));
  EXPECT_FALSE(keyboard.IsPushed(2)) << "the owner did not press it";
  EXPECT_EQ(keyboard.Key(2)->Fill(), QColor(Qt::white));

  state[7] = true;
  keyboard.ShowKey(7);
  EXPECT_TRUE(keyboard.IsPushed(7));
  EXPECT_EQ(keyboard.Key(7)->Fill(), keyboard.PushedColor());
  keyboard.PressKey(7);  // down in the owner's state: not pressed again
  EXPECT_EQ(captured.size(), 1u);
  keyboard.ReleaseKey(7);
  EXPECT_EQ(released, (std::vector<Event>{{7, Qt::LeftButton}}));
  EXPECT_EQ(keyboard.Key(7)->Fill(), keyboard.PushedColor()) << "shows the state until the owner changes it";
  state[7] = false;
  keyboard.ShowKey(7);
  keyboard.ShowKey(40);  // outside the keyboard: ignored
  EXPECT_EQ(keyboard.Key(7)->Fill(), QColor(Qt::white));
}

}  // namespace
