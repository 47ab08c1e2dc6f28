// Context help as a user reaches it: F1 on a palette page, F1 in the editor
// while pointing at a palette, F1 in the modal viewers and on a page of the
// settings dialog, each opening the page of what they are on with its
// picture; and the picture mode, which takes every picture the pages show.
#include "MainWindowFixture.h"
#include "app/HelpPictures.h"
#include "platform/HelpPictureList.h"
#include "platform/HelpViewer.h"
#include "WaitUntil.h"
#include "WaitForWindow.h"
#include "ModalDialog.h"

#include <QComboBox>
#include <QCursor>
#include <QImage>
#include <QTextBrowser>
#include <QTextDocument>

namespace {

class HelpTest : public MainWindowFixture {
 protected:
  void StartShown() {
    Start();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(WaitForWindowActive(form.get()));
  }

  // The page the main window's help window shows.
  QUrl ShownPage(QWidget* owner) {
    auto* viewer = owner->findChild<THelpViewer*>(QString(), Qt::FindDirectChildrenOnly);
    return viewer ? viewer->Browser()->source() : QUrl();
  }

  // The picture |file| is on the page |owner|'s help window shows, loaded.
  ::testing::AssertionResult ShowsPicture(QWidget* owner, const QString& file) {
    auto* viewer = owner->findChild<THelpViewer*>(QString(), Qt::FindDirectChildrenOnly);
    if (!viewer) return ::testing::AssertionFailure() << "no help window";
    const QString html = viewer->Browser()->toHtml();
    if (!html.contains(QStringLiteral("pictures/") + file)) return ::testing::AssertionFailure() << "page without it";
    const QVariant image = viewer->Browser()->document()->resource(
        QTextDocument::ImageResource, viewer->Browser()->source().resolved(QUrl(QStringLiteral("pictures/") + file)));
    if (image.isNull()) return ::testing::AssertionFailure() << "picture not loaded";
    return ::testing::AssertionSuccess();
  }
};

}  // namespace

TEST_F(HelpTest, F1OnTheEffectsPaletteShowsItsPageWithItsPicture) {
  StartShown();
  ASSERT_TRUE(ShowPalette(QStringLiteral("エフェクトそう入"),
                          [&] { return form->findChild<QComboBox*>(QStringLiteral("EffecList")) != nullptr; }));
  auto* effects = form->findChild<QComboBox*>(QStringLiteral("EffecList"));
  effects->setFocus();
  QTest::keyClick(effects, Qt::Key_F1);
  EXPECT_EQ(ShownPage(form.get()), QUrl(QStringLiteral("qrc:/help/PaletteEffects.html")));
  EXPECT_TRUE(ShowsPicture(form.get(), QStringLiteral("palette-effects.png")));
  // The menu's item is the same command: with the editor's focus and the
  // pointer away from the palettes it gives the contents.
  form->Edit->setFocus();
  QCursor::setPos(form->mapToGlobal(QPoint(5, 5)));
  QTest::keyClick(form->Edit, Qt::Key_F1);
  EXPECT_EQ(ShownPage(form.get()), THelpViewer::ContentsUrl(THelpViewer::Book::Orlenta));
  EXPECT_EQ(form->findChildren<THelpViewer*>().size(), 1);
}

TEST_F(HelpTest, F1InTheEditorWhilePointingAtAPaletteShowsThatPalettesPage) {
  StartShown();
  ASSERT_TRUE(ShowPalette(QStringLiteral("汎用記号そう入"),
                          [&] { return form->findChild<QWidget*>(QStringLiteral("InsertA")) != nullptr; }));
  // A click on a palette button gives the focus back to the editor.
  auto* button = form->findChild<QWidget*>(QStringLiteral("InsertA"));
  QTest::mouseClick(button, Qt::LeftButton);
  ASSERT_EQ(QApplication::focusWidget(), form->Edit);
  QCursor::setPos(button->mapToGlobal(button->rect().center()));
  // Off screen there is no pointer to place (the lookup itself is tested
  // with the platform's help tests); under X11 the server moves it.
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    GTEST_SKIP() << "only an X server places the pointer for a test";
  ASSERT_TRUE(WaitUntil([&] { return QApplication::widgetAt(QCursor::pos()) == button; }, "the pointer to move"));
  QTest::keyClick(form->Edit, Qt::Key_F1);
  EXPECT_EQ(ShownPage(form.get()), QUrl(QStringLiteral("qrc:/help/PaletteInsert.html")));
}

TEST_F(HelpTest, F1InTheModalViewersAndOnASettingsPageShowsTheirPages) {
  StartShown();
  struct Case {
    QLatin1String command;
    QUrl page;
    const char* picture;
  } cases[] = {
      {CommandId::InstList, QUrl(QStringLiteral("qrc:/help/Viewers.html#inst")), "viewer-inst.png"},
      {CommandId::DramList, QUrl(QStringLiteral("qrc:/help/Viewers.html#drum")), "viewer-drum.png"},
      {CommandId::New1, THelpViewer::TopicUrl(16), "newfile.png"},
      {CommandId::Find, THelpViewer::TopicUrl(18), "search.png"},
  };
  for (const Case& c : cases) {
    THangGuard guard(std::chrono::seconds(60), "a help key in a dialog");
    QUrl shown;
    bool pictured = false;
    WithModalWidget([&] { form->MenuItem(c.command)->trigger(); },
                    [&](QWidget& dialog) {
                      // As the user meets it: the dialog active, a control in it focused.
                      WaitForWindowActive(&dialog);
                      QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &dialog;
                      QTest::keyClick(focus, Qt::Key_F1);
                      shown = ShownPage(&dialog);
                      pictured = ShowsPicture(&dialog, QString::fromLatin1(c.picture));
                      dialog.close();
                      return true;
                    });
    EXPECT_EQ(shown, c.page) << c.command.data();
    EXPECT_TRUE(pictured) << c.command.data();
  }
  QUrl shown;
  RunSettingsDialog(
      [&](TOrlentaENVDialog& dialog) {
        dialog.PageControl->setCurrentIndex(2);
        QTest::keyClick(dialog.PageControl->currentWidget(), Qt::Key_F1);
        shown = ShownPage(&dialog);
      },
      false);
  EXPECT_EQ(shown, THelpViewer::TopicUrl(34));
}

TEST_F(HelpTest, ThePictureModeTakesEveryPictureThePagesShow) {
  StartShown();
  QTemporaryDir folder;
  QStringList missing{QStringLiteral("not finished")};
  bool finished = false;
  {
    THangGuard guard(std::chrono::seconds(120), "the picture mode");
    new THelpPictures(
        *form, folder.path(),
        [&](const QStringList& notTaken) {
          missing = notTaken;
          finished = true;
        },
        10);
    WaitUntil([&] { return finished; }, "the picture mode");
  }
  EXPECT_TRUE(missing.isEmpty()) << missing.join(u' ').toStdString();
  for (const HelpPictures::TPicture& p : HelpPictures::kPictures) {
    const QImage picture(QDir(folder.path()).filePath(QString::fromLatin1(p.file)));
    EXPECT_FALSE(picture.isNull()) << p.file;
    EXPECT_GT(picture.width(), 100) << p.file;
  }
  // Nothing was left open and the song is as it was.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_FALSE(form->Edit->Modified());
}
