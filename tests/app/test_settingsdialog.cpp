// "作曲環境の設定" over the whole window: opened by its menu item, every setting
// applied by OK and left alone by Cancel, the device switched on OK, the
// colouring file through the dialog's buttons, and the editor's font kept
// across a restart.

#include "WidgetActions.h"
#include "../zelmo/ZelmoStore.h"
#include "AccessibleNames.h"
#include "HangGuard.h"
#include "MainWindowFixture.h"
#include "commands/CommandIds.h"
#include "dialogs/ColorCombo.h"
#include "dialogs/ENVDlg.h"
#include "dialogs/FontNameCombo.h"
#include "editor/ColoringFile.h"
#include "editor/widgets/Coloring.h"
#include "midi/DeviceSwitch.h"
#include "midi/widgets/MIDIDevPiano.h"
#include "palettes/PalettePages.h"
#include "palettes/PianoPage.h"
#include "zelmo/CmdOptions.h"
#include "zelmo/PathWithName.h"
#include "zelmo/Zelmo.h"
#include "WaitForWindow.h"
#include "ModalDialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <chrono>
#include <functional>

namespace {

using Dialog = TOrlentaENVDialog;

// Picks the entry of |combo| named |name| as a user's choice does.
void Choose(QComboBox* combo, const QString& name) {
  const int index = combo->findText(name);
  ASSERT_GE(index, 0) << name.toStdString();
  combo->setCurrentIndex(index);
  emit combo->activated(index);
}

// Replaces the text as typing does (through an input method for characters
// beyond ASCII).
void Retype(QLineEdit* edit, const QString& text) {
  edit->selectAll();
  edit->insert(text);
}

class SettingsDialogTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    WriteAll(home.filePath(QStringLiteral("Orlenta.env")),
             "[Personal]\r\nYourName=Tester\r\n"
             "[ZelmoENV]\r\nZelmoCostom=\"fast(*x *p)\",\"*i *e\"\r\n"
             "Players=\"/usr/bin/a midi\",\"/usr/bin/b file\"\r\nCustomPlayer=/usr/bin/std zelmo\r\n");
  }

  // Everything the dialog may change, as text, so a difference reads well.
  QStringList Snapshot() const {
    const TOrlentaSettings& s = form->Settings();
    QStringList out;
    out << "name " + s.YourName << "mail " + s.MailAddr << "hp " + s.HomePage << "sep " + s.SeparatorChar
        << QStringLiteral("keymap %1").arg(s.Keymap) << "cmd " + s.CommandStr << "player " + s.CustomPlayer
        << "sets " + form->ZelmoCostom.Items().join(u'|') << "players " + form->Players.Items().join(u'|')
        << "device " + form->MenuItem(CommandId::UseDevice)->data().toString();
    const QFontInfo font(form->Edit->font());
    out << QStringLiteral("font %1 %2").arg(font.family()).arg(font.pointSize());
    const QPalette palette = form->Edit->palette();
    out << "text " + palette.color(QPalette::Text).name() << "back " + palette.color(QPalette::Base).name();
    for (int c : form->Coloring()->CategoryColors()) out << QStringLiteral("category %1").arg(c);
    for (int c : form->Coloring()->MemberColors()) out << QStringLiteral("member %1").arg(c);
    return out;
  }

  // A private store of the Zelmo programs' paths.
  TScopedZelmoStore store;
};

