// The play commands as the user reaches them: the real menu items and
// their menus, with the fake player, Transko and external players.
#include "DetachedChildren.h"
#include "MainWindowFixture.h"
#include "ZelmoFakes.h"
#include "commands/CommandIds.h"
#include "common/Codec.h"
#include "platform/Launcher.h"
#include "zelmo/ZelmoCommands.h"

#include <QAction>
#include <QDesktopServices>
#include <QLabel>
#include <QMenu>
#include <QUrl>

namespace {

using namespace CommandId;

class ZelmoCommandsTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    // MainWindowFixture gave the window a store of its own; the fakes use it.
    fakes.emplace();
    // As on a machine with wine installed: no test may reach it.
    fakes->InstallSystemWine();
  }
  void TearDown() override {
    CloseWindow();
    EXPECT_FALSE(fakes->SystemWineRan());
    fakes.reset();
    MainWindowFixture::TearDown();
  }
  QAction* Item(QLatin1String id) { return form->MenuItem(id); }
  // The menu's items (no separators) after the first |skip| actions.
  QStringList Captions(QLatin1String menu, int skip) {
    QStringList captions;
    const QList<QAction*> actions = form->Menu(menu)->actions();
    for (qsizetype i = skip; i < actions.size(); ++i)
      if (!actions[i]->isSeparator()) captions << actions[i]->text();
    return captions;
  }
  QAction* At(QLatin1String menu, int index) { return form->Menu(menu)->actions().value(index); }
  // The argument list the fake started as |role| got (without role, pid, name).
  QStringList Arguments(const QString& role, int nth = 1) { return fakes->WaitFor(role, nth).value(nth - 1).mid(3); }

  ScopedEnv noDisplay{"DISPLAY"};
  std::optional<TZelmoFakes> fakes;
};

TEST_F(ZelmoCommandsTest, PlayMenuFollowsTheRegisteredPlayer) {
  Start();
  // No Zelmo registered: the play menu, its items and the button are off.
  EXPECT_FALSE(form->Menu(ZelmoPlayMenu)->menuAction()->isEnabled());
  EXPECT_FALSE(Item(ExecZelmo)->isEnabled());
  EXPECT_FALSE(Item(ReloadZelmo)->isEnabled());
  EXPECT_FALSE(Item(ZelmoSelExec)->isEnabled());
  fakes->RegisterPlayer();
  emit form->Menu(ZelmoMenus)->aboutToShow();
  EXPECT_TRUE(form->Menu(ZelmoPlayMenu)->menuAction()->isEnabled());
  EXPECT_TRUE(Item(ExecZelmo)->isEnabled());
  EXPECT_TRUE(form->findChild<QWidget*>(QStringLiteral("ZelmoButton"))->isEnabled());
}

TEST_F(ZelmoCommandsTest, F5PlaysATemporaryCopyOfTheDocument) {
  fakes->RegisterPlayer();
  Start();
  form->Edit->NewText(QStringLiteral("*HEAD\"曲\"\nc d e"));
  Item(ExecZelmo)->trigger();
  const QStringList arguments = Arguments(QStringLiteral("zelmo"));
  ASSERT_EQ(arguments.size(), 5);
  EXPECT_EQ(arguments.mid(1), (QStringList{QStringLiteral("*x"), QStringLiteral("*p"), QStringLiteral("*e"), QStringLiteral("*a")}));
  EXPECT_TRUE(QFileInfo(arguments[0]).fileName().startsWith(QLatin1String("zmo")));
  EXPECT_EQ(ReadAll(arguments[0]), Cp932::Encode(u"*HEAD\"曲\"\r\nc d e\r\n"));
  // No player window yet: the label shows the indication alone.
  EXPECT_EQ(form->LastTimeLabel->text(), QStringLiteral("最終再生時 "));
  EXPECT_TRUE(prompt.asked.empty());
}

