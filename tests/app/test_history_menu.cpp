// The file history entries as the user reaches them: the item in the File
// menu, the same item under the Open button's arrow, and its number key.
#include "commands/CommandIds.h"
#include "MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

class HistoryMenuTest : public MainWindowFixture {
 protected:
  QMenu* HistoryMenu() const { return form->Menu(CommandId::FileHistory); }

  // The item the menu shows for entry |index| (items of an earlier build may
  // still wait for their deletion).
  QAction* Entry(int index) const {
    const QString name = CommandId::HistoryItem(index);
    for (QAction* action : HistoryMenu()->actions())
      if (action->objectName() == name) return action;
    ADD_FAILURE() << "no item " << name.toStdString();
    return nullptr;
  }

  void Trigger(int index) const {
    QAction* entry = Entry(index);
    ASSERT_NE(entry, nullptr);
    entry->trigger();
  }

  // Runs |open| (which shows a popup menu and waits in it) and types |key|
  // into whatever popup is showing once it is up.
  static void TypeIntoPopup(const std::function<void()>& open, Qt::Key key) {
    QTimer typer;
    typer.setInterval(10);
    int tries = 0;
    QObject::connect(&typer, &QTimer::timeout, [&] {
      QWidget* popup = QApplication::activePopupWidget();
      if (popup) {
        typer.stop();
        QTest::keyClick(popup, key);
        // A key the menu does not know leaves it open: close it so the test ends.
        if (QWidget* still = QApplication::activePopupWidget()) still->close();
      } else if (++tries > 200) {
        typer.stop();
      }
    });
    typer.start();
    open();
    ASSERT_LT(tries, 200) << "no popup menu appeared";
  }
};

TEST_F(HistoryMenuTest, EntryAsksAboutChangesAndOpensItsFileByEveryRoute) {
  Start();
  form->show();
  const QString a = Doc("a.zmo", "first"), b = Doc("b.zmo", "second");
  form->OpenDocument(a);
  form->OpenDocument(b);
  ASSERT_EQ(form->FileHistory.Items(), QStringList({a, b}));

  const struct {
    const char* route;
    std::function<void()> click;  // clicks entry 0, "a.zmo"
  } routes[] = {
      {"the File menu's item",
       [&] { Trigger(0); }},
      {"its number key in the submenu",
       [&] { TypeIntoPopup([&] { HistoryMenu()->exec(form->mapToGlobal(QPoint(10, 10))); }, Qt::Key_0); }},
      {"the Open button's arrow and the number key",
       [&] {
         auto* button = form->findChild<QToolButton*>(QStringLiteral("OpenButton"));
         ASSERT_NE(button, nullptr);
         ASSERT_EQ(button->menu(), HistoryMenu());
         TypeIntoPopup([button] { button->showMenu(); }, Qt::Key_0);
       }},
  };
  for (const auto& route : routes) {
    SCOPED_TRACE(route.route);
    // Start from b, modified: the entry must ask first, then open a.
    form->OpenDocument(b);
    Modify();
    const qsizetype asked = prompt.MessageTexts().size();
    prompt.messageAnswers = {pbNo};
    route.click();
    ASSERT_EQ(prompt.MessageTexts().size(), asked + 1);
    EXPECT_EQ(prompt.MessageTexts().last(), QStringLiteral("ファイルは変更されています。保存しますか？"));
    EXPECT_EQ(form->Edit->FileName(), a);
    EXPECT_EQ(form->Edit->toPlainText(), QStringLiteral("first"));
    EXPECT_FALSE(form->Edit->Modified());
    // Cancel keeps the document and opens nothing.
    form->OpenDocument(b);
    Modify();
    prompt.messageAnswers = {pbCancel};
    route.click();
    EXPECT_EQ(form->Edit->FileName(), b);
    EXPECT_TRUE(form->Edit->Modified());
    form->Edit->SetModified(false);
  }
  EXPECT_EQ(prompt.unexpected, 0);
}

TEST_F(HistoryMenuTest, EntriesStillWorkAfterTheMenuIsRebuilt) {
  Start();
  const QString a = Doc("a.zmo", "first"), b = Doc("b.zmo", "second"), c = Doc("c.zmo", "third");
  form->OpenDocument(a);
  form->OpenDocument(b);
  // Each change of the list rebuilds the menu; the new items must be live too.
  form->OpenDocument(c);
  ASSERT_EQ(form->FileHistory.Count(), 3);
  Trigger(1);
  EXPECT_EQ(form->Edit->FileName(), b);
  // An entry whose file has gone is offered for removal through the item too.
  QFile::remove(a);
  prompt.messageAnswers = {pbYes};
  Trigger(0);
  ASSERT_FALSE(prompt.MessageTexts().isEmpty());
  EXPECT_EQ(prompt.MessageTexts().last(), QStringLiteral("このファイルはすでに存在しません、削除しますか？"));
  EXPECT_EQ(form->FileHistory.Items(), QStringList({b, c}));
  Trigger(1);
  EXPECT_EQ(form->Edit->FileName(), c);
}

}  // namespace
