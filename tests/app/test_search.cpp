// Search and replace as the user drives it: Ctrl+F, F3 and Ctrl+H trigger
// the real menu items, the real dialogs are filled and clicked while they
// are modal, and the replace question is answered by the scripted prompt.

#include "AccessibleNames.h"
#include "WidgetActions.h"
#include "MainWindowFixture.h"
#include "TabWalk.h"
#include "commands/CommandIds.h"
#include "common/HistoryLists.h"
#include "dialogs/HistoryCombo.h"
#include "dialogs/ReplaceDlg.h"
#include "platform/HelpViewer.h"
#include "WaitUntil.h"
#include "FreshHistory.h"
#include "ModalDialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <functional>

namespace {

struct SearchInput {
  SearchInput(QString f, QString r = {}, bool e = true, bool w = false, bool m = false, bool t = false,
              bool l = false)
      : find(f), replace(r), escapes(e), wholeWord(w), matchCase(m), toTop(t), loop(l) {}
  QString find;
  QString replace;
  bool escapes, wholeWord, matchCase, toTop, loop;
};

class SearchTest : public MainWindowFixture {
 protected:
  // Made before the window starts: it starts with empty history lists.
  TFreshHistory history;

  void SetUp() override {
    MainWindowFixture::SetUp();
    Start();
  }

  QAction* Item(QLatin1String id) { return form->MenuItem(id); }

  // Triggers |id| and, while its dialog is modal, hands the dialog to |act|.
  template <typename Dialog>
  void WithDialog(QLatin1String id, const std::function<void(Dialog&)>& act) {
    EXPECT_TRUE(WithModalDialog<Dialog>([&] { Item(id)->trigger(); }, act)) << "no dialog of the wanted kind";
  }

  static void Fill(TSearchDialog& d, const SearchInput& in) {
    d.SearchText->setEditText(in.find);
    d.ExpandEnt->setChecked(in.escapes);
    d.WordWhole->setChecked(in.wholeWord);
    d.MatchCase->setChecked(in.matchCase);
    d.ToTop->setChecked(in.toTop);
    if (auto* r = qobject_cast<TReplaceDialog*>(&d)) {
      r->ReplaceText->setEditText(in.replace);
      r->LoopReplace->setChecked(in.loop);
    }
  }

  void Find(const SearchInput& in) {
    WithDialog<TSearchDialog>(CommandId::Find, [&](TSearchDialog& d) {
      Fill(d, in);
      d.GoFind->click();
    });
  }

  void Replace(const SearchInput& in, bool findOnly = false) {
    WithDialog<TReplaceDialog>(CommandId::Replace, [&](TReplaceDialog& d) {
      Fill(d, in);
      (findOnly ? d.GoFind : d.GoReplace)->click();
    });
  }

  void Text(const QString& text, int selStart = 0, int selEnd = 0) {
    form->Edit->NewText(text);
    form->Edit->SetSelection(selStart, selEnd);
  }

