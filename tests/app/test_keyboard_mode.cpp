// Keyboard insertion mode in the real editor: every key that types a
// character plays instead of writing, the keys that only move or delete keep
// their effect.
#include "commands/CommandIds.h"
#include "MainWindowFixture.h"
#include "WaitForWindow.h"

#include <QAction>
#include <QTest>
#include <QTextCursor>

namespace {

class KeyboardModeTest : public MainWindowFixture {
 protected:
  void StartInKeyboardMode() {
    Start();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(WaitForWindowActive(form.get()));
    form->Edit->setFocus();
    form->MenuItem(CommandId::UseDevice)->trigger();
    ASSERT_TRUE(datas->MIDI().IsOpen());
    QAction* keyboardMode = form->MenuItem(CommandId::KeyboardMode);
    keyboardMode->trigger();
    ASSERT_TRUE(keyboardMode->isChecked());
    form->Edit->NewText(QStringLiteral("ab\ncd"));
    form->Edit->SetSelection(1, 1);
    ASSERT_FALSE(form->Edit->Modified());
  }

  int Caret() const { return form->Edit->textCursor().position(); }
};

TEST_F(KeyboardModeTest, EnterBackspaceAndTabPlayInsteadOfEditing) {
  StartInKeyboardMode();
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  } keys[] = {
      {Qt::Key_Return, Qt::NoModifier},  {Qt::Key_Enter, Qt::KeypadModifier}, {Qt::Key_Backspace, Qt::NoModifier},
      {Qt::Key_Tab, Qt::NoModifier},     {Qt::Key_Backtab, Qt::ShiftModifier}, {Qt::Key_Return, Qt::ShiftModifier},
      {Qt::Key_Return, Qt::ControlModifier}, {Qt::Key_Backspace, Qt::ControlModifier},
      {Qt::Key_Backspace, Qt::ShiftModifier}, {Qt::Key_T, Qt::NoModifier},
  };
  for (const auto& k : keys) {
    SCOPED_TRACE(QKeySequence(k.key | k.modifiers).toString().toStdString());
    QTest::keyClick(form->Edit, k.key, k.modifiers);
    EXPECT_EQ(form->Edit->toPlainText(), QStringLiteral("ab\ncd"));
    EXPECT_FALSE(form->Edit->Modified());
    EXPECT_EQ(Caret(), 1);
    EXPECT_TRUE(form->Edit->hasFocus()) << "Tab must not move the focus";
  }
  EXPECT_EQ(prompt.unexpected, 0);
}

TEST_F(KeyboardModeTest, CursorKeysAndDeleteKeepTheirEffect) {
  StartInKeyboardMode();
  QTest::keyClick(form->Edit, Qt::Key_Right);
  EXPECT_EQ(Caret(), 2);
  QTest::keyClick(form->Edit, Qt::Key_Down);
  EXPECT_EQ(Caret(), 5);
  QTest::keyClick(form->Edit, Qt::Key_Home);
  EXPECT_EQ(Caret(), 3);
  EXPECT_FALSE(form->Edit->Modified());
  QTest::keyClick(form->Edit, Qt::Key_Delete);
  EXPECT_EQ(form->Edit->toPlainText(), QStringLiteral("ab\nd"));
  EXPECT_TRUE(form->Edit->Modified());
}

TEST_F(KeyboardModeTest, OutsideTheModeEnterBackspaceAndTabEditAsUsual) {
  StartInKeyboardMode();
  form->MenuItem(CommandId::KeyboardMode)->trigger();
  ASSERT_FALSE(form->MenuItem(CommandId::KeyboardMode)->isChecked());
  QTest::keyClick(form->Edit, Qt::Key_Return);
  QTest::keyClick(form->Edit, Qt::Key_Tab);
  EXPECT_EQ(form->Edit->toPlainText(), QStringLiteral("a\n\tb\ncd"));
  QTest::keyClick(form->Edit, Qt::Key_Backspace);
  EXPECT_EQ(form->Edit->toPlainText(), QStringLiteral("a\nb\ncd"));
}

}  // namespace
