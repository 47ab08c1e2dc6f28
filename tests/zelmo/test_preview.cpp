// The preview panel of the open and save dialogs: the song title from the
// "*HEAD" command, the text, the check box, the folder change, and the
// icon's menu that plays the selected file.
#include "MainWindowFixture.h"
#include "ZelmoFakes.h"
#include "commands/CommandIds.h"
#include "common/Codec.h"
#include "platform/QtPrompt.h"
#include "zelmo/OpenDlgSupport.h"
#include "zelmo/ZelmoCommands.h"
#include "WaitUntil.h"
#include "WaitForWindow.h"
#include "ModalDialog.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QScreen>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

TEST(PreviewTitle, TitleOfTheHeadCommand) {
  const struct {
    const char* text;
    const char* title;
  } cases[] = {
      {"*HEAD\"春の曲\"\nt120 cde", "春の曲"},
      {"*HEAD   \"abc\"", "  \"abc"},                       // k blanks: k − 1 blanks and the quote remain
      {"*HEAD\"a\" *TEXT\"b\" ;\"c\"\nx\"y\"", "a\" *TEXT\"b\" ;\"c"},  // up to the line's last quote
      {"t120\n*HEAD \"2行目\"", "\"2行目"},
      {"*HEAD\"open\nclosed\"", "タイトルなし/不明"},      // the quotes must be on one line
      {"cdefg", "タイトルなし/不明"},
      {"", "タイトルなし/不明"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TOpenDlgSupport::SongTitleOf(QString::fromUtf8(c.text)), QString::fromUtf8(c.title)) << c.text;
}

TEST(PreviewTitle, OnlyTheTwoExtensionsInLowerCase) {
  EXPECT_TRUE(TOpenDlgSupport::Previewed(QStringLiteral("/a/b.zmo")));
  EXPECT_TRUE(TOpenDlgSupport::Previewed(QStringLiteral("/a/b.128")));
  EXPECT_FALSE(TOpenDlgSupport::Previewed(QStringLiteral("/a/b.ZMO")));
  EXPECT_FALSE(TOpenDlgSupport::Previewed(QStringLiteral("/a/b.mid")));
  EXPECT_FALSE(TOpenDlgSupport::Previewed(QStringLiteral("/a.zmo/b")));
}

class PreviewPanel : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    fakes.emplace();
    Start();
    dialog = std::make_unique<QFileDialog>(nullptr, QString(), docs.path());
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    form->Zelmo()->AttachPreview(*dialog);
    panel = dialog->findChild<TOpenDlgSupport*>(QStringLiteral("OpenDlgSupport"));
    ASSERT_NE(panel, nullptr);
  }
  void TearDown() override {
    dialog.reset();
    CloseWindow();
    fakes.reset();
    MainWindowFixture::TearDown();
  }
  // The user selects |path| in the dialog.
  void Select(const QString& path) { emit dialog->currentChanged(path); }

  ScopedEnv noDisplay{"DISPLAY"};
  std::optional<TZelmoFakes> fakes;
  std::unique_ptr<QFileDialog> dialog;
  TOpenDlgSupport* panel = nullptr;
};

TEST_F(PreviewPanel, SelectionShowsTitleAndTextAndKeepsThemForOtherFiles) {
  const QString song = Doc("song.zmo", Cp932::Encode(u"*HEAD\"春の曲\"\r\ncde\r\n"));
  const QString plain = Doc("plain.128", "cdefg\r\n");
  const QString capital = Doc("CAPS.ZMO", "*HEAD\"caps\"\r\n");
  const QString midi = Doc("a.mid", QByteArray("MThd\0\0\0\6", 8));
  Select(song);
  EXPECT_EQ(panel->SongTitle->text(), QStringLiteral("春の曲"));
  EXPECT_EQ(panel->DescriptView->toPlainText(), QStringLiteral("*HEAD\"春の曲\"\ncde\n"));
  Select(plain);
  EXPECT_EQ(panel->SongTitle->text(), QStringLiteral("タイトルなし/不明"));
  // Neither a capital extension nor a MIDI file changes what is shown.
  Select(capital);
  Select(midi);
  Select(docs.filePath(QStringLiteral("missing.zmo")));
  EXPECT_EQ(panel->DescriptView->toPlainText(), QStringLiteral("cdefg\n"));
  // Another folder clears the panel.
  emit dialog->directoryEntered(docs.path());
  EXPECT_TRUE(panel->SongTitle->text().isEmpty());
  EXPECT_TRUE(panel->DescriptView->toPlainText().isEmpty());
}

// A song of many megabytes on one line: the preview shows its beginning
// only (the dialog does not stop while a whole giant line is laid out),
// ends between characters and still finds the title.
TEST_F(PreviewPanel, ALargeSongShowsItsBeginningCutBetweenCharacters) {
  QByteArray bytes = Cp932::Encode(u"*HEAD\"大きな曲\" ");
  while (bytes.size() < (qsizetype(8) << 20)) bytes += Cp932::Encode(u"歌詞 c ");
  const QString song = Doc("large.zmo", bytes);
  Select(song);
  EXPECT_EQ(panel->SongTitle->text(), QStringLiteral("大きな曲"));
  const QString shown = panel->DescriptView->toPlainText();
  EXPECT_GE(Cp932::Encode(shown).size(), TOpenDlgSupport::kPreviewBytes);
  EXPECT_LT(Cp932::Encode(shown).size(), TOpenDlgSupport::kPreviewBytes + 4096);
  EXPECT_TRUE(Cp932::DecodeLines(bytes).startsWith(shown));  // no character cut in two
}