TEST_F(ZelmoCommandsTest, SelectionPlaysWithoutTouchingTheLabel) {
  fakes->RegisterPlayer();
  Start();
  form->Edit->NewText(QStringLiteral("abcdef"));
  form->Edit->SetSelection(2, 4);
  Item(ZelmoSelExec)->trigger();
  const QStringList arguments = Arguments(QStringLiteral("zelmo"));
  EXPECT_EQ(ReadAll(arguments.value(0)), QByteArray("cd\r\n"));
  EXPECT_TRUE(form->LastTimeLabel->text().isEmpty());
}

TEST_F(ZelmoCommandsTest, VanishedPlayerSaysZelmoDidNotStart) {
  const QString player = fakes->RegisterPlayer();
  Start();
  QFile::remove(player);
  Item(ExecZelmo)->trigger();
  EXPECT_EQ(prompt.MessageTexts(), QStringList{QStringLiteral("Zelmo起動に失敗しました")});
}

TEST_F(ZelmoCommandsTest, OptionSetMenuIsRebuiltAndPlaysWithItsOptions) {
  fakes->RegisterPlayer();
  Start();
  form->ZelmoCostom.Assign({QStringLiteral("静か(*i *x)"), QStringLiteral("*m *s")});
  // The three fixed items, a separator, then the sets numbered from 1.
  EXPECT_TRUE(At(ZelmoPlayMenu, 3)->isSeparator());
  EXPECT_EQ(Captions(ZelmoPlayMenu, 3), (QStringList{QStringLiteral("&1). 静か(*i *x)"), QStringLiteral("&2). *m *s")}));
  EXPECT_EQ(At(ZelmoPlayMenu, 4)->objectName(), QStringLiteral("ZelmoOpen00"));
  At(ZelmoPlayMenu, 4)->trigger();
  EXPECT_EQ(Arguments(QStringLiteral("zelmo"), 1).mid(1), (QStringList{QStringLiteral("*i"), QStringLiteral("*x")}));
  At(ZelmoPlayMenu, 5)->trigger();
  EXPECT_EQ(Arguments(QStringLiteral("zelmo"), 2).mid(1), (QStringList{QStringLiteral("*m"), QStringLiteral("*s")}));
  // A change replaces the items; an empty list leaves the fixed three.
  form->ZelmoCostom.Assign({QStringLiteral("ひとつ(*a)")});
  EXPECT_EQ(Captions(ZelmoPlayMenu, 3), QStringList{QStringLiteral("&1). ひとつ(*a)")});
  form->ZelmoCostom.Clear();
  EXPECT_EQ(form->Menu(ZelmoPlayMenu)->actions().size(), 3);
}

TEST_F(ZelmoCommandsTest, PlayerMenuNumbersPlayersAndOffersToDropAVanishedOne) {
  Start();
  const QString kept = fakes->Fake(QStringLiteral("kept player.exe"));
  form->Players.Assign({QStringLiteral("/nowhere/gone.exe midi"), kept + QStringLiteral(" zelmo"),
                        QStringLiteral("/usr/local/bin/playmidi")});
  EXPECT_EQ(Captions(FavoritePlayerMenu, 1),
            (QStringList{QStringLiteral("&1). gone"), QStringLiteral("&2). kept player"), QStringLiteral("&3). playmidi")}));
  prompt.messageAnswers.push_back(pbYes);
  At(FavoritePlayerMenu, 2)->trigger();  // the first player: gone
  EXPECT_EQ(prompt.MessageTexts(), QStringList{QStringLiteral("このファイルパスは存在しません。削除しますか？")});
  EXPECT_EQ(prompt.asked.back().message.defaultButton, pbYes);
  EXPECT_EQ(form->Players.Count(), 2);
  EXPECT_EQ(Captions(FavoritePlayerMenu, 1), (QStringList{QStringLiteral("&1). kept player"), QStringLiteral("&2). playmidi")}));
  // The remaining existing player runs with a Zelmo file of the document.
  form->Edit->NewText(QStringLiteral("cde"));
  At(FavoritePlayerMenu, 2)->trigger();
  EXPECT_EQ(ReadAll(Arguments(QStringLiteral("zelmo")).value(0)), QByteArray("cde\r\n"));
}

