// The generic-symbol palette on the real window: its buttons wrap the
// editor's selection, and Shift+Ctrl+letter clicks them from anywhere.
#include "commands/CommandIds.h"
#include "editor/Settings.h"
#include "AccessibleNames.h"
#include "MainWindowFixture.h"
#include "palettes/InsertPage.h"
#include "palettes/InsertTab.h"
#include "palettes/PalettePages.h"
#include "WaitUntil.h"
#include "WaitForWindow.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>

#include <cstdlib>

namespace {

class InsTabTest : public MainWindowFixture {
 protected:
  void StartShown() {
    Start();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(WaitForWindowActive(form.get()));
    form->Edit->setFocus();
  }

  TInsTab* Tab() { return form->Palettes().Find<TInsertPage>()->InsTab(); }

  void ShowInsertPage() {
    ASSERT_TRUE(ShowPalette(QStringLiteral("汎用記号そう入"), [this] { return Tab()->isVisible(); }));
  }

  // A key as X11 gives it with Ctrl held: no printable text.
  void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, QString());
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString());
    QApplication::sendEvent(form->Edit, &press);
    QApplication::sendEvent(form->Edit, &release);
  }

  // The document |text| with |start| … |end| selected.
  void Document(const QString& text, int start, int end) {
    form->Edit->NewText(text);
    form->Edit->SetSelection(start, end);
  }

  QString Text() const { return form->Edit->toPlainText(); }
  int SelStart() const { return form->Edit->SelStart(); }
  int SelEnd() const { return form->Edit->SelStart() + form->Edit->SelLength(); }
};

