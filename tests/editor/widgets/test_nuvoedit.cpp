// The editor control: document operations, the text-changing primitives,
// the replace loop's answers, keys and the code page 932 round trip.
#include "TestFiles.h"
#include "common/Codec.h"
#include "editor/widgets/NuvoEdit.h"
#include "common/ScriptedPrompt.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

namespace {

struct WrapCase {
  const char* text;
  int selStart, selEnd;
  const char* before;
  const char* after;
  const char* expected;
  int expectedStart, expectedEnd;
};

class NuvoEditTest : public ::testing::Test {
 protected:
  TNuvoEdit edit;
  TScriptedPrompt prompt;
  QTemporaryDir dir;
  QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  // The replace command's part: each question goes to the scripted prompt.
  const TNuvoEdit::TReplaceDecision ask = [this](const QString& question) {
    TMessageRequest request;
    request.text = question;
    return prompt.Message(request);
  };
};

TEST_F(NuvoEditTest, WrapSelectionKeepsTheSelectionOnTheWrappedText) {
  const WrapCase cases[] = {
      // A selected word in round brackets stays selected.
      {"abc cde fg", 4, 7, "(", ")", "abc (cde) fg", 5, 8},
      // Nothing selected: the empty pair with the caret between.
      {"abc", 3, 3, "[", "]", "abc[]", 4, 4},
      // An empty "after" puts "before" in front and keeps the selection.
      {"cde", 0, 3, "#B", "", "#Bcde", 2, 5},
      // Double-byte text shifts by characters, not bytes.
      {"ドレミ", 0, 3, "「和音」", "!", "「和音」ドレミ!", 4, 7},
      // A line break in "before" counts as one position.
      {"x", 0, 1, "a\r\nb", "", "a\nbx", 3, 4},
  };
  for (const WrapCase& c : cases) {
    edit.NewText(QString::fromUtf8(c.text));
    edit.SetSelection(c.selStart, c.selEnd);
    edit.WrapSelection(QString::fromUtf8(c.before), QString::fromUtf8(c.after));
    EXPECT_EQ(edit.toPlainText(), QString::fromUtf8(c.expected)) << c.text;
    EXPECT_EQ(edit.SelStart(), c.expectedStart) << c.text;
    EXPECT_EQ(edit.SelStart() + edit.SelLength(), c.expectedEnd) << c.text;
  }
}

TEST_F(NuvoEditTest, WrapIsOneUndoStep) {
  edit.NewText(QStringLiteral("cde"));
  edit.SetSelection(0, 3);
  edit.WrapSelection(QStringLiteral("("), QStringLiteral(")"));
  edit.undo();
  EXPECT_EQ(edit.toPlainText(), QStringLiteral("cde"));
}

TEST_F(NuvoEditTest, LoadingDoesNotSetModifiedButTheFirstKeystrokeDoes) {
  WriteAll(Path("a.zmo"), "cde\r\n");
  QSignalSpy modify(&edit, &TNuvoEdit::OnChangeModify);
  QSignalSpy file(&edit, &TNuvoEdit::OnChangeFile);
  ASSERT_TRUE(edit.LoadFromFile(Path("a.zmo")));
  EXPECT_FALSE(edit.Modified());
  EXPECT_EQ(edit.FileName(), Path("a.zmo"));
  EXPECT_EQ(file.count(), 1);
  const int before = modify.count();
  QTest::keyClick(&edit, Qt::Key_X);
  EXPECT_TRUE(edit.Modified());
  EXPECT_GT(modify.count(), before);
}

TEST_F(NuvoEditTest, NewTextClearsTheFileName) {
  WriteAll(Path("a.zmo"), "x");
  ASSERT_TRUE(edit.LoadFromFile(Path("a.zmo")));
  edit.NewText(QStringLiteral("y"));
  EXPECT_TRUE(edit.FileName().isEmpty());
  EXPECT_FALSE(edit.Modified());
}

TEST_F(NuvoEditTest, SaveOnUntitledOrVanishedDocumentWritesNothing) {
  edit.NewText(QStringLiteral("abc"));
  edit.SetModified(true);
  EXPECT_EQ(edit.Save().kind, TDocKind::NoFile);
  EXPECT_TRUE(edit.Modified());
  WriteAll(Path("gone.zmo"), "x");
  ASSERT_TRUE(edit.LoadFromFile(Path("gone.zmo")));
  QFile::remove(Path("gone.zmo"));
  EXPECT_EQ(edit.Save().kind, TDocKind::NoFile);
  EXPECT_FALSE(QFileInfo::exists(Path("gone.zmo")));
}

TEST_F(NuvoEditTest, RoundTripKeepsBytesOutsideTheEditAndWritesCrLf) {
  // Japanese text, a lone lead byte, an undefined code, LF and CR line ends.
  const QByteArray original = QByteArray("\x83h\x83\x8C\x83~ cde\n", 11) + QByteArray("bad\x81", 4) +
                              QByteArray("\r", 1) + QByteArray("\xFF\xA0x\r\n", 5);
  WriteAll(Path("j.zmo"), original);
  ASSERT_TRUE(edit.LoadFromFile(Path("j.zmo")));
  EXPECT_TRUE(edit.toPlainText().startsWith(QStringLiteral("ドレミ cde\n")));
  edit.SetSelection(7, 7);
  edit.ReplaceSelection(QStringLiteral("f"), true);
  ASSERT_EQ(edit.Save().kind, TDocKind::Done);
  const QByteArray expected = QByteArray("\x83h\x83\x8C\x83~ cdef\r\n", 13) + QByteArray("bad\x81\r\n", 6) +
                              QByteArray("\xFF\xA0x\r\n", 5);
  EXPECT_EQ(ReadAll(Path("j.zmo")), expected);
  EXPECT_FALSE(edit.Modified());
  EXPECT_EQ(prompt.unexpected, 0);
}

// The question itself is the save command's (tests/app/test_savefailures):
// the editor only says that one is needed.
TEST_F(NuvoEditTest, UnencodableCharactersWriteNothingUntilTheCallerAgrees) {
  WriteAll(Path("u.zmo"), "old");
  ASSERT_TRUE(edit.LoadFromFile(Path("u.zmo")));
  edit.selectAll();
  edit.ReplaceSelection(QString::fromUtf8("new \xF0\x9F\x8E\xB5"), true);  // a pasted emoji
  const TDocResult asked = edit.Save();
  EXPECT_EQ(asked.kind, TDocKind::NeedsConfirmation);
  EXPECT_EQ(asked.message, TDocument::UnencodableQuestion());
  EXPECT_EQ(ReadAll(Path("u.zmo")), QByteArray("old"));
  EXPECT_TRUE(edit.Modified());
  EXPECT_TRUE(prompt.asked.empty());
  EXPECT_EQ(edit.Save(TUnencodable::Replace).kind, TDocKind::Done);
  EXPECT_EQ(ReadAll(Path("u.zmo")), QByteArray("new ?"));
  EXPECT_FALSE(edit.Modified());
}

TEST_F(NuvoEditTest, FailedWriteKeepsNameModifiedFlagAndOldFile) {
  WriteAll(Path("keep.zmo"), "old");
  ASSERT_TRUE(edit.LoadFromFile(Path("keep.zmo")));
  edit.ReplaceSelection(QStringLiteral("x"), true);
  const QString unwritable = Path("no-such-folder/new.zmo");
  const TDocResult saved = edit.SaveToFile(unwritable, true);
  EXPECT_EQ(saved.kind, TDocKind::Failed);
  EXPECT_FALSE(saved.message.isEmpty());
  EXPECT_EQ(edit.FileName(), Path("keep.zmo"));
  EXPECT_TRUE(edit.Modified());
  EXPECT_EQ(ReadAll(Path("keep.zmo")), QByteArray("old"));
}

TEST_F(NuvoEditTest, FailedLoadKeepsTheOldDocument) {
  edit.NewText(QStringLiteral("mine"));
  edit.SetModified(true);
  EXPECT_FALSE(edit.LoadFromFile(Path("missing.zmo")));
  const TDocResult folder = edit.LoadFromFile(dir.path());  // a folder given as a file
  EXPECT_EQ(folder.kind, TDocKind::Failed);
  EXPECT_FALSE(folder.message.isEmpty());
  EXPECT_EQ(edit.toPlainText(), QStringLiteral("mine"));
  EXPECT_TRUE(edit.FileName().isEmpty());
  EXPECT_TRUE(edit.Modified());
}

TEST_F(NuvoEditTest, TextLengthCountsCodePage932Bytes) {
  edit.NewText(QStringLiteral("あa\nｱb"));
  // two bytes, one, a line break as CR LF, a half-width kana, one.
  EXPECT_EQ(edit.TextLength(), 2 + 1 + 2 + 1 + 1);
}

TEST_F(NuvoEditTest, FindTextSelectsOrLeavesTheSelection) {
  edit.NewText(QStringLiteral("cat concat Cat"));
  EXPECT_EQ(edit.FindText(QStringLiteral("cat"), false, true, true), 0);
  EXPECT_EQ(edit.FindText(QStringLiteral("cat"), false, true, false), 7);
  EXPECT_EQ(edit.FindText(QStringLiteral("cat"), false, true, false), -1);
  EXPECT_EQ(edit.SelStart(), 7);  // unchanged after a miss
  EXPECT_EQ(edit.FindText(QStringLiteral("cat"), true, false, true), 0);
  EXPECT_EQ(edit.FindText(QStringLiteral("cat"), true, false, false), 11);
}

TEST_F(NuvoEditTest, ReplaceTextAnswers) {
  struct Case {
    const char* name;
    bool repeatAll;
    std::deque<TPromptButton> answers;
    const char* expected;
  };
  const Case cases[] = {
      {"yes to all replaces every later match without asking", true, {pbYesToAll}, "x x x"},
      {"no skips one and goes on", true, {pbNo, pbYes, pbYes}, "ab x x"},
      {"abort stops at once", true, {pbYes, pbAbort}, "x AB ab"},
      {"without repeat the first call only selects the first match", false, {}, "ab AB ab"},
  };
  for (const Case& c : cases) {
    edit.NewText(QStringLiteral("ab AB ab"));
    prompt.messageAnswers = c.answers;
    prompt.asked.clear();
    edit.ReplaceText(QStringLiteral("ab"), QStringLiteral("x"), false, false, c.repeatAll, true, ask);
    EXPECT_EQ(edit.toPlainText(), QString::fromUtf8(c.expected)) << c.name;
    EXPECT_TRUE(prompt.messageAnswers.empty()) << c.name;
  }
  // Without repeat: Yes replaces the selected match and selects the next one.
  prompt.messageAnswers = {pbYes};
  edit.ReplaceText(QStringLiteral("ab"), QStringLiteral("x"), false, false, false, false, ask);
  EXPECT_EQ(edit.toPlainText(), QStringLiteral("x AB ab"));
  EXPECT_EQ(edit.SelectedText(), QStringLiteral("AB"));
  // Without repeat, "No" selects the next occurrence and stops.
  edit.NewText(QStringLiteral("ab ab"));
  edit.SetSelection(0, 2);
  prompt.messageAnswers = {pbNo};
  edit.ReplaceText(QStringLiteral("ab"), QStringLiteral("x"), false, false, false, false, ask);
  EXPECT_EQ(edit.toPlainText(), QStringLiteral("ab ab"));
  EXPECT_EQ(edit.SelStart(), 3);
  EXPECT_EQ(edit.SelLength(), 2);
}

// While updates are suspended the document's change notifications wait;
// the searches must still see every change made meanwhile.
TEST_F(NuvoEditTest, SearchesSeeChangesMadeWhileUpdatesAreSuspended) {
  edit.NewText(QStringLiteral("ab cd"));
  ASSERT_EQ(edit.FindText(QStringLiteral("cd"), false, true, true), 3);  // the searches' copy of the text is made
  edit.SetSelection(5, 5);
  edit.ReplaceSelection(QStringLiteral("!"), true);  // the user's own edit
  edit.LockUpdate(false);
  edit.SetSelection(0, 0);
  edit.ReplaceSelection(QStringLiteral("dle "), true);
  EXPECT_EQ(edit.FindText(QStringLiteral("dle"), false, true, true), 0);
  edit.SetSelection(0, 0);
  edit.ReplaceSelection(QStringLiteral("nee"), true);
  EXPECT_EQ(edit.FindText(QStringLiteral("needle"), false, true, true), 0);
  EXPECT_EQ(edit.SelectedText(), QStringLiteral("needle"));
  prompt.messageAnswers = {pbYes, pbYes};
  edit.ReplaceText(QStringLiteral("d"), QStringLiteral("D"), false, true, true, true, ask);
  EXPECT_EQ(edit.toPlainText(), QStringLiteral("neeDle ab cD!"));
  EXPECT_TRUE(prompt.messageAnswers.empty());
  edit.ReplaceSelection(QStringLiteral("?"), true);
  EXPECT_TRUE(edit.UpdateLocked());
  edit.LockUpdate(true);
  EXPECT_FALSE(edit.UpdateLocked());
  EXPECT_EQ(edit.toPlainText(), QStringLiteral("neeDle ab cD?!"));
  EXPECT_EQ(edit.textCursor().position(), 13) << "the view's caret is where the changes left it";
  edit.undo();
  EXPECT_EQ(edit.toPlainText(), QStringLiteral("ab cd!")) << "the suspended changes are one undo step";
  edit.undo();
  EXPECT_EQ(edit.toPlainText(), QStringLiteral("ab cd"));
}

// The document outlives its view: a view closed while suspended must not
// leave the document holding its change notifications back.
TEST(NuvoEditDocument, AViewClosedWhileSuspendedLetsTheDocumentGoOn) {
  TDocument doc;
  {
    TNuvoEdit view(nullptr, &doc);
    view.NewText(QStringLiteral("abc"));
    view.LockUpdate(false);
    view.ReplaceSelection(QStringLiteral("x"), true);
  }
  EXPECT_EQ(doc.Text()->toPlainText(), QStringLiteral("xabc"));
  QSignalSpy changes(doc.Text(), &QTextDocument::contentsChanged);
  QTextCursor(doc.Text()).insertText(QStringLiteral("y"));
  EXPECT_EQ(changes.count(), 1);
  EXPECT_TRUE(doc.Modified());
  doc.Text()->undo();
  EXPECT_EQ(doc.Text()->toPlainText(), QStringLiteral("xabc"));
  doc.Text()->undo();
  EXPECT_EQ(doc.Text()->toPlainText(), QStringLiteral("abc"));
}

TEST_F(NuvoEditTest, ReplaceTextQuestionShowsEscapedReplacementOrDeletion) {
  edit.NewText(QStringLiteral("ab"));
  prompt.messageAnswers = {pbYes};
  edit.ReplaceText(QStringLiteral("ab"), QStringLiteral("c\r\n\td"), false, false, true, true, ask);
  ASSERT_FALSE(prompt.MessageTexts().isEmpty());
  EXPECT_EQ(prompt.MessageTexts().last(), QStringLiteral("選択文字列を\r\nc\\n\\tdにおきかえますか？"));
  edit.NewText(QStringLiteral("ab"));
  prompt.messageAnswers = {pbYes};
  edit.ReplaceText(QStringLiteral("ab"), QString(), false, false, true, true, ask);
  EXPECT_EQ(prompt.MessageTexts().last(), QStringLiteral("選択文字列を削除しますか？"));
  EXPECT_EQ(edit.toPlainText(), QString());
}

TEST_F(NuvoEditTest, InsertTogglesOverwriteOnlyWithoutModifiers) {
  QSignalSpy spy(&edit, &TNuvoEdit::OnChangeOverWrite);
  QTest::keyClick(&edit, Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_FALSE(edit.OverWrite());
  QTest::keyClick(&edit, Qt::Key_Insert);
  EXPECT_TRUE(edit.OverWrite());
  EXPECT_TRUE(edit.overwriteMode());
  EXPECT_EQ(spy.count(), 1);
  edit.NewText(QStringLiteral("abc"));
  edit.SetSelection(0, 0);
  QTest::keyClick(&edit, Qt::Key_X);
  EXPECT_EQ(edit.toPlainText(), QStringLiteral("xbc"));
}

TEST_F(NuvoEditTest, ShiftCtrlKeysReachTheKeyHandlerOnlyOnce) {
  edit.NewText(QStringLiteral("abc def"));
  edit.SetSelection(0, 0);
  QList<int> keys;
  QObject::connect(&edit, &TNuvoEdit::OnKeyDown, [&keys](QKeyEvent* e) {
    if (e->key() != Qt::Key_Shift && e->key() != Qt::Key_Control) keys << e->key();
  });
  // Shift+Ctrl+End would select to the end in a plain editor.
  QTest::keyClick(&edit, Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier);
  QTest::keyClick(&edit, Qt::Key_A, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(keys, QList<int>({Qt::Key_End, Qt::Key_A}));
  EXPECT_EQ(edit.SelLength(), 0);
  EXPECT_EQ(edit.toPlainText(), QStringLiteral("abc def"));
  // Ctrl alone still reaches the editor.
  QTest::keyClick(&edit, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(edit.SelStart(), 7);
}

// Alt with a letter never types into the song (a mnemonic whose dialog has
// gone); Ctrl+Alt, which is how AltGr arrives on some keyboards, still types.
TEST_F(NuvoEditTest, AltWithALetterTypesNothing) {
  struct Case {
    Qt::Key key;
    QString text;
    Qt::KeyboardModifiers modifiers;
    QString expected;
  } cases[] = {
      {Qt::Key_Y, u"y"_qs, Qt::AltModifier, u""_qs},
      {Qt::Key_Y, u"Y"_qs, Qt::AltModifier | Qt::ShiftModifier, u""_qs},
      {Qt::Key_Q, u"@"_qs, Qt::AltModifier | Qt::ControlModifier, u"@"_qs},
      {Qt::Key_Y, u"y"_qs, Qt::NoModifier, u"y"_qs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    edit.NewText(QString());
    QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, c.text);
    QApplication::sendEvent(&edit, &press);
    EXPECT_EQ(edit.toPlainText(), c.expected);
    EXPECT_EQ(edit.Modified(), !c.expected.isEmpty());
  }
}

TEST_F(NuvoEditTest, KeyPressHookCanSwallowTypedCharacters) {
  edit.NewText(QString());
  edit.OnKeyPress = [](QKeyEvent*) { return true; };
  QSignalSpy keys(&edit, &TNuvoEdit::OnKeyDown);
  QTest::keyClicks(&edit, QStringLiteral("tq"));
  EXPECT_EQ(edit.toPlainText(), QString());
  EXPECT_EQ(keys.count(), 2);
}

}  // namespace