TEST_F(ZelmoCommandsTest, StandardPlayerInEachMode) {
  fakes->RegisterPlayer(QStringLiteral("zelmo"));  // makes the MIDI files
  const QString player = fakes->Fake(QStringLiteral("std player"));
  Start();
  form->Edit->NewText(QStringLiteral("cde"));
  QAction* standard = Item(FavoritePlayerExec);
  // Not there: disabled when the menu opens (and so is the context menu's twin).
  form->Settings().CustomPlayer = QStringLiteral("/nowhere/player zelmo");
  emit form->Menu(FavoritePlayerMenu)->aboutToShow();
  EXPECT_FALSE(standard->isEnabled());
  EXPECT_FALSE(form->MenuItem(PopupTwin(FavoritePlayerExec))->isEnabled());

  form->Settings().CustomPlayer = player + QStringLiteral(" zelmo");
  emit form->findChild<QMenu*>(QStringLiteral("PopupMenu"))->aboutToShow();
  ASSERT_TRUE(standard->isEnabled());
  standard->trigger();
  QStringList got = Arguments(QStringLiteral("zelmo"), 1);
  EXPECT_EQ(got.size(), 1);
  EXPECT_EQ(ReadAll(got.value(0)), QByteArray("cde\r\n"));

  form->Settings().CustomPlayer = player + QStringLiteral(" midi");
  standard->trigger();
  // The player's "*o" conversion ran first, then the player got the MIDI file.
  const QList<QStringList> runs = fakes->WaitFor(QStringLiteral("zelmo"), 3);
  EXPECT_EQ(runs[1].mid(3).value(1), QStringLiteral("*o"));
  const QString midi = runs[2].mid(3).value(0);
  EXPECT_TRUE(midi.endsWith(QLatin1String(".mid")));
  EXPECT_TRUE(ReadAll(midi).startsWith("MThd"));

  // "file": nothing for an untitled document, the document's own path otherwise.
  form->Settings().CustomPlayer = player + QStringLiteral(" file");
  standard->trigger();
  const QString song = Doc("my song.zmo", "cde\r\n");
  form->OpenDocument(song);
  standard->trigger();
  EXPECT_EQ(fakes->WaitFor(QStringLiteral("zelmo"), 4)[3].mid(3), QStringList{song});

  // No mode: the program just runs.
  form->Settings().CustomPlayer = player + u' ';
  standard->trigger();
  EXPECT_TRUE(fakes->WaitFor(QStringLiteral("zelmo"), 5)[4].mid(3).isEmpty());
  EXPECT_TRUE(prompt.asked.empty());
}

TEST_F(ZelmoCommandsTest, ConversionFailureIsToldAndNothingStarts) {
  TZelmo().SetZelmoPath(QStringLiteral("/bin/true"));  // runs, writes no MIDI file
  const QString player = fakes->Fake(QStringLiteral("std player"));
  Start();
  form->Settings().CustomPlayer = player + QStringLiteral(" midi");
  emit form->Menu(FavoritePlayerMenu)->aboutToShow();
  TDetachedChildren children;
  Item(FavoritePlayerExec)->trigger();
  EXPECT_EQ(prompt.MessageTexts(), QStringList{QStringLiteral("ファイルの変換に失敗しました。")});
  EXPECT_EQ(children.Started(QStringLiteral("player")), QStringList{});
  // What a start would have shown.
  ASSERT_TRUE(Launcher::Started(Launcher::StartDetached(player, {})));
  EXPECT_EQ(children.Started(QStringLiteral("player")), QStringList{QStringLiteral("std player")});
  fakes->WaitFor(QStringLiteral("zelmo"));
}

TEST_F(ZelmoCommandsTest, ReloadWithoutPlayerDoesNothing) {
  fakes->RegisterPlayer();
  Start();
  form->Edit->NewText(QStringLiteral("abc"));
  Item(ReloadZelmo)->trigger();
  EXPECT_TRUE(prompt.asked.empty());
  EXPECT_TRUE(form->LastTimeLabel->text().isEmpty());
}