TEST_F(InsTabTest, ButtonsWrapTheSelectionAndGiveTheFocusBack) {
  StartShown();
  ShowInsertPage();
  const struct {
    const char* button;
    const char* text;
    int start, end;
    const char* expected;
    int selStart, selEnd;
  } cases[] = {
      {"InsertAA", "cde", 0, 3, "(cde)", 1, 4},
      {"InsertGG", "cde", 0, 3, ">cde<", 1, 4},
      {"InsertFF", "cde", 0, 3, "<cde>", 1, 4},
      {"InsertEE", "cde", 0, 3, "!cde!", 1, 4},
      {"InsertDD", "cde", 0, 3, "'cde'", 1, 4},
      {"InsertCC", "a cde b", 2, 5, "a {cde} b", 3, 6},
      {"InsertBB", "", 0, 0, "[]", 1, 1},
      {"InsertB", "cde", 0, 3, "#Bcde", 2, 5},
      {"InsertZ", "cd", 1, 1, "c#Zd", 3, 3},
      {"InsertO", "x\ncde", 2, 5, "x\n#Ocde", 4, 7},
      {"InsertSep", "cde", 0, 3, "|cde", 1, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    Document(QString::fromUtf8(c.text), c.start, c.end);
    QPushButton* button = Tab()->Button(c.button);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(Text(), QString::fromUtf8(c.expected));
    EXPECT_EQ(SelStart(), c.selStart);
    EXPECT_EQ(SelEnd(), c.selEnd);
    EXPECT_TRUE(form->Edit->hasFocus());
  }
  // One undo step per insertion.
  form->Edit->undo();
  EXPECT_EQ(Text(), QStringLiteral("cde"));
}

TEST_F(InsTabTest, TheSeparatorIsTheSettingAtTheClickInsertedWhole) {
  StartShown();
  ShowInsertPage();
  const char* separators[] = {"//", "｜", "＠＠＠", ""};
  for (const char* separator : separators) {
    SCOPED_TRACE(separator);
    // The settings the window holds (the settings dialog changes these).
    form->Palettes().Context().Settings->SeparatorChar = QString::fromUtf8(separator);
    Document(QStringLiteral("cde"), 0, 3);
    QTest::mouseClick(Tab()->Button("InsertSep"), Qt::LeftButton);
    EXPECT_EQ(Text(), QString::fromUtf8(separator) + QStringLiteral("cde"));
    EXPECT_EQ(form->Edit->SelectedText(), QStringLiteral("cde"));
  }
}

TEST_F(InsTabTest, ShiftCtrlLettersClickTheirButtonsWhicheverPageShows) {
  StartShown();
  // Another page shows; the generic-symbol palette is not built yet.
  ASSERT_EQ(form->Palettes().Find<TInsertPage>()->Built(), nullptr);
  ASSERT_NE(form->EditorPallete->tabText(form->EditorPallete->currentIndex()), QStringLiteral("汎用記号そう入"));
  const struct {
    Qt::Key key;
    const char* expected;  // "cde" was selected
  } keys[] = {
      {Qt::Key_A, "#Acde"}, {Qt::Key_B, "#Bcde"}, {Qt::Key_C, "#Ccde"}, {Qt::Key_D, "#Dcde"},
      {Qt::Key_E, "#Ecde"}, {Qt::Key_F, "#Fcde"}, {Qt::Key_G, "#Gcde"}, {Qt::Key_H, "#Hcde"},
      {Qt::Key_I, "#Icde"}, {Qt::Key_J, "#Jcde"}, {Qt::Key_K, "#Kcde"}, {Qt::Key_L, "#Lcde"},
      {Qt::Key_M, "#Mcde"}, {Qt::Key_N, "#Ncde"}, {Qt::Key_O, "#Ocde"}, {Qt::Key_P, "(cde)"},
      {Qt::Key_Q, "!cde!"}, {Qt::Key_R, "{cde}"}, {Qt::Key_S, "|cde"},  {Qt::Key_T, "<cde>"},
      {Qt::Key_U, "cde"},   {Qt::Key_V, "cde"},   {Qt::Key_W, "[cde]"}, {Qt::Key_X, ">cde<"},
      {Qt::Key_Y, "'cde'"}, {Qt::Key_Z, "#Zcde"}, {Qt::Key_1, "cde"},   {Qt::Key_Space, "cde"},
      {Qt::Key_Up, "cde"},
  };
  for (const auto& k : keys) {
    SCOPED_TRACE(QKeySequence(k.key).toString().toStdString());
    Document(QStringLiteral("cde"), 0, 3);
    QTest::keyClick(form->Edit, k.key, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(Text(), QString::fromUtf8(k.expected));
    EXPECT_EQ(form->Edit->SelectedText(), QStringLiteral("cde"));
  }
  EXPECT_NE(form->EditorPallete->tabText(form->EditorPallete->currentIndex()), QStringLiteral("汎用記号そう入"));
}

TEST_F(InsTabTest, OnlyExactlyShiftCtrlInserts) {
  StartShown();
  const Qt::KeyboardModifiers others[] = {
      Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier,
      Qt::ShiftModifier | Qt::ControlModifier | Qt::MetaModifier,
      Qt::ControlModifier | Qt::AltModifier,
      Qt::ShiftModifier | Qt::AltModifier,
  };
  for (Qt::KeyboardModifiers modifiers : others) {
    for (Qt::Key key : {Qt::Key_P, Qt::Key_A, Qt::Key_S}) {
      Document(QStringLiteral("cde"), 0, 3);
      PressKey(key, modifiers);
      EXPECT_EQ(Text(), QStringLiteral("cde")) << int(modifiers) << " " << key;
    }
  }
  // Ctrl+A alone stays the window's "select all".
  Document(QStringLiteral("cde fg"), 0, 1);
  QTest::keyClick(form->Edit, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(Text(), QStringLiteral("cde fg"));
  EXPECT_EQ(form->Edit->SelectedText(), QStringLiteral("cde fg"));
}

TEST_F(InsTabTest, InKeyboardModeTheKeyInsertsAndAlsoPlays) {
  StartShown();
  form->MenuItem(CommandId::UseDevice)->trigger();
  ASSERT_TRUE(datas->MIDI().IsOpen());
  form->MenuItem(CommandId::KeyboardMode)->trigger();
  ASSERT_TRUE(form->MenuItem(CommandId::KeyboardMode)->isChecked());
  Document(QStringLiteral("cde"), 0, 3);
  midi.Clear();
  // Z is a chord key of the keyboard map: after "#Z" the palette writes
  // its chord over the selection.
  QTest::keyClick(form->Edit, Qt::Key_Z, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_TRUE(Text().startsWith(QStringLiteral("#Z"))) << Text().toStdString();
  EXPECT_NE(Text(), QStringLiteral("#Zcde")) << "the piano palette did not hear the key";
  bool noteOn = false;
  for (const auto& message : midi.Messages()) noteOn = noteOn || ((message[0] & 0xF0) == 0x90 && message[2] > 0);
  EXPECT_TRUE(noteOn) << "the key did not reach the piano palette";
}

TEST_F(InsTabTest, ButtonsAndTipsAsTheUserSeesThem) {
  StartShown();
  ShowInsertPage();
  EXPECT_EQ(Tab()->Button("InsertA")->toolTip(),
            QStringLiteral("フィンガー宣言\"#A\"を選択範囲の前にそう入します。\n(Shift+Ctrl+A)"));
  // Each tip names the key that clicks the button.
  for (int key = Qt::Key_A; key <= Qt::Key_Z; ++key) {
    const char* name = TInsTab::ButtonForKey(key);
    if (!name) continue;
    const QString letter = QChar(char16_t(key));
    EXPECT_TRUE(Tab()->Button(name)->toolTip().contains(QStringLiteral("(Shift+Ctrl+") + letter + u')'))
        << name << " " << letter.toStdString();
  }
  EXPECT_EQ(Tab()->findChildren<QPushButton*>().size(), 24);
  ExpectAccessibleNames(*Tab());
  // One size for all (give or take the pixel left over), at least the designed 75 × 25, and no caption
  // clipped in the window's first size.
  const QSize size = Tab()->Button("InsertA")->size();
  EXPECT_GE(size.width(), 75);
  EXPECT_GE(size.height(), 25);
  for (QPushButton* button : Tab()->findChildren<QPushButton*>()) {
    EXPECT_LE(std::abs(button->width() - size.width()), 1) << button->objectName().toStdString();
    EXPECT_EQ(button->height(), size.height());
    EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), button->width() - 8)
        << button->objectName().toStdString();
  }
  // Wider, the captions get their full size again.
  form->resize(1200, form->height());
  ASSERT_TRUE(WaitUntil([&] { return Tab()->Button("InsertA")->width() > size.width(); }, "the buttons' new width"));
  EXPECT_EQ(Tab()->Button("InsertGG")->font(), Tab()->font());
}

}  // namespace