// Calls |open|, runs |user| in the modal dialog of type T it shows, then
// clicks its OK.
template <class T>
void AnswerDialog(const std::function<void()>& open, const std::function<void(T&)>& user) {
  const bool shown = WithModalDialog<T>(open, [&user](T& dialog) {
    user(dialog);
    QTest::mouseClick(dialog.template findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
  });
  EXPECT_TRUE(shown) << "the small dialog did not open";
}

TEST_F(SettingsDialogTest, TheMenuItemOpensTheDialogOverTheWindow) {
  Start();
  QAction* item = form->MenuItem(CommandId::EditENV);
  EXPECT_TRUE(item->isEnabled());
  EXPECT_EQ(item->shortcut(), QKeySequence(QStringLiteral("Alt+P")));
  EXPECT_EQ(item->text(), QStringLiteral("作曲環境の設定(&E)"));
  RunSettingsDialog(
      [&](Dialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("作曲環境の設定"));
        EXPECT_EQ(d.parentWidget(), form.get());
        EXPECT_EQ(d.PageControl->count(), 4);
        EXPECT_EQ(d.Name->text(), QStringLiteral("Tester"));
        EXPECT_EQ(d.CustomOpen->count(), 2);
        EXPECT_EQ(d.CustomPlayer->text(), QStringLiteral("/usr/bin/std zelmo"));
        // The recorder's devices: entry 0 the mapper's stand-in, then 0 and 1.
        EXPECT_EQ(d.MIDIDevice->count(), 3);
        EXPECT_EQ(d.MIDIDevice->currentIndex(), 0);
        EXPECT_EQ(d.MIDIDevice->itemText(1), QStringLiteral("Recorder 0 Version:1.00"));
        for (QWidget* w : d.findChildren<QWidget*>()) {
          const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                               qobject_cast<QComboBox*>(w) || qobject_cast<QListWidget*>(w) ||
                               qobject_cast<QSpinBox*>(w);
          // Qt's own parts (the spin box's editor, the grid's corner button) excepted.
          if (control && !w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) {
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
          }
        }
        // Screen readers name each box by its label on every page, whatever
        // the box holds; a list to choose from too, not by its choice.
        int boxes = 0;
        for (int page = 0; page < d.PageControl->count(); ++page) {
          d.PageControl->setCurrentIndex(page);
          boxes += ExpectEditBoxesNamedByLabels(d);
        }
        EXPECT_GE(boxes, 6);
        d.PageControl->setCurrentIndex(0);
        for (QComboBox* list : {d.MIDIDevice, d.MIDIInput}) {
          QAccessibleInterface* face = QAccessible::queryAccessibleInterface(list);
          EXPECT_EQ(face->text(QAccessible::Name), LabelCaptionAsName(LabelOf(*list)->text()));
          EXPECT_EQ(face->text(QAccessible::Value), list->currentText());
        }
      },
      false);
}

