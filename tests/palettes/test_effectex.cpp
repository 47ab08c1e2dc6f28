// The special-syntax palette on the real window: timing adjustments,
// commands with their content lists and dialogs, and the macro list.
#include "common/Codec.h"
#include "common/HistoryLists.h"
#include "dialogs/HistoryCombo.h"
#include "editor/widgets/ScriptedProgress.h"
#include "AccessibleNames.h"
#include "MainWindowFixture.h"
#include "palettes/EffectExPage.h"
#include "palettes/EffectExTab.h"
#include "palettes/Fonts.h"
#include "palettes/MacroListModel.h"
#include "palettes/PalettePages.h"
#include "palettes/TextEffect.h"
#include "WaitUntil.h"
#include "WaitForWindow.h"
#include "FreshHistory.h"
#include "ModalDialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

class EffectExTest : public MainWindowFixture {
 protected:
  TFreshHistory history;

  void StartOnThePage() {
    Start();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(WaitForWindowActive(form.get()));
    ASSERT_TRUE(ShowPalette(QStringLiteral("特殊構文"), [this] { return Tab()->isVisible(); }));
    tab = Tab();
  }

  TEffectExPallete* Tab() { return form->Palettes().Find<TEffectExPage>()->Pallete(); }

  // Picks entry |index| of |combo| in its drop-down list, as the user does.
  void Choose(QComboBox* combo, int index) {
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    ASSERT_TRUE(WaitUntil([view] { return view->isVisible(); }, "the help view showing"));
    const QRect cell = view->visualRect(view->model()->index(index, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_TRUE(WaitUntil([view] { return !view->isVisible(); }, "the help view hiding"));
    ASSERT_EQ(combo->currentIndex(), index);
  }

  void ChooseCommand(TEffectExPallete::TCommand command) { Choose(tab->CmdList, command); }

  // Replaces the box's text as typing through an input method does.
  void Type(const QString& content) {
    QLineEdit* line = tab->Cmd->lineEdit();
    line->setFocus();
    line->selectAll();
    QInputMethodEvent commit;
    commit.setCommitString(content);
    QApplication::sendEvent(line, &commit);
    ASSERT_EQ(tab->Cmd->currentText(), content);
  }

  // Runs |answer| on the modal dialog that the click on CmdOpen opens.
  template <typename Dialog>
  void OpenDetails(const std::function<void(Dialog&)>& answer) {
    EXPECT_TRUE(WithModalDialog<Dialog>([this] { QTest::mouseClick(tab->CmdOpen, Qt::LeftButton); }, answer));
  }

  void Select(const QString& text, int start, int end) {
    form->Edit->NewText(text);
    form->Edit->SetSelection(start, end);
  }

  QString Text() const { return form->Edit->toPlainText(); }

  // The macro list as the user sees it.
  int MacroCount() const { return tab->Macros->model()->rowCount(); }
  QString Shown(int row) const { return tab->Macros->model()->index(row, 0).data().toString(); }
  QPoint MacroAt(int row) const { return tab->Macros->visualRect(tab->Macros->model()->index(row, 0)).center(); }

  TEffectExPallete* tab = nullptr;
};

TEST_F(EffectExTest, TimingAdjustmentReplacesTheSelection) {
  StartOnThePage();
  ExpectAccessibleNames(*tab);
  EXPECT_EQ(tab->TVisi->text(), QStringLiteral("p0"));
  const struct {
    int list, value;
    const char* text;
  } cases[] = {{0, 0, "p0"}, {1, 0, "q0"}, {1, -100, "q-100"}, {0, -35, "p-35"}, {1, 20, "q+20"}, {0, 100, "p+100"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Choose(tab->TunesList, c.list);
    tab->Tunes->setValue(c.value);
    EXPECT_EQ(tab->TVisi->text(), QString::fromLatin1(c.text));
    Select(QStringLiteral("a cde b"), 2, 5);
    QTest::mouseClick(tab->SetTunes, Qt::LeftButton);
    EXPECT_EQ(Text(), QStringLiteral("a ") + QString::fromLatin1(c.text) + QStringLiteral(" b"));
    EXPECT_TRUE(form->Edit->hasFocus());
  }
}

TEST_F(EffectExTest, CommandsGoInStarredInPlaceOfTheSelection) {
  StartOnThePage();
  Select(QStringLiteral("cde"), 0, 3);
  QTest::mouseClick(tab->SetCmd, Qt::LeftButton);
  EXPECT_EQ(Text(), QStringLiteral("*HEAD\"\""));
  Select(QStringLiteral("x cde"), 2, 5);
  Type(QStringLiteral("題名"));
  QTest::mouseClick(tab->SetCmd, Qt::LeftButton);
  EXPECT_EQ(Text(), QStringLiteral("x *HEAD\"題名\""));
  EXPECT_TRUE(form->Edit->hasFocus());
  ChooseCommand(TEffectExPallete::cmRoom);
  Choose(tab->Cmd, 3);
  Select(QString(), 0, 0);
  QTest::mouseClick(tab->SetCmd, Qt::LeftButton);
  EXPECT_EQ(Text(), QStringLiteral("*ROOM\"R3(,,,,,)Q3(,,,,,)\""));
  form->Edit->undo();
  EXPECT_EQ(Text(), QString());
}

TEST_F(EffectExTest, EachCommandOffersItsContentListAndItsDetails) {
  StartOnThePage();
  HistoryLists()[5] = QStringList{"さくら", "ふじ"};
  HistoryLists()[6] = QStringList{"サビ"};
  // A document in a folder with WAVE files of either letter case.
  QDir folder(docs.path());
  ASSERT_TRUE(folder.mkdir(QStringLiteral("sub")));
  for (const char* name : {"b.wav", "A.WAV", "note.txt", "wav", "sub/inner.wav"}) WriteAll(folder.filePath(name), "x");
  ASSERT_TRUE(form->Edit->LoadFromFile(Doc("song.zmo", "cde")));

  const struct {
    TEffectExPallete::TCommand command;
    bool details;
    QStringList entries;
  } cases[] = {
      {TEffectExPallete::cmText, true, {"さくら", "ふじ"}},
      {TEffectExPallete::cmStop, false, {}},
      {TEffectExPallete::cmMark, true, {"サビ"}},
      {TEffectExPallete::cmFont, true, TEffectExPallete::FixedFonts()},
      {TEffectExPallete::cmWave, true, {"A.WAV", "b.wav"}},
      {TEffectExPallete::cmFing, false, {}},
      {TEffectExPallete::cmDrum, false, {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O"}},
      {TEffectExPallete::cmRoom, false, {}},
      {TEffectExPallete::cmColr, false, {}},
      {TEffectExPallete::cmHead, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(tab->CmdList->itemText(c.command).toStdString());
    ChooseCommand(c.command);
    EXPECT_EQ(tab->CmdOpen->isEnabled(), c.details);
    EXPECT_EQ(tab->Cmd->currentText(), QString()) << "the box starts empty";
    QStringList entries;
    for (int i = 0; i < tab->Cmd->count(); ++i) entries << tab->Cmd->itemText(i);
    if (c.command == TEffectExPallete::cmRoom) {
      ASSERT_EQ(entries.size(), 8);
      EXPECT_EQ(entries.first(), QStringLiteral("R0(,,,,,)Q0(,,,,,)"));
      EXPECT_EQ(entries.last(), QStringLiteral("R7(,,,,,)Q7(,,,,,)"));
    } else {
      EXPECT_EQ(entries, c.entries);
    }
  }
  EXPECT_EQ(TEffectExPallete::FixedFonts().size(), 12);
  EXPECT_EQ(prompt.unexpected, 0);
}

TEST_F(EffectExTest, AWaveFolderThatCannotBeReadListsNothingAndSaysNothing) {
  StartOnThePage();
  ASSERT_TRUE(form->Edit->LoadFromFile(Doc("song.zmo", "cde")));
  // The folder goes away under the open document.
  ASSERT_TRUE(QDir(docs.path()).removeRecursively());
  ChooseCommand(TEffectExPallete::cmWave);
  EXPECT_EQ(tab->Cmd->count(), 0);
  EXPECT_TRUE(prompt.asked.empty());
  EXPECT_TRUE(TEffectExPallete::WaveFiles(QStringLiteral("/nonexistent/folder")).isEmpty());
}

TEST_F(EffectExTest, TheWaveChooserGivesAWindowsPathRelativeToTheDocument) {
  StartOnThePage();
  QDir folder(docs.path());
  ASSERT_TRUE(folder.mkpath(QStringLiteral("songs/sub")));
  ASSERT_TRUE(folder.mkpath(QStringLiteral("sounds")));
  ASSERT_TRUE(form->Edit->LoadFromFile(Doc("songs/song.zmo", "cde")));
  ChooseCommand(TEffectExPallete::cmWave);
  const struct {
    const char* chosen;
    const char* content;
  } cases[] = {{"songs/a.wav", "a.wav"}, {"songs/sub/b.wav", "sub\\b.wav"}, {"sounds/c.wav", "..\\sounds\\c.wav"}};
  for (const auto& c : cases) {
    prompt.fileAnswers.push_back({true, folder.filePath(c.chosen), 1});
    QTest::mouseClick(tab->CmdOpen, Qt::LeftButton);
    EXPECT_EQ(tab->Cmd->currentText(), QString::fromLatin1(c.content));
  }
  const TFileRequest& request = prompt.asked.back().file;
  EXPECT_EQ(request.title, QStringLiteral("ファイルを選択してください"));
  EXPECT_EQ(request.initialDir, folder.filePath(QStringLiteral("songs")));
  EXPECT_EQ(request.defaultExt, QStringLiteral("wav"));
  EXPECT_TRUE(request.filter.startsWith(QStringLiteral("WAVEファイル(*.wav)|*.wav")));
  // Cancel leaves the content.
  prompt.fileAnswers.push_back({false, QString(), 1});
  QTest::mouseClick(tab->CmdOpen, Qt::LeftButton);
  EXPECT_EQ(tab->Cmd->currentText(), QStringLiteral("..\\sounds\\c.wav"));
  Select(QString(), 0, 0);
  QTest::mouseClick(tab->SetCmd, Qt::LeftButton);
  EXPECT_EQ(Text(), QStringLiteral("*WAVE\"..\\sounds\\c.wav\""));
  EXPECT_EQ(prompt.unexpected, 0);
}

TEST_F(EffectExTest, TheFontDialogGivesNameAndStyleAndCancelKeepsTheContent) {
  StartOnThePage();
  ChooseCommand(TEffectExPallete::cmFont);
  OpenDetails<TFontDialog>([](TFontDialog& dialog) {
    ExpectAccessibleNames(dialog);
    EXPECT_EQ(dialog.FontNames->currentText(), QStringLiteral("Arial"));
    EXPECT_TRUE(dialog.Bolds->font().bold());
    EXPECT_TRUE(dialog.Italics->font().italic());
    QTest::mouseClick(dialog.Bolds, Qt::LeftButton);
    QTest::mouseClick(dialog.OK, Qt::LeftButton);
  });
  EXPECT_EQ(tab->Cmd->currentText(), QStringLiteral("Arial,1"));
  const struct {
    bool bold, italic;
    const char* digit;
  } styles[] = {{false, false, "0"}, {true, false, "1"}, {false, true, "2"}, {true, true, "3"}};
  for (const auto& s : styles) {
    OpenDetails<TFontDialog>([&](TFontDialog& dialog) {
      dialog.FontNames->setEditText(QStringLiteral("ＭＳ 明朝"));
      dialog.Bolds->setChecked(s.bold);
      dialog.Italics->setChecked(s.italic);
      QTest::mouseClick(dialog.OK, Qt::LeftButton);
    });
    EXPECT_EQ(tab->Cmd->currentText(), QStringLiteral("ＭＳ 明朝,") + QString::fromLatin1(s.digit));
  }
  OpenDetails<TFontDialog>([](TFontDialog& dialog) {
    dialog.Italics->setChecked(true);
    QTest::mouseClick(dialog.Cancel, Qt::LeftButton);
  });
  EXPECT_EQ(tab->Cmd->currentText(), QStringLiteral("ＭＳ 明朝,3"));
}

TEST_F(EffectExTest, WipesOfTextAndMark) {
  StartOnThePage();
  ChooseCommand(TEffectExPallete::cmText);
  // Confirmed without a choice: the wait text counts, a single line.
  OpenDetails<TTextWipeDialog>([](TTextWipeDialog& dialog) {
    ExpectAccessibleNames(dialog);
    EXPECT_EQ(ExpectEditBoxesNamedByLabels(dialog), 1);
    EXPECT_FALSE(dialog.NoWipe->isChecked() || dialog.MarqueeRight->isChecked() || dialog.MarqueeLeft->isChecked());
    EXPECT_EQ(dialog.WaitTimes->text(), QStringLiteral("_8"));
    QTest::mouseClick(dialog.OK, Qt::LeftButton);
  });
  Type(QStringLiteral("さくら"));
  Select(QStringLiteral("cde"), 0, 3);
  QTest::mouseClick(tab->SetCmd, Qt::LeftButton);
  EXPECT_EQ(Text(), QStringLiteral("*TEXT\"さくら\"_8"));

  // To the right with no wait text: a line per step.
  OpenDetails<TTextWipeDialog>([](TTextWipeDialog& dialog) {
    QTest::mouseClick(dialog.MarqueeRight, Qt::LeftButton);
    dialog.WaitTimes->clear();
    QTest::mouseClick(dialog.OK, Qt::LeftButton);
  });
  EXPECT_EQ(tab->WipeKind(), wkMarqueeRight);
  Type(QStringLiteral("abc"));
  Select(QString(), 0, 0);
  QTest::mouseClick(tab->SetCmd, Qt::LeftButton);
  QStringList lines = Text().split(u'\n');
  ASSERT_EQ(lines.size(), 125);
  EXPECT_EQ(lines[0], QStringLiteral("*TEXT\" abc\""));
  EXPECT_EQ(lines[123], QStringLiteral("*TEXT\"") + QString(124, u' ') + QStringLiteral("abc\""));

  // 127 bytes or more: nothing, and no message.
  Type(QString(127, u'a'));
  Select(QStringLiteral("cde"), 0, 3);
  QTest::mouseClick(tab->SetCmd, Qt::LeftButton);
  EXPECT_EQ(Text(), QStringLiteral("cde"));
  EXPECT_TRUE(prompt.asked.empty());

  // Cancel changes nothing.
  OpenDetails<TTextWipeDialog>([](TTextWipeDialog& dialog) {
    QTest::mouseClick(dialog.MarqueeLeft, Qt::LeftButton);
    QTest::mouseClick(dialog.Cancel, Qt::LeftButton);
  });
  EXPECT_EQ(tab->WipeKind(), wkMarqueeRight);

  // MARK to the left over three double-byte characters: three lines.
  ChooseCommand(TEffectExPallete::cmMark);
  EXPECT_EQ(tab->WipeKind(), wkNone) << "a new command drops the wipe";
  EXPECT_EQ(tab->WaitSuffix(), QString()) << "but keeps the wait text";
  OpenDetails<TTextWipeDialog>([](TTextWipeDialog& dialog) {
    QTest::mouseClick(dialog.MarqueeLeft, Qt::LeftButton);
    QTest::mouseClick(dialog.OK, Qt::LeftButton);
  });
  Type(QStringLiteral("あいう"));
  Select(QString(), 0, 0);
  QTest::mouseClick(tab->SetCmd, Qt::LeftButton);
  EXPECT_EQ(Text(), QStringLiteral("*MARK\"あいう\"_8\n*MARK\"いう\"_8\n*MARK\"う\"_8\n"));
  ChooseCommand(TEffectExPallete::cmText);
  EXPECT_EQ(tab->WipeKind(), wkNone);
  EXPECT_EQ(tab->WaitSuffix(), QStringLiteral("_8"));
}

TEST_F(EffectExTest, LeavingTextOrMarkRecordsTheContentInItsHistory) {
  StartOnThePage();
  ChooseCommand(TEffectExPallete::cmText);
  ChooseCommand(TEffectExPallete::cmHead);  // empty: nothing
  EXPECT_TRUE(HistoryLists()[5].isEmpty());
  for (const char* content : {"一", "二", "一"}) {
    ChooseCommand(TEffectExPallete::cmText);
    Type(QString::fromUtf8(content));
    ChooseCommand(TEffectExPallete::cmStop);
  }
  // A known content moves to the top, a new one goes to the end.
  EXPECT_EQ(HistoryLists()[5], (QStringList{"一", "二"}));
  ChooseCommand(TEffectExPallete::cmMark);
  Type(QStringLiteral("サビ"));
  // Choosing MARK again also leaves it.
  ChooseCommand(TEffectExPallete::cmMark);
  EXPECT_EQ(HistoryLists()[6], QStringList{"サビ"});
  EXPECT_EQ(tab->Cmd->count(), 1);
  // The latest twenty are kept.
  for (int i = 0; i < 25; ++i) {
    ChooseCommand(TEffectExPallete::cmText);
    Type(QStringLiteral("歌詞%1").arg(i));
  }
  ChooseCommand(TEffectExPallete::cmHead);
  ASSERT_EQ(HistoryLists()[5].size(), 20);
  EXPECT_EQ(HistoryLists()[5].last(), QStringLiteral("歌詞24"));
  EXPECT_FALSE(HistoryLists()[5].contains(QStringLiteral("歌詞4")));
}

TEST_F(EffectExTest, TheTextHistoryIsTheListTheArrangerBoxShares) {
  StartOnThePage();
  {
    // A history box on list 5, as the new-file dialog's arranger box has.
    auto* arranger = new THistoryCombo(form.get());
    arranger->setEditable(true);
    UseHistoryList(*arranger, 5);
    arranger->show();
    arranger->setEditText(QStringLiteral("編曲者"));
    delete arranger;
  }
  ChooseCommand(TEffectExPallete::cmText);
  EXPECT_EQ(tab->Cmd->itemText(0), QStringLiteral("編曲者"));
  {
    // While TEXT shows, the new-file dialog records another arranger.
    auto* arranger = new THistoryCombo(form.get());
    arranger->setEditable(true);
    UseHistoryList(*arranger, 5);
    arranger->show();
    arranger->setEditText(QStringLiteral("別の人"));
    delete arranger;
  }
  Type(QStringLiteral("さくら"));
  ChooseCommand(TEffectExPallete::cmHead);
  auto* arranger = new THistoryCombo(form.get());
  UseHistoryList(*arranger, 5);
  arranger->show();
  // Both are kept: leaving TEXT adds to the list as it is now.
  EXPECT_EQ(arranger->Entries(), (QStringList{"編曲者", "別の人", "さくら"}));
  delete arranger;
}

const char kSong[] =
    "*HEAD\"song\"\r\n"
    "$melody{cde fga}\r\n"
    "$bass{\r\no2 c c g g\r\n}\r\n"
    "@A ${melody} ${bass}\r\n";

TEST_F(EffectExTest, TheMacroListFindsTheDefinitionsInsertsCallsAndJumps) {
  StartOnThePage();
  ASSERT_TRUE(form->Edit->LoadFromFile(Doc("song.zmo", kSong)));
  QTest::mouseClick(tab->MacroResearch, Qt::LeftButton);
  ASSERT_EQ(MacroCount(), 2);
  EXPECT_EQ(Shown(0), QStringLiteral("$melody{cde fga}"));
  EXPECT_EQ(Shown(1), QStringLiteral("$bass{ o2 c c g g }"));
  EXPECT_TRUE(tab->Macros->toolTip().startsWith(QStringLiteral("文章内にある定義マクロの一覧です。")));

  // Nothing selected: the buttons do nothing.
  form->Edit->SetSelection(0, 0);
  QTest::mouseClick(tab->SetMacros, Qt::LeftButton);
  EXPECT_EQ(Text(), Cp932::DecodeLines(kSong));

  // A click selects, the tip tells what the list does; "…" inserts a call.
  QTest::mouseClick(tab->Macros->viewport(), Qt::LeftButton, {}, MacroAt(1));
  EXPECT_TRUE(tab->Macros->toolTip().startsWith(QStringLiteral("$bass{ o2 c c g g }\n")));
  EXPECT_TRUE(tab->Macros->toolTip().contains(QStringLiteral("ダブルクリックで定義部にジャンプ")));
  form->Edit->SetSelection(0, 5);
  QTest::mouseClick(tab->SetMacros, Qt::LeftButton);
  EXPECT_TRUE(Text().startsWith(QStringLiteral("${bass}\"song\"")));
  EXPECT_TRUE(form->Edit->hasFocus());
  EXPECT_EQ(tab->Macros->toolTip(),
            QStringLiteral("文章内にある定義マクロの一覧です。\n…ボタンで展開マクロをそう入できます。"));

  // A double-click selects the definition in the document.
  QTest::mouseDClick(tab->Macros->viewport(), Qt::LeftButton, {}, MacroAt(1));
  EXPECT_EQ(form->Edit->SelectedText(), QStringLiteral("$bass{\no2 c c g g\n}"));
  EXPECT_EQ(form->Edit->SelStart(), Text().indexOf(QStringLiteral("$bass{")));

  // The scan starts afresh.
  form->Edit->NewText(QStringLiteral("$x{y}"));
  QTest::mouseClick(tab->MacroResearch, Qt::LeftButton);
  ASSERT_EQ(MacroCount(), 1);
  QTest::mouseClick(tab->Macros->viewport(), Qt::LeftButton, {}, MacroAt(0));
  form->Edit->SetSelection(5, 5);
  QTest::mouseClick(tab->SetMacros, Qt::LeftButton);
  EXPECT_EQ(Text(), QStringLiteral("$x{y}${x}"));
}

TEST_F(EffectExTest, ALongDefinitionIsShownShortButInsertedAndFoundWhole) {
  StartOnThePage();
  const QString body = QString(300, u'c');
  form->Edit->NewText(QStringLiteral("x\n$long{") + body + QStringLiteral("}\n${long}"));
  QTest::mouseClick(tab->MacroResearch, Qt::LeftButton);
  ASSERT_EQ(MacroCount(), 1);
  EXPECT_EQ(Shown(0), QStringLiteral("$long{") + QString(194, u'c') + u'…');
  EXPECT_EQ(tab->Macros->model()->index(0, 0).data(TMacroListModel::EntryRole).toString(),
            QStringLiteral("$long{") + body + u'}');
  QTest::mouseClick(tab->Macros->viewport(), Qt::LeftButton, {}, MacroAt(0));
  QTest::mouseDClick(tab->Macros->viewport(), Qt::LeftButton, {}, MacroAt(0));
  EXPECT_EQ(form->Edit->SelStart(), 2);
  EXPECT_EQ(form->Edit->SelLength(), 7 + 300);
}

TEST_F(EffectExTest, TheMacroScanShowsItsBoxAndCancelKeepsWhatWasFound) {
  StartOnThePage();
  // Three pieces' worth of definitions.
  QString text;
  int count = 0;
  while (text.size() < 3 * TEffectExPallete::kScanPiece) {
    text += QStringLiteral("$m%1{cde}\n").arg(count++);
  }
  form->Edit->NewText(text);
  {
    TScriptedProgress progress;
    QTest::mouseClick(tab->MacroResearch, Qt::LeftButton);
    EXPECT_EQ(progress.begun, 1);
    EXPECT_EQ(progress.ended, 1);
    EXPECT_EQ(progress.texts.first(), QStringLiteral("列挙中。お待ちください。"));
    EXPECT_GE(progress.steps, 2);
    EXPECT_EQ(MacroCount(), count);
  }
  {
    TScriptedProgress progress;
    progress.stopAtStep = 1;
    QTest::mouseClick(tab->MacroResearch, Qt::LeftButton);
    EXPECT_EQ(progress.ended, 1);
    EXPECT_GT(MacroCount(), 0);
    EXPECT_LT(MacroCount(), count);
    EXPECT_EQ(Shown(0), QStringLiteral("$m0{cde}"));
  }
}

}  // namespace
