// The headless text buffer behaves as the editor control does for the
// primitives scripts use.

#include "scripthost/ScriptTextBuffer.h"

#include <gtest/gtest.h>

namespace {

TEST(ScriptTextBuffer, SelectionIsClampedAndMayRunBackwards) {
  TScriptTextBuffer b(QStringLiteral("ab\r\ncd\ref"));
  EXPECT_EQ(b.Text(), QStringLiteral("ab\ncd\nef"));
  EXPECT_EQ(b.SelStart(), 0);
  EXPECT_EQ(b.SelLength(), 0);
  b.SetSelection(5, 1);
  EXPECT_EQ(b.SelStart(), 1);
  EXPECT_EQ(b.SelLength(), 4);
  EXPECT_EQ(b.Caret(), 1);
  EXPECT_EQ(b.SelectedText(), QStringLiteral("b\ncd"));
  b.SetSelection(-3, 99);
  EXPECT_EQ(b.SelStart(), 0);
  EXPECT_EQ(b.SelLength(), 8);
}

TEST(ScriptTextBuffer, ReplaceLeavesTheCaretAfterTheNewText) {
  TScriptTextBuffer b(QStringLiteral("ドレミ"));
  b.SetSelection(1, 2);
  b.ReplaceSelection(QStringLiteral("x\r\ny"), false);
  EXPECT_EQ(b.Text(), QStringLiteral("ドx\nyミ"));
  EXPECT_EQ(b.SelStart(), 4);
  EXPECT_EQ(b.SelLength(), 0);
}

TEST(ScriptTextBuffer, WrapKeepsTheSameTextSelected) {
  TScriptTextBuffer b(QStringLiteral("abc"));
  b.SetSelection(2, 1);
  b.WrapSelection(QStringLiteral("<<\r\n"), QStringLiteral(">"));
  EXPECT_EQ(b.Text(), QStringLiteral("a<<\nb>c"));
  EXPECT_EQ(b.SelectedText(), QStringLiteral("b"));
  EXPECT_EQ(b.SelStart(), 4);

  b.SetSelection(0, 0);
  b.WrapSelection(QStringLiteral("("), QStringLiteral(")"));
  EXPECT_EQ(b.Text(), QStringLiteral("()a<<\nb>c"));
  EXPECT_EQ(b.Caret(), 1);
  EXPECT_EQ(b.SelLength(), 0);
}

}  // namespace