TEST_F(PreviewPanel, UncheckingClearsAndStopsThePreview) {
  const QString song = Doc("song.zmo", "*HEAD\"x\"\r\n");
  dialog->show();
  Select(song);
  EXPECT_EQ(panel->SongTitle->text(), QStringLiteral("x"));
  QTest::mouseClick(panel->UseOpenPreview, Qt::LeftButton, {}, QPoint(8, panel->UseOpenPreview->height() / 2));
  EXPECT_FALSE(panel->UseOpenPreview->isChecked());
  EXPECT_TRUE(panel->SongTitle->text().isEmpty());
  Select(song);
  EXPECT_TRUE(panel->DescriptView->toPlainText().isEmpty());
  QTest::mouseClick(panel->UseOpenPreview, Qt::LeftButton, {}, QPoint(8, panel->UseOpenPreview->height() / 2));
  Select(song);
  EXPECT_EQ(panel->SongTitle->text(), QStringLiteral("x"));
}

TEST_F(PreviewPanel, IconMenuPlaysTheSelectedFileItself) {
  fakes->RegisterPlayer();
  const QString player = fakes->Fake(QStringLiteral("std player"));
  const QString song = Doc("my song.zmo", "cde\r\n");
  Select(song);
  QAction* play = panel->PreviewPopup->findChild<QAction*>(QStringLiteral("ExecZelmo3"));
  QAction* external = panel->PreviewPopup->findChild<QAction*>(QStringLiteral("FavoritePlayerExec3"));
  // Without a standard player its item is off when the menu opens.
  emit panel->PreviewPopup->aboutToShow();
  EXPECT_FALSE(external->isEnabled());
  play->trigger();
  EXPECT_EQ(fakes->WaitFor(QStringLiteral("zelmo")).first().mid(3),
            (QStringList{song, QStringLiteral("*x"), QStringLiteral("*p"), QStringLiteral("*e"), QStringLiteral("*a")}));
  form->Settings().CustomPlayer = player + QStringLiteral(" file");
  emit panel->PreviewPopup->aboutToShow();
  ASSERT_TRUE(external->isEnabled());
  external->trigger();
  EXPECT_EQ(fakes->WaitFor(QStringLiteral("zelmo"), 2)[1].mid(3), QStringList{song});
}

// A click on the icon, or Space on it, opens its menu right at the icon,
// wherever the mouse pointer is.
TEST_F(PreviewPanel, TheIconOpensItsMenuAtTheIcon) {
  const QString song = Doc("song.zmo", "cde\r\n");
  dialog->show();
  ASSERT_TRUE(WaitForWindowExposed(dialog.get()));
  Select(song);
  QCursor::setPos(dialog->screen()->availableGeometry().bottomRight());
  const std::function<void()> opens[] = {
      [this] { QTest::mouseClick(panel->PreviewIcon, Qt::LeftButton); },
      [this] { QTest::keyClick(panel->PreviewIcon, Qt::Key_Space); },
  };
  for (const auto& open : opens) {
    bool shown = false;
    QRect menu;
    // The menu may run its own loop until it closes: look at it from inside.
    QTimer::singleShot(0, [&] {
      shown = WaitUntil([&] { return panel->PreviewPopup->isVisible(); }, "the preview");
      menu = panel->PreviewPopup->geometry();
      panel->PreviewPopup->close();
    });
    open();
    ASSERT_TRUE(WaitUntil([&] { return shown; }, "the preview"));
    const QRect icon(panel->PreviewIcon->mapToGlobal(QPoint(0, 0)), panel->PreviewIcon->size());
    // Beside the icon: sharing columns with it, just below or just above.
    EXPECT_TRUE(menu.left() <= icon.right() && menu.right() >= icon.left()) << menu.x() << " " << icon.x();
    const int gap = std::min(std::abs(menu.top() - icon.bottom()), std::abs(icon.top() - menu.bottom()));
    EXPECT_LE(gap, 4) << menu.y() << " " << icon.y();
  }
}

// Selecting a song shows its title without moving the icon (or anything
// else in the dialog): a user who selected a file and then clicked where
// the icon was hit the text below it.
TEST_F(PreviewPanel, ATitleAppearingMovesNothing) {
  const QString song = Doc("song.zmo", Cp932::Encode(u"*HEAD\"春の曲\"\r\ncde\r\n"));
  dialog->show();
  ASSERT_TRUE(WaitForWindowExposed(dialog.get()));
  auto place = [this] {
    WaitForPostedEvents();  // the layouts settle, one posted request after another
    return panel->PreviewIcon->mapTo(dialog.get(), QPoint(0, 0));
  };
  const QPoint before = place();
  Select(song);
  ASSERT_EQ(panel->SongTitle->text(), QStringLiteral("春の曲"));
  EXPECT_EQ(place(), before);
  emit dialog->directoryEntered(docs.path());
  EXPECT_EQ(place(), before);
}

TEST_F(PreviewPanel, TheProgramsFileDialogsCarryThePanel) {
  TQtPrompt qtPrompt([] { return nullptr; });
  form->Zelmo()->HookFileDialogs(qtPrompt);
  TFileRequest request;
  request.preview = true;
  bool found = false;
  EXPECT_TRUE(WithModalDialog<QFileDialog>([&] { qtPrompt.OpenFile(request); },
                                           [&found](QFileDialog& shown) {
                                             found = shown.findChild<TOpenDlgSupport*>() != nullptr;
                                             shown.reject();
                                           }));
  EXPECT_TRUE(found);
}

}  // namespace