  QString Doc() const { return form->Edit->toPlainText(); }
  QString Selected() const { return form->Edit->SelectedText(); }
};

TEST_F(SearchTest, ItemsAreEnabledInTheMenuAndTheContextMenu) {
  for (QLatin1String id : {CommandId::Find, CommandId::FindNext, CommandId::Replace}) {
    EXPECT_TRUE(Item(id)->isEnabled()) << id.data();
    bool inPopup = false;
    for (QObject* owner : Item(id)->associatedObjects())
      if (auto* menu = qobject_cast<QMenu*>(owner); menu && menu->parent() &&
                                                     menu->parent()->objectName() == CommandId::PopupMenu)
        inPopup = true;
    EXPECT_TRUE(inPopup) << id.data();
  }
  EXPECT_EQ(Item(CommandId::FindNext)->shortcut(), QKeySequence(Qt::Key_F3));
}

TEST_F(SearchTest, FindSelectsTheHitAndNeverChangesTheDocument) {
  struct Case {
    const char* name;
    SearchInput in;
    int selStart, selEnd;  // selection before
    int expectStart;       // -1: selection unchanged
    int expectLength;
  };
  const QString text = QStringLiteral("a\\nb a\nb Cat cat concat");
  //                                    0123 45 6 7 89...
  const Case cases[] = {
      {"escape on crosses the line break", {QStringLiteral("a\\nb")}, 0, 0, 5, 3},
      {"escape off finds the four characters", {QStringLiteral("a\\nb"), {}, false}, 0, 0, 0, 4},
      {"from the top despite a selection", {QStringLiteral("cat"), {}, true, false, false, true}, 12, 14, 9, 3},
      {"searches from the selection's end", {QStringLiteral("cat")}, 9, 12, 13, 3},
      {"match case skips Cat", {QStringLiteral("cat"), {}, true, false, true}, 0, 0, 13, 3},
      {"whole word skips concat", {QStringLiteral("cat"), {}, true, true, false}, 14, 14, -1, 0},
      {"a miss leaves the selection", {QStringLiteral("zzz")}, 2, 3, -1, 0},
      {"an empty text does nothing, not even go to the top",
       {QString(), {}, true, false, false, true}, 4, 6, -1, 0},
  };
  for (const Case& c : cases) {
    Text(text, c.selStart, c.selEnd);
    Find(c.in);
    EXPECT_EQ(Doc(), text) << c.name;
    EXPECT_FALSE(form->Edit->Modified()) << c.name;
    const int start = c.expectStart < 0 ? c.selStart : c.expectStart;
    const int length = c.expectStart < 0 ? c.selEnd - c.selStart : c.expectLength;
    EXPECT_EQ(form->Edit->SelStart(), start) << c.name;
    EXPECT_EQ(form->Edit->SelLength(), length) << c.name;
  }
}

TEST_F(SearchTest, FindNextRepeatsTheLastSearchAndStopsSilentlyAtTheEnd) {
  Text(QStringLiteral("x cat CAT cat"));
  Item(CommandId::FindNext)->trigger();  // no search yet: the empty text finds nothing
  EXPECT_EQ(form->Edit->SelLength(), 0);
  Find({QStringLiteral("cat"), {}, true, false, true});
  EXPECT_EQ(form->Edit->SelStart(), 2);
  Item(CommandId::FindNext)->trigger();  // match case kept: CAT is skipped
  EXPECT_EQ(form->Edit->SelStart(), 10);
  Item(CommandId::FindNext)->trigger();
  EXPECT_EQ(form->Edit->SelStart(), 10);
  EXPECT_TRUE(prompt.asked.empty());
  // Escapes are applied once, when the search starts from the dialog.
  Text(QStringLiteral("a\nb a\nb"));
  Find({QStringLiteral("a\\nb")});
  Item(CommandId::FindNext)->trigger();
  EXPECT_EQ(form->Edit->SelStart(), 4);
  EXPECT_EQ(Selected(), QStringLiteral("a\nb"));
}

TEST_F(SearchTest, ReplaceAcrossALineBreakShowsTheEscapedReplacement) {
  Text(QStringLiteral("xa\nbx"));
  prompt.messageAnswers = {pbYes};
  Replace({QStringLiteral("a\\nb"), QStringLiteral("x\\ty"), true, false, false, true, true});
  EXPECT_EQ(Doc(), QStringLiteral("xx\tyx"));
  ASSERT_EQ(prompt.MessageTexts().size(), 1);
  EXPECT_EQ(prompt.MessageTexts()[0], QStringLiteral("選択文字列を\r\nx\\tyにおきかえますか？"));
  EXPECT_EQ(prompt.asked[0].message.caption, QStringLiteral("確認"));
  EXPECT_EQ(prompt.asked[0].message.buttons, pbYes | pbNo | pbAbort | pbYesToAll);
}

TEST_F(SearchTest, ReplaceLoopAnswers) {
  struct Case {
    const char* name;
    bool loop;
    QString replacement;
    std::deque<TPromptButton> answers;
    const char* expected;
    const char* selectedAfter;
  };
  const Case cases[] = {
      {"yes to all", true, QStringLiteral("x"), {pbYesToAll}, "x x x", ""},
      {"yes, no, yes", true, QStringLiteral("x"), {pbYes, pbNo, pbYes}, "x ab x", ""},
      {"abort at the second", true, QStringLiteral("x"), {pbYes, pbAbort}, "x ab ab", "ab"},
      {"empty replacement deletes", true, QString(), {pbYes, pbYes, pbYes}, "  ", ""},
      // One click: the first occurrence is only selected (nothing was selected).
      {"loop off selects the first", false, QStringLiteral("x"), {}, "ab ab ab", "ab"},
  };
  for (const Case& c : cases) {
    Text(QStringLiteral("ab ab ab"));
    prompt.messageAnswers = c.answers;
    prompt.asked.clear();
    Replace({QStringLiteral("ab"), c.replacement, true, false, false, true, c.loop});
    EXPECT_EQ(Doc(), QString::fromUtf8(c.expected)) << c.name;
    EXPECT_TRUE(prompt.messageAnswers.empty()) << c.name;
    EXPECT_EQ(Selected(), QString::fromUtf8(c.selectedAfter)) << c.name;
  }
  Text(QStringLiteral("ab"));
  prompt.messageAnswers = {pbYes};
  Replace({QStringLiteral("ab"), QString(), true, false, false, true, true});
  EXPECT_EQ(prompt.MessageTexts().last(), QStringLiteral("選択文字列を削除しますか？"));
}

TEST_F(SearchTest, NoWithTheLoopOffLeavesTheNextOccurrenceSelected) {
  Text(QStringLiteral("ab ab ab"), 0, 2);
  prompt.messageAnswers = {pbNo};
  Replace({QStringLiteral("ab"), QStringLiteral("x")});
  EXPECT_EQ(Doc(), QStringLiteral("ab ab ab"));
  EXPECT_EQ(form->Edit->SelStart(), 3);
  EXPECT_EQ(form->Edit->SelLength(), 2);
  // Yes then replaces that one and selects the third.
  prompt.messageAnswers = {pbYes};
  Replace({QStringLiteral("ab"), QStringLiteral("x")});
  EXPECT_EQ(Doc(), QStringLiteral("ab x ab"));
  EXPECT_EQ(form->Edit->SelStart(), 5);
}

TEST_F(SearchTest, YesToAllIsOneUndoStep) {
  const QString text = QStringLiteral("ab\nab ab\nxab");
  Text(text);
  prompt.messageAnswers = {pbYes, pbYesToAll};
  Replace({QStringLiteral("ab"), QStringLiteral("[Q]"), true, false, false, true, true});
  EXPECT_EQ(Doc(), QStringLiteral("[Q]\n[Q] [Q]\nx[Q]"));
  Item(CommandId::Undo)->trigger();  // the Yes-to-all part
  EXPECT_EQ(Doc(), QStringLiteral("[Q]\nab ab\nxab"));
  Item(CommandId::Undo)->trigger();  // the first Yes
  EXPECT_EQ(Doc(), text);
}

TEST_F(SearchTest, YesToAllReplacesWhatAnsweringYesEachTimeWould) {
  // Whole words are judged in the text as it is after the previous
  // replacement, so the character before a hit may have changed.
  struct Case {
    const char* name;
    const char* text;
    int selStart, selEnd;
    const char* find;
    const char* with;
    const char* expected;
  };
  const Case cases[] = {
      {"a replacement ending in kanji joins the next kanji", "春a春a", 0, 0, "春a", "x春", "x春春a"},
      {"a deletion puts a space before the next hit", " abab", 1, 3, "ab", "", " "},
      {"plain words", "a a aa a", 0, 0, "a", "b", "b b aa b"},
  };
  for (const Case& c : cases) {
    for (bool yesToAll : {false, true}) {
      Text(QString::fromUtf8(c.text), c.selStart, c.selEnd);
      prompt.messageAnswers.clear();
      for (int i = 0; i < 10; ++i) prompt.messageAnswers.push_back(yesToAll ? pbYesToAll : pbYes);
      Replace({QString::fromUtf8(c.find), QString::fromUtf8(c.with), true, true, false, false, true});
      EXPECT_EQ(Doc(), QString::fromUtf8(c.expected)) << c.name << (yesToAll ? " (yes to all)" : " (yes)");
    }
  }
}

TEST_F(SearchTest, AReplacementCodePage932CannotHoldIsRefusedBeforeAnythingChanges) {
  Text(QStringLiteral("ab ab"), 1, 1);
  Replace({QStringLiteral("ab"), QStringLiteral("x😀"), true, false, false, true, true});
  EXPECT_EQ(Doc(), QStringLiteral("ab ab"));
  EXPECT_EQ(form->Edit->SelStart(), 1);  // not even moved to the top
  ASSERT_EQ(prompt.asked.size(), 1u);
  EXPECT_EQ(prompt.asked[0].message.kind, TPromptKind::Error);
  EXPECT_TRUE(prompt.asked[0].message.text.contains(QStringLiteral("置き換えられません")));
}

TEST_F(SearchTest, FindNextButtonOfTheReplaceDialogOnlySearches) {
  Text(QStringLiteral("ab ab"), 0, 2);
  Replace({QStringLiteral("ab"), QStringLiteral("x")}, /*findOnly=*/true);
  EXPECT_EQ(Doc(), QStringLiteral("ab ab"));
  EXPECT_EQ(form->Edit->SelStart(), 3);
  EXPECT_TRUE(prompt.asked.empty());
}

TEST_F(SearchTest, SwapExchangesTheTwoTexts) {
  WithDialog<TReplaceDialog>(CommandId::Replace, [](TReplaceDialog& d) {
    d.SearchText->setEditText(QStringLiteral("abc"));
    d.ReplaceText->setEditText(QStringLiteral("xyz"));
    QTest::mouseClick(d.SwapText, Qt::LeftButton);
    EXPECT_EQ(d.SearchText->currentText(), QStringLiteral("xyz"));
    EXPECT_EQ(d.ReplaceText->currentText(), QStringLiteral("abc"));
    EXPECT_FALSE(d.SwapText->accessibleName().isEmpty());
  });
}

// A user tabs from the search text straight to the replacement, then on
// through the options and the buttons as they stand.
TEST_F(SearchTest, TabGoesFromTheSearchTextToTheReplacementThenDownTheDialog) {
  WithDialog<TReplaceDialog>(CommandId::Replace, [](TReplaceDialog& d) {
    const QList<QWidget*> expected = {d.ReplaceText, d.SwapText, d.WordWhole,   d.MatchCase,
                                      d.ToTop,       d.ExpandEnt, d.LoopReplace, d.GoReplace,
                                      d.GoFind,      d.Cancel,   d.Help,        d.SearchText};
    EXPECT_EQ(TabWalk(d, d.SearchText, expected), expected);
  });
}

TEST_F(SearchTest, CancelStillRecordsBothHistories) {
  HistoryLists()[0] = {QStringLiteral("old")};
  WithDialog<TReplaceDialog>(CommandId::Replace, [](TReplaceDialog& d) {
    EXPECT_EQ(d.SearchText->Entries(), QStringList{QStringLiteral("old")});
    EXPECT_TRUE(d.SearchText->currentText().isEmpty());
    d.SearchText->setEditText(QStringLiteral("new"));
    d.ReplaceText->setEditText(QStringLiteral("with"));
    d.Cancel->click();
  });
  EXPECT_EQ(HistoryLists()[0], QStringList({QStringLiteral("old"), QStringLiteral("new")}));
  EXPECT_EQ(HistoryLists()[1], QStringList{QStringLiteral("with")});
  WithDialog<TSearchDialog>(CommandId::Find, [](TSearchDialog& d) {
    d.SearchText->setEditText(QStringLiteral("old"));  // known: stays where it is
  });
  EXPECT_EQ(HistoryLists()[0], QStringList({QStringLiteral("old"), QStringLiteral("new")}));
}

TEST_F(SearchTest, DialogsStartFromTheirDefaultsAndHelpOpensTopic18) {
  WithDialog<TReplaceDialog>(CommandId::Replace, [](TReplaceDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("置き換え"));
    EXPECT_TRUE(d.ExpandEnt->isChecked());
    EXPECT_FALSE(d.WordWhole->isChecked() || d.MatchCase->isChecked() || d.ToTop->isChecked() ||
                 d.LoopReplace->isChecked());
    EXPECT_TRUE(d.GoReplace->isDefault());
    EXPECT_FALSE(d.GoFind->isDefault());
    EXPECT_EQ(d.GoFind->text(), QStringLiteral("次を検索(&N)"));
    EXPECT_EQ(d.SearchText->accessibleName(), QStringLiteral("検索文字列"));
    EXPECT_EQ(d.ReplaceText->accessibleName(), QStringLiteral("置き換える文字列"));
    d.LoopReplace->setChecked(true);
    d.Help->click();
    auto* viewer = d.findChild<THelpViewer*>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->Browser()->source(), THelpViewer::TopicUrl(18));
    EXPECT_NE(THelpViewer::TopicUrl(18), THelpViewer::ContentsUrl(THelpViewer::Book::Orlenta));
  });
  WithDialog<TSearchDialog>(CommandId::Find, [](TSearchDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("検索"));
    EXPECT_TRUE(d.GoFind->isDefault());
    EXPECT_EQ(qobject_cast<TReplaceDialog*>(&d), nullptr);
  });
  WithDialog<TReplaceDialog>(CommandId::Replace,
                             [](TReplaceDialog& d) { EXPECT_FALSE(d.LoopReplace->isChecked()); });
}

}  // namespace

