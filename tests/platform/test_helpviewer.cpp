// The help as a reader meets it: every page's links and pictures lead
// somewhere, every window the manual shows has its picture, the pages the
// window shows are the help folder's, the search field finds Japanese words
// and marks them, the contents tree opens pages, and F1 finds the page of
// the window, palette page or dialog page around the focus.
#include "AccessibleNames.h"
#include "platform/HelpIndex.h"
#include "platform/HelpPictureList.h"
#include "platform/HelpViewer.h"
#include "WaitForWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>

#include <memory>

namespace {

QString ResourcePath(const QUrl& url) { return QStringLiteral(":") + url.path(); }

QString ReadResource(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool HasAnchor(const QString& html, const QString& fragment) {
  return html.contains(QStringLiteral("id=\"%1\"").arg(fragment)) ||
         html.contains(QStringLiteral("name=\"%1\"").arg(fragment));
}

// Where |url| leads: the page exists, and so does its fragment.
::testing::AssertionResult Resolves(const QUrl& url) {
  const QString html = ReadResource(ResourcePath(url));
  if (html.isEmpty()) return ::testing::AssertionFailure() << "no page " << url.toString().toStdString();
  if (!url.fragment().isEmpty() && !HasAnchor(html, url.fragment()))
    return ::testing::AssertionFailure() << "no anchor " << url.toString().toStdString();
  return ::testing::AssertionSuccess();
}

QStringList Attributes(const QString& html, const QString& attribute) {
  QStringList values;
  const QRegularExpression pattern(QStringLiteral("\\b%1=\"([^\"]*)\"").arg(attribute));
  for (auto it = pattern.globalMatch(html); it.hasNext();) values.append(it.next().captured(1));
  return values;
}

// Types |text| as a keyboard (or an input method's commit) would, Japanese
// characters included.
void Type(QWidget* widget, const QString& text) {
  for (QChar c : text) QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

QStringList HitUrls(const THelpViewer& viewer) {
  QStringList urls;
  for (int i = 0; i < viewer.Hits()->count(); ++i) urls.append(viewer.Hits()->item(i)->data(Qt::UserRole).toString());
  return urls;
}

class HelpViewerTest : public ::testing::Test {
 protected:
  void SetUp() override { owner = std::make_unique<QWidget>(); }
  THelpViewer* Open(const QUrl& url) { return THelpViewer::ShowPage(owner.get(), url); }
  std::unique_ptr<QWidget> owner;
};

}  // namespace

TEST(HelpPages, EveryLinkAndPictureOfEveryPageResolves) {
  const THelpIndex& index = THelpViewer::Index();
  ASSERT_GE(index.Pages().size(), 20);
  int links = 0;
  int pictures = 0;
  for (const THelpIndex::Page& page : index.Pages()) {
    const QUrl base(page.url);
    const QString html = ReadResource(ResourcePath(base));
    EXPECT_FALSE(page.title.isEmpty()) << page.url.toStdString();
    for (const QString& href : Attributes(html, QStringLiteral("href"))) {
      const QUrl target = base.resolved(QUrl(href));
      if (target.scheme() != QLatin1String("qrc")) continue;  // mail and web links open outside
      EXPECT_TRUE(Resolves(target)) << "in " << page.url.toStdString();
      ++links;
    }
    for (const QString& src : Attributes(html, QStringLiteral("src"))) {
      const QImage picture(ResourcePath(base.resolved(QUrl(src))));
      EXPECT_FALSE(picture.isNull()) << src.toStdString() << " in " << page.url.toStdString();
      // Sized for the page beside the contents: no sideways scrolling.
      EXPECT_LE(picture.width(), 720) << src.toStdString();
      ++pictures;
    }
  }
  EXPECT_GT(links, 100);
  EXPECT_GT(pictures, 15);
}

TEST(HelpPages, EveryWindowTheManualShowsHasItsPictureOnAPage) {
  QString allPages;
  for (const THelpIndex::Page& page : THelpViewer::Index().Pages())
    allPages += ReadResource(ResourcePath(QUrl(page.url)));
  QStringList listed;
  for (const HelpPictures::TPicture& p : HelpPictures::kPictures) {
    const QString file = QString::fromLatin1(p.file);
    listed.append(file);
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/help/pictures/") + file)) << "missing picture " << p.file;
    EXPECT_TRUE(allPages.contains(QStringLiteral("pictures/") + file)) << "no page shows " << p.file;
  }
  // And no picture is left over from a window that is gone.
  for (const QString& file : QDir(QStringLiteral(":/help/pictures")).entryList(QDir::Files))
    EXPECT_TRUE(listed.contains(file)) << "unlisted picture " << file.toStdString();
}

TEST(HelpPages, TheWindowShowsTheHelpFolderAndTheContentsReachEveryPage) {
  // One source: the pages compiled in are the files of help/, which are
  // also what is installed.
  QStringList folder;
  const QDir root(QStringLiteral(ORLENTA_HELP_SOURCE_DIR));
  for (QDirIterator it(root.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
    folder.append(root.relativeFilePath(it.next()));
  folder.sort();
  QStringList compiled;
  for (QDirIterator it(QStringLiteral(":/help"), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
    compiled.append(it.next().mid(QStringLiteral(":/help/").size()));
  compiled.sort();
  EXPECT_EQ(compiled, folder);
  for (const QString& file : folder) {
    QFile source(root.filePath(file));
    QFile resource(QStringLiteral(":/help/") + file);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly) && resource.open(QIODevice::ReadOnly));
    EXPECT_EQ(source.readAll(), resource.readAll()) << file.toStdString();
  }

  QStringList inContents;
  const QUrl base = THelpViewer::ContentsUrl(THelpViewer::Book::Orlenta);
  for (const THelpIndex::Entry& entry : THelpIndex::Contents(ReadResource(QStringLiteral(":/help/index.html")))) {
    const QUrl target = base.resolved(QUrl(entry.url));
    EXPECT_TRUE(Resolves(target));
    inContents.append(target.adjusted(QUrl::RemoveFragment).toString());
  }
  for (const THelpIndex::Page& page : THelpViewer::Index().Pages())
    EXPECT_TRUE(inContents.contains(page.url)) << "not in the contents: " << page.url.toStdString();
}

TEST(HelpPages, TopicNumbersReachTheirPages) {
  for (int topic : {16, 18, 30, 32, 34, 36, 52}) {
    const QUrl url = THelpViewer::TopicUrl(topic);
    EXPECT_NE(url, THelpViewer::ContentsUrl(THelpViewer::Book::Orlenta)) << topic;
    EXPECT_TRUE(Resolves(url)) << topic;
  }
  EXPECT_TRUE(Resolves(THelpViewer::ContentsUrl(THelpViewer::Book::ScriptReference)));
}

TEST_F(HelpViewerTest, SearchingForAJapaneseWordListsItsPagesAndMarksItOnThem) {
  THelpViewer* viewer = Open(THelpViewer::ContentsUrl(THelpViewer::Book::Orlenta));
  viewer->activateWindow();
  ASSERT_TRUE(WaitForWindowActive(viewer));
  // Choosing the search page puts the keys in its field.
  QTest::keyClick(viewer, Qt::Key_S, Qt::AltModifier);
  ASSERT_EQ(viewer->Navigation()->currentIndex(), 1);
  ASSERT_EQ(QApplication::focusWidget(), viewer->SearchText());
  Type(QApplication::focusWidget(), QStringLiteral("鍵盤"));
  const QStringList hits = HitUrls(*viewer);
  EXPECT_TRUE(hits.contains(QStringLiteral("qrc:/help/KeyboardMode.html"))) << hits.join(u' ').toStdString();
  EXPECT_TRUE(hits.contains(QStringLiteral("qrc:/help/MidiKeyboard.html"))) << hits.join(u' ').toStdString();
  // Pages named for the word come first.
  ASSERT_GE(hits.size(), 2);
  EXPECT_EQ(hits.first(), QStringLiteral("qrc:/help/KeyboardMode.html"));

  // Enter opens the first page found.
  QTest::keyClick(viewer->SearchText(), Qt::Key_Return);
  EXPECT_EQ(viewer->Browser()->source(), QUrl(QStringLiteral("qrc:/help/KeyboardMode.html")));

  viewer->Hits()->setCurrentRow(int(hits.indexOf(QStringLiteral("qrc:/help/MidiKeyboard.html"))));
  EXPECT_EQ(viewer->Browser()->source(), QUrl(QStringLiteral("qrc:/help/MidiKeyboard.html")));
  EXPECT_GE(viewer->MarkCount(), 3);
  const QList<QTextEdit::ExtraSelection> marks = viewer->Browser()->extraSelections();
  ASSERT_FALSE(marks.isEmpty());
  EXPECT_EQ(marks.first().cursor.selectedText(), QStringLiteral("鍵盤"));

  // A second word narrows the list; a word no page holds empties it.
  Type(viewer->SearchText(), QStringLiteral(" テンキー"));
  EXPECT_EQ(HitUrls(*viewer), QStringList{QStringLiteral("qrc:/help/KeyboardMode.html")});
  viewer->SearchText()->setText(QStringLiteral("存在しない言葉ですよ"));
  EXPECT_TRUE(HitUrls(*viewer).isEmpty());
  viewer->SearchText()->clear();
  EXPECT_EQ(viewer->MarkCount(), 0);
  EXPECT_TRUE(viewer->Browser()->extraSelections().isEmpty());
}

TEST_F(HelpViewerTest, TheContentsTreeOpensPagesAndFollowsThePageShown) {
  THelpViewer* viewer = Open(THelpViewer::ContentsUrl(THelpViewer::Book::Orlenta));
  QTreeWidgetItem* effects = nullptr;
  int entries = 0;
  for (QTreeWidgetItemIterator it(viewer->Contents()); *it; ++it) {
    ++entries;
    if ((*it)->text(0) == QStringLiteral("エフェクトそう入")) effects = *it;
  }
  EXPECT_GE(entries, 25);
  ASSERT_NE(effects, nullptr);
  ASSERT_NE(effects->parent(), nullptr);  // under "パレット"
  EXPECT_EQ(effects->parent()->text(0), QStringLiteral("パレット"));
  const QRect where = viewer->Contents()->visualItemRect(effects);
  viewer->show();
  QTest::mouseClick(viewer->Contents()->viewport(), Qt::LeftButton, {}, where.center());
  EXPECT_EQ(viewer->Browser()->source(), QUrl(QStringLiteral("qrc:/help/PaletteEffects.html")));
  EXPECT_EQ(viewer->windowTitle(), QStringLiteral("パレット: エフェクトそう入"));

  viewer->Browser()->setSource(QUrl(QStringLiteral("qrc:/help/Search.html#replace")));
  ASSERT_NE(viewer->Contents()->currentItem(), nullptr);
  EXPECT_EQ(viewer->Contents()->currentItem()->text(0), QStringLiteral("検索と置き換え"));
}

TEST_F(HelpViewerTest, EveryControlHasAnAccessibleName) {
  THelpViewer* viewer = Open(THelpViewer::ContentsUrl(THelpViewer::Book::Orlenta));
  viewer->show();
  ExpectAccessibleNames(*viewer);
  viewer->Navigation()->setCurrentIndex(1);
  ExpectAccessibleNames(*viewer);
}

TEST(HelpContext, TheNearestWindowOrPalettePageAroundTheFocusNamesThePage) {
  QWidget main;
  main.setObjectName(QStringLiteral("OrlentaMainForm"));
  auto* editor = new QWidget(&main);
  auto* palettes = new QTabWidget(&main);
  palettes->setObjectName(QStringLiteral("EditorPallete"));
  auto* piano = new QWidget;
  piano->setObjectName(QStringLiteral("KeyPallete"));
  auto* effects = new QWidget;
  effects->setObjectName(QStringLiteral("EffectsPallete"));
  palettes->addTab(piano, QStringLiteral("MIDIデバイス1"));
  palettes->addTab(effects, QStringLiteral("エフェクトそう入"));
  auto* button = new QWidget(effects);

  QWidget settings;
  settings.setObjectName(QStringLiteral("OrlentaENVDialog"));
  auto* pages = new QTabWidget(&settings);
  for (int i = 0; i < 4; ++i) pages->addTab(new QWidget, QString::number(i));
  pages->setCurrentIndex(2);

  QWidget unknown;
  const QUrl contents = THelpViewer::ContentsUrl(THelpViewer::Book::Orlenta);
  struct Case {
    const char* what;
    const QWidget* focus;
    const QWidget* pointer;
    QUrl page;
  } cases[] = {
      {"a control in a palette page", button, nullptr, QUrl(QStringLiteral("qrc:/help/PaletteEffects.html"))},
      {"the palette's tab bar", palettes, nullptr, QUrl(QStringLiteral("qrc:/help/PalettePiano.html"))},
      {"the editor", editor, nullptr, contents},
      {"the editor, pointing at a palette", editor, button, QUrl(QStringLiteral("qrc:/help/PaletteEffects.html"))},
      {"the editor, pointing at itself", editor, editor, contents},
      {"the settings dialog's third page", pages->currentWidget(), nullptr, THelpViewer::TopicUrl(34)},
      {"a window nobody named", &unknown, nullptr, contents},
      {"nothing", nullptr, nullptr, contents},
  };
  for (const Case& c : cases) EXPECT_EQ(THelpViewer::ContextUrl(c.focus, c.pointer), c.page) << c.what;
  // A dialog's own page wins over what the pointer is over.
  EXPECT_EQ(THelpViewer::ContextUrl(pages->currentWidget(), button), THelpViewer::TopicUrl(34));
}