TEST_F(SettingsDialogTest, OkAppliesEverySettingAndCancelDiscardsIt) {
  Start();
  QString otherFont;
  {
    TFontNameCombo probe;
    for (int i = 0; i < probe.count() && otherFont.isEmpty(); ++i)
      if (probe.itemText(i) != QFontInfo(form->Edit->font()).family()) otherFont = probe.itemText(i);
  }
  prompt.messageAnswers.clear();
  struct Case {
    const char* name;
    std::function<void(Dialog&)> change;
    std::function<void()> applied;
  };
  const TOrlentaSettings& s = form->Settings();
  const Case cases[] = {
      {"name", [](Dialog& d) { d.Name->end(false);
         d.Name->insert(QStringLiteral("次郎")); },
       [&] { EXPECT_EQ(s.YourName, QStringLiteral("Tester次郎")); }},
      {"mail", [](Dialog& d) { QTest::keyClicks(d.Addr, QStringLiteral("t@example.jp")); },
       [&] { EXPECT_EQ(s.MailAddr, QStringLiteral("t@example.jp")); }},
      {"home page", [](Dialog& d) { QTest::keyClicks(d.HP, QStringLiteral("http://example.jp/")); },
       [&] { EXPECT_EQ(s.HomePage, QStringLiteral("http://example.jp/")); }},
      {"separator", [](Dialog& d) { Retype(d.SeparateChar, QStringLiteral("／")); },
       [&] { EXPECT_EQ(s.SeparatorChar, QStringLiteral("／")); }},
      {"key map",
       [](Dialog& d) {
         d.PageControl->setCurrentIndex(1);
         QAbstractButton* radio = d.UseKeymap->button(1);
         QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));  // on its circle
       },
       [&] {
         EXPECT_EQ(s.Keymap, 1);
         TMIDIVote* piano = form->Palettes().Find<TPianoPage>()->Piano();
         ASSERT_NE(piano, nullptr);
         EXPECT_EQ(piano->Keymap(), 1) << "the piano plays with the new map at once";
       }},
      {"device", [](Dialog& d) { d.MIDIDevice->setCurrentIndex(2); },
       [&] {
         EXPECT_EQ(form->MenuItem(CommandId::UseDevice)->data().toInt(), 1);
         EXPECT_EQ(s.Devicenum, 1);
       }},
      {"default options", [](Dialog& d) { Retype(d.ZelmoDefault, QStringLiteral("*x *p")); },
       [&] { EXPECT_EQ(s.CommandStr, QStringLiteral("*x *p")); }},
      {"standard player", [](Dialog& d) { Retype(d.CustomPlayer, QStringLiteral("/opt/p file")); },
       [&] { EXPECT_EQ(s.CustomPlayer, QStringLiteral("/opt/p file")); }},
      {"remove an option set",
       [this](Dialog& d) {
         prompt.messageAnswers.push_back(pbYes);
         ClickRow(d.CustomOpen, 0);
         QTest::mouseClick(d.Remove, Qt::LeftButton);
       },
       [&] { EXPECT_EQ(form->ZelmoCostom.Items(), QStringList{QStringLiteral("*i *e")}); }},
      {"remove a player",
       [this](Dialog& d) {
         prompt.messageAnswers.push_back(pbYes);
         ClickRow(d.CustomPlayerList, 1);
         QTest::mouseClick(d.CRemove, Qt::LeftButton);
       },
       [&] { EXPECT_EQ(form->Players.Items(), QStringList{QStringLiteral("/usr/bin/a midi")}); }},
      {"text colour",
       [](Dialog& d) {
         ClickRow(d.ColoringList, 0);
         Choose(d.ColorCombo, QStringLiteral("赤"));
       },
       [&] {
         EXPECT_EQ(form->Edit->palette().color(QPalette::Text), QColor(Qt::red));
         EXPECT_EQ(s.EditorTextColor, 0x0000FF);
       }},
      {"background",
       [](Dialog& d) {
         ClickRow(d.ColoringList, 1);
         Choose(d.ColorCombo, QStringLiteral("黄"));
       },
       [&] { EXPECT_EQ(form->Edit->palette().color(QPalette::Base), QColor(Qt::yellow)); }},
      {"a category",
       [](Dialog& d) {
         ClickRow(d.ColoringList, 2);  // HEADコマンド
         Choose(d.ColorCombo, QStringLiteral("白"));
       },
       [&] {
         EXPECT_EQ(form->Coloring()->CategoryColors()[0], 0xFFFFFF);
         EXPECT_EQ(s.CategoryColors[0], 0xFFFFFF);
       }},
      {"the last category",
       [](Dialog& d) {
         ClickRow(d.ColoringList, 16);  // 一行コメント
         Choose(d.ColorCombo, QStringLiteral("緑"));
       },
       [&] { EXPECT_EQ(form->Coloring()->CategoryColors()[14], 0x008000); }},
      {"a member",
       [](Dialog& d) {
         ClickRow(d.ColoringList, 17);
         ClickRow(d.MembersList, 2);  // C
         Choose(d.ColorCombo, QStringLiteral("黒"));
       },
       [&] {
         EXPECT_EQ(form->Coloring()->MemberColors()[3], 0);
         EXPECT_EQ(s.MemberColors[3], 0);
       }},
      {"font size", [](Dialog& d) { d.FontSize->setValue(20); },
       [&] { EXPECT_EQ(QFontInfo(form->Edit->font()).pointSize(), 20); }},
      {"font name", [&](Dialog& d) { d.FontNames->setCurrentIndex(d.FontNames->findText(otherFont)); },
       [&] { EXPECT_EQ(QFontInfo(form->Edit->font()).family(), otherFont); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QStringList before = Snapshot();
    RunSettingsDialog(c.change, false);
    EXPECT_EQ(Snapshot(), before) << "Cancel changed something";
    RunSettingsDialog(c.change, true);
    c.applied();
    EXPECT_NE(Snapshot(), before);
  }
  EXPECT_EQ(prompt.unexpected, 0);
}