// A replacement pasted into the box is longer than QLineEdit keeps by
// default (32 767 characters): the document, the history and the settings
// file all get it whole, and only the question shows it shortened.
TEST_F(SearchTest, ALongPastedReplacementIsKeptWholeAndAskedAboutShortly) {
  for (const int length : {40000, 200000}) {
    SCOPED_TRACE(length);
    QString with;
    with.reserve(length);
    for (int i = 0; with.size() < length; ++i) with += QStringLiteral("ドレミ%1 ").arg(i);
    with.truncate(length - 3);
    with += QStringLiteral("終わり");
    HistoryLists().Clear();
    Text(QStringLiteral("x ab x"));
    prompt.messageAnswers = {pbYes};
    prompt.asked.clear();
    QGuiApplication::clipboard()->setText(with);
    WithDialog<TReplaceDialog>(CommandId::Replace, [&](TReplaceDialog& d) {
      d.SearchText->setEditText(QStringLiteral("ab"));
      d.LoopReplace->setChecked(true);
      QLineEdit* box = d.ReplaceText->lineEdit();
      box->setFocus();
      QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
      EXPECT_EQ(d.ReplaceText->currentText().size(), length);
      d.GoReplace->click();
    });
    // Compared whole, but not printed whole when they differ.
    EXPECT_TRUE(Doc() == QStringLiteral("x ") + with + QStringLiteral(" x")) << "length " << Doc().size();
    ASSERT_EQ(prompt.MessageTexts().size(), 1);
    const QString question = prompt.MessageTexts()[0];
    EXPECT_LT(question.size(), 100);
    EXPECT_TRUE(question.startsWith(QStringLiteral("選択文字列を\r\n") + with.left(50))) << question.toStdString();
    EXPECT_TRUE(question.endsWith(QStringLiteral("…におきかえますか？"))) << question.toStdString();
    EXPECT_TRUE(HistoryLists()[1] == QStringList{with});

    // The next dialog offers it whole, and still fits on the screen.
    WithDialog<TReplaceDialog>(CommandId::Replace, [&](TReplaceDialog& d) {
      WaitForPostedEvents();  // the entries came at the first show; the layout follows
      ASSERT_EQ(d.ReplaceText->count(), 1);
      EXPECT_TRUE(d.ReplaceText->itemText(0) == with) << "length " << d.ReplaceText->itemText(0).size();
      EXPECT_LE(d.frameGeometry().width(), d.screen()->availableGeometry().width());
    });

    // And so does the settings file, across a restart.
    form->Edit->SetModified(false);
    ASSERT_TRUE(form->close());
    form.reset();
    HistoryLists().Clear();
    Start();
    ASSERT_EQ(HistoryLists()[1].size(), 1);
    EXPECT_TRUE(HistoryLists()[1][0] == with) << "length " << HistoryLists()[1][0].size();
  }
}

// Screen readers name the search boxes by their labels, whatever they hold.
TEST_F(SearchTest, TheBoxesAreNamedByTheirLabels) {
  HistoryLists()[0] = {QStringLiteral("以前の検索")};
  WithDialog<TReplaceDialog>(CommandId::Replace, [](TReplaceDialog& d) {
    d.SearchText->setEditText(QStringLiteral("ab"));
    d.ReplaceText->setEditText(QStringLiteral("xy"));
    EXPECT_EQ(ExpectEditBoxesNamedByLabels(d), 2);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(d.SearchText);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("検索文字列"));
    EXPECT_EQ(face->text(QAccessible::Value), QStringLiteral("ab"));
  });
  WithDialog<TSearchDialog>(CommandId::Find, [](TSearchDialog& d) {
    d.SearchText->setCurrentIndex(0);
    EXPECT_EQ(ExpectEditBoxesNamedByLabels(d), 1);
  });
}