TEST_F(ZelmoCommandsTest, MidiFileOpensAsAnUntitledConvertedDocument) {
  const QString midi = Doc("曲 1.mid", QByteArray("MThd\0\0\0\6\0\0\0\1\0\x60", 14));
  Start();
  // Without Transko: the warning, the document unchanged.
  form->Edit->NewText(QStringLiteral("old"));
  form->OpenDocument(midi);
  EXPECT_EQ(prompt.MessageTexts(),
            QStringList{QStringLiteral("Transkoが見つかりません。\r\nTranskoがなければ、このファイルを開くことはできません")});
  EXPECT_EQ(prompt.asked.back().message.kind, TPromptKind::Warning);
  EXPECT_EQ(form->Edit->toPlainText(), QStringLiteral("old"));

  fakes->RegisterTransko(QStringLiteral("TRANSKO.EXE"));
  form->OpenDocument(midi);
  EXPECT_EQ(form->Edit->toPlainText(), QStringLiteral("*HEAD\"変換された曲\"\nt120 cdefg\n"));
  EXPECT_TRUE(form->Edit->FileName().isEmpty());
  EXPECT_TRUE(form->FileHistory.Items().isEmpty());

  // A converter that writes nothing: told, and the editor stays as it was.
  form->Edit->NewText(QStringLiteral("kept"));
  ScopedEnv none("FAKE_TRANSKO_MODE", "none");
  form->OpenDocument(midi);
  EXPECT_EQ(prompt.asked.back().message.kind, TPromptKind::Error);
  EXPECT_EQ(form->Edit->toPlainText(), QStringLiteral("kept"));
}

TEST_F(ZelmoCommandsTest, SaveAsMidiWritesThroughThePlayer) {
  fakes->RegisterPlayer();
  const QString song = Doc("song.zmo", "cde\r\n");
  Start();
  form->OpenDocument(song);
  Modify();
  const QString target = docs.filePath(QStringLiteral("出力.mid"));
  prompt.fileAnswers.push_back({true, target, 2});
  prompt.messageAnswers.push_back(pbYes);
  form->MenuItem(SaveAs)->trigger();
  EXPECT_TRUE(prompt.asked.front().file.filter.contains(QStringLiteral("MIDIファイル(*.mid)|*.mid")));
  EXPECT_EQ(prompt.MessageTexts(), QStringList{QStringLiteral("この形式で保存すると、元の形に復元はできなくなります。続けますか？")});
  EXPECT_TRUE(ReadAll(target).startsWith("MThd"));
  // The document is still the Zelmo file, still modified.
  EXPECT_EQ(form->Edit->FileName(), song);
  EXPECT_TRUE(form->Edit->Modified());
  // No: nothing is written.
  QFile::remove(target);
  prompt.fileAnswers.push_back({true, target, 2});
  prompt.messageAnswers.push_back(pbNo);
  form->MenuItem(SaveAs)->trigger();
  EXPECT_FALSE(QFileInfo::exists(target));
}

// Receives the URLs the desktop would open.
class TUrlCatcher : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> urls;
 public slots:
  void Open(const QUrl& url) { urls << url; }
};

TEST_F(ZelmoCommandsTest, ZelmoHelpOpensTheRegisteredManual) {
  TUrlCatcher catcher;
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "Open");
  Start();
  const QString manual = Doc("Zelmo マニュアル.html", "<html></html>");
  Item(ZelmoHelp)->trigger();  // none registered: nothing opens
  EXPECT_TRUE(catcher.urls.isEmpty());
  TZelmo().SetManualPath(manual);
  EXPECT_EQ(Item(ZelmoHelp)->shortcut(), QKeySequence(QStringLiteral("Ctrl+F1")));
  Item(ZelmoHelp)->trigger();
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  EXPECT_EQ(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(manual)});
}

}  // namespace

#include "test_commands.moc"