TEST_F(SettingsDialogTest, ANewSeparatorIsWhatShiftCtrlSInserts) {
  Start();
  form->show();
  form->activateWindow();
  ASSERT_TRUE(WaitForWindowActive(form.get()));
  RunSettingsDialog([](Dialog& d) { Retype(d.SeparateChar, QStringLiteral("／")); }, true);
  form->Edit->setFocus();
  form->Edit->NewText(QStringLiteral("cde"));
  form->Edit->SetSelection(0, 3);
  QTest::keyClick(form->Edit, Qt::Key_S, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(form->Edit->toPlainText(), QStringLiteral("／cde"));
}

TEST_F(SettingsDialogTest, ProgramPathsGoToTheZelmoStoreOnOkOnly) {
  const QString zelmo = Doc("Zelmo.exe", "MZ");
  const QString transko = Doc("Transko.exe", "MZ");
  Start();
  prompt.fileAnswers = {{true, zelmo, 1}, {true, transko, 1}};
  RunSettingsDialog(
      [&](Dialog& d) {
        EXPECT_TRUE(d.PathList->isEnabled());
        d.PathListDblClick(0);
        EXPECT_EQ(d.PathList->item(0, 1)->text(), zelmo);
      },
      false);
  EXPECT_EQ(TZelmo().GetZelmoPath(), QString()) << "Cancel stores nothing";
  RunSettingsDialog(
      [&](Dialog& d) {
        d.PathListDblClick(1);
        d.PathList->item(2, 1)->setText(docs.filePath(QStringLiteral("no_such_o_index1.htm")));
      },
      true);
  EXPECT_EQ(TZelmo().GetTranskoPath(), transko);
  EXPECT_EQ(TZelmo().GetManualPath(), QString()) << "a file that does not exist is not stored";
  EXPECT_EQ(prompt.asked[0].file.filter, QStringLiteral("Zelmo.exe|Zelmo.exe|"));
  RunSettingsDialog([&](Dialog& d) { EXPECT_EQ(d.PathList->item(1, 1)->text(), transko); }, false);
}

TEST_F(SettingsDialogTest, OptionSetsAndPlayersAreEditedWithTheirDialogs) {
  Start();
  RunSettingsDialog(
      [](Dialog& d) {
        AnswerDialog<TCmdOptionDialog>([&d] { QTest::mouseClick(d.Add, Qt::LeftButton); },
                                       [](TCmdOptionDialog& options) {
                                         options.CmdTitle->setText(QStringLiteral("slow"));
                                       });
        AnswerDialog<TCmdOptionDialog>(
            [&d] { d.findChild<QToolButton*>(QStringLiteral("ZelmoDefaultEllipsis"))->click(); },
            [](TCmdOptionDialog& options) {
              EXPECT_FALSE(options.CmdTitle->isVisible()) << "no title for the default options";
            });
        AnswerDialog<TPlayerPathInput>([&d] { QTest::mouseClick(d.CAdd, Qt::LeftButton); },
                                       [](TPlayerPathInput& player) {
                                         player.PlayerPath->setText(QStringLiteral("/usr/bin/c"));
                                         player.SetItemIndex(1);
                                       });
      },
      true);
  EXPECT_EQ(form->ZelmoCostom.Items().last(), QStringLiteral("slow(*x *p *e *a)"));
  EXPECT_EQ(form->Players.Items().last(), QStringLiteral("/usr/bin/c zelmo"));
  EXPECT_EQ(form->Settings().CommandStr, QStringLiteral("*x *p *e *a"));
}

TEST_F(SettingsDialogTest, TheDeviceInUseIsClosedAndTheNewOneOpenedOnOk) {
  Start();
  QAction* useDevice = form->MenuItem(CommandId::UseDevice);
  useDevice->trigger();
  ASSERT_TRUE(datas->MIDI().IsOpen());
  ASSERT_EQ(datas->MIDI().DeviceId(), -1);
  const int opens = midi.opens;
  RunSettingsDialog([](Dialog& d) { d.MIDIDevice->setCurrentIndex(2); }, true);
  EXPECT_TRUE(datas->MIDI().IsOpen());
  EXPECT_EQ(datas->MIDI().DeviceId(), 1);
  EXPECT_TRUE(useDevice->isChecked());
  EXPECT_EQ(midi.opens, opens + 1);
  EXPECT_EQ(midi.openPorts, 1);

  // Closed: only the number changes.
  useDevice->trigger();
  ASSERT_FALSE(datas->MIDI().IsOpen());
  RunSettingsDialog([](Dialog& d) { d.MIDIDevice->setCurrentIndex(1); }, true);
  EXPECT_FALSE(datas->MIDI().IsOpen());
  EXPECT_FALSE(useDevice->isChecked());
  EXPECT_EQ(midi.opens, opens + 1);
  EXPECT_EQ(useDevice->data().toInt(), 0);
  EXPECT_EQ(prompt.CountOf(TScriptedPrompt::Asked::Message), 0);
}

TEST_F(SettingsDialogTest, ADeviceThatVanishedBeforeOkGivesTheSwitchsMessageOnly) {
  Start();
  QAction* useDevice = form->MenuItem(CommandId::UseDevice);
  useDevice->trigger();
  ASSERT_TRUE(datas->MIDI().IsOpen());
  prompt.messageAnswers.push_back(pbOk);
  RunSettingsDialog(
      [this](Dialog& d) {
        d.MIDIDevice->setCurrentIndex(2);
        QTest::keyClicks(d.Name, QStringLiteral("2"));
        midi.FailOpensWith(MidiError::BadDeviceId);  // unplugged meanwhile
      },
      true);
  EXPECT_EQ(prompt.MessageTexts(), QStringList{TDeviceSwitch::OpenFailedMessage()});
  EXPECT_FALSE(datas->MIDI().IsOpen());
  EXPECT_FALSE(useDevice->isChecked());
  EXPECT_EQ(useDevice->data().toInt(), 1);
  EXPECT_EQ(form->Settings().YourName, QStringLiteral("Tester2"));
}

TEST_F(SettingsDialogTest, AColourSavedToAFileAndChangedComesBackFromIt) {
  Start();
  const QString zcl = docs.filePath(QStringLiteral("mine.zcl"));
  const int head = form->Coloring()->CategoryColors()[0];
  const QStringList before = Snapshot();
  // Save, change, load back, Cancel: nothing changes.
  prompt.fileAnswers.push_back({true, zcl, 1});
  prompt.fileAnswers.push_back({true, zcl, 1});
  RunSettingsDialog(
      [&](Dialog& d) {
        QTest::mouseClick(d.SaveToFile, Qt::LeftButton);
        ClickRow(d.ColoringList, 2);
        Choose(d.ColorCombo, QStringLiteral("ライム"));
        EXPECT_EQ(d.ColorCombo->Color(), 0x00FF00);
        QTest::mouseClick(d.LoadFromFile, Qt::LeftButton);
        EXPECT_EQ(d.ColorCombo->Color(), head) << "the loaded colour is shown";
        Choose(d.ColorCombo, QStringLiteral("ライム"));
        QTest::mouseClick(d.LoadFromFile, Qt::LeftButton);
      },
      false);
  ASSERT_EQ(prompt.CountOf(TScriptedPrompt::Asked::SaveFile), 1);
  const TScriptedPrompt::Asked& asked = prompt.asked.front();
  EXPECT_EQ(asked.file.filter, QStringLiteral("Orlenta色分けファイル(*.zcl)|*.zcl|"));
  EXPECT_EQ(asked.file.defaultExt, QStringLiteral("zcl"));
  EXPECT_EQ(QDir(asked.file.initialDir), QDir(form->AppDir()));
  EXPECT_TRUE(ReadAll(zcl).startsWith("[Coloring]\r\n0=$00"));
  EXPECT_EQ(Snapshot(), before) << "Cancel after loading keeps every colour";

  // A file with a bad value: the message, and what came before it is kept.
  WriteAll(zcl, "[Coloring]\r\n0=$00FF0000\r\n1=$GG\r\n");
  prompt.fileAnswers.push_back({true, zcl, 1});
  prompt.messageAnswers.push_back(pbOk);
  RunSettingsDialog([](Dialog& d) { QTest::mouseClick(d.LoadFromFile, Qt::LeftButton); }, true);
  ASSERT_EQ(prompt.MessageTexts().size(), 1);
  EXPECT_TRUE(prompt.MessageTexts()[0].contains(QStringLiteral("1=$GG"))) << prompt.MessageTexts()[0].toStdString();
  EXPECT_EQ(form->Edit->palette().color(QPalette::Text), QColor(Qt::blue));
}

TEST_F(SettingsDialogTest, TheEditorFontSurvivesARestart) {
  Start();
  QString chosen;
  RunSettingsDialog(
      [&](Dialog& d) {
        d.FontNames->setCurrentIndex(d.FontNames->count() - 1);
        chosen = d.FontNames->currentText();
        d.FontSize->setValue(17);
        ClickRow(d.ColoringList, 1);
        Choose(d.ColorCombo, QStringLiteral("クリーム"));
      },
      true);
  ASSERT_FALSE(chosen.isEmpty());
  ASSERT_TRUE(form->close());
  form.reset();
  Start();
  EXPECT_EQ(QFontInfo(form->Edit->font()).family(), chosen);
  EXPECT_EQ(QFontInfo(form->Edit->font()).pointSize(), 17);
  EXPECT_EQ(form->Edit->palette().color(QPalette::Base), QColor(0xFF, 0xFB, 0xF0));
}

TEST_F(SettingsDialogTest, AFontNoLongerInstalledFallsBackToTheProgramsFont) {
  WriteAll(home.filePath(QStringLiteral("Orlenta.env")),
           "[Personal]\r\nYourName=Tester\r\n[Editor]\r\nFontName=Gone Mono 2001\r\nFontSize=11\r\n");
  Start();
  EXPECT_NE(QFontInfo(form->Edit->font()).family(), QStringLiteral("Gone Mono 2001"));
  EXPECT_EQ(QFontInfo(form->Edit->font()).pointSize(), 11);
  RunSettingsDialog([](Dialog& d) { EXPECT_NE(d.FontNames->currentText(), QStringLiteral("Gone Mono 2001")); }, false);
  // The name stays in the settings, for the day the font is back.
  EXPECT_EQ(form->Settings().EditorFontName, QStringLiteral("Gone Mono 2001"));
}

}  // namespace
