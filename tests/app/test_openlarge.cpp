// Opening a large document from the File menu: the window keeps handling
// events under a progress box while the file decodes, the box's Cancel (or a
// stop at any step, up to the last one before the text is shown) leaves the
// previous document exactly as it was, changes included, and a completed
// load of one long line is editable with its colours right near the caret.
#include "commands/CommandIds.h"
#include "common/Codec.h"
#include "editor/widgets/Coloring.h"
#include "editor/widgets/ScriptedProgress.h"
#include "MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

namespace {

// One line of Zelmo text of |size| bytes (code page 932, no line break).
QByteArray LongLineFile(qsizetype size) {
  const QByteArray piece("@A c(de)[ceg] 'C' *TEXT\"\x89\xCC;\x82\xA0\" {ab}${1} \x83\x40@B (f ");
  QByteArray bytes;
  bytes.reserve(size + piece.size());
  while (bytes.size() < size) bytes += piece;
  return bytes;
}

QColor ColourAt(const QList<QTextLayout::FormatRange>& ranges, int i) {
  for (const auto& r : ranges)
    if (i >= r.start && i < r.start + r.length) return r.format.foreground().color();
  return {};
}

class OpenLargeTest : public MainWindowFixture {
 protected:
  // An edited untitled document, and the File menu's Open answered with
  // |path| after No to saving the changes.
  void EditAndOpen(const QString& path) {
    Start();
    form->Edit->ReplaceSelection(QStringLiteral("o4 cdefg"), true);
    prompt.messageAnswers = {pbNo};
    prompt.fileAnswers = {TFileAnswer{true, path, 1}};
    form->MenuItem(CommandId::Open)->trigger();
  }

  void ExpectPreviousDocument(const QString& bigPath) {
    EXPECT_EQ(form->Edit->toPlainText(), QStringLiteral("o4 cdefg"));
    EXPECT_TRUE(form->Edit->FileName().isEmpty());
    EXPECT_TRUE(form->Edit->Modified());  // closing still asks about the changes
    EXPECT_TRUE(form->Edit->document()->isUndoAvailable());
    EXPECT_FALSE(form->FileHistory.Items().contains(bigPath));
    // The save question only: no error box for a load the user stopped.
    EXPECT_EQ(prompt.CountOf(TScriptedPrompt::Asked::Message), 1);
    EXPECT_EQ(prompt.unexpected, 0);
  }
};

TEST_F(OpenLargeTest, StoppingAtAnyStepLeavesThePreviousDocument) {
  const QString path = Doc("big.zmo", LongLineFile(qsizetype(3) << 20));
  // The first step, one in the middle, and the last one before the text is
  // shown ("表示する準備").
  for (int stop : {1, 2, -1}) {
    SCOPED_TRACE(stop);
    TScriptedProgress progress;
    progress.stopAtStep = stop > 0 ? stop : 0;
    progress.onStep = [&](int step) {
      // Up to its end the load never touches the document.
      EXPECT_EQ(form->Edit->toPlainText(), QStringLiteral("o4 cdefg"));
      if (stop == -1 && progress.texts.last().contains(QStringLiteral("表示する準備"))) progress.stopAtStep = step;
    };
    EditAndOpen(path);
    ExpectPreviousDocument(path);
    EXPECT_EQ(progress.begun, 1);
    EXPECT_EQ(progress.ended, 1);
    if (stop == -1) {
      EXPECT_EQ(progress.lastDone, progress.total);
    }
    form->Edit->SetModified(false);
    form.reset();
    prompt.asked.clear();
  }
}

TEST_F(OpenLargeTest, TheProgressBoxCancelButtonStopsTheLoad) {
  // Large enough for the box to show at once.
  const QString path = Doc("huge.zmo", LongLineFile(qsizetype(9) << 20));
  bool clicked = false;
  // Looks for the box whenever the window handles events: only if the
  // window does so while it loads can the button be clicked.
  QTimer looker;
  QObject::connect(&looker, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QProgressDialog*>(w);
      if (clicked || !box || !box->isVisible()) continue;
      EXPECT_TRUE(box->labelText().contains(QStringLiteral("huge.zmo")));
      for (QPushButton* button : box->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("キャンセル")) {
          QTest::mouseClick(button, Qt::LeftButton);
          clicked = true;
        }
    }
  });
  looker.start(0);
  EditAndOpen(path);
  EXPECT_TRUE(clicked);
  ExpectPreviousDocument(path);
  for (QWidget* w : QApplication::topLevelWidgets())
    EXPECT_FALSE(qobject_cast<QProgressDialog*>(w) && w->isVisible()) << "the box stayed";
}

TEST_F(OpenLargeTest, ALongLineFileOpensAndIsEditableWithItsColours) {
  const QByteArray bytes = LongLineFile(qsizetype(5) << 19);  // 2.5 MiB
  const QString path = Doc("long.zmo", bytes);
  TScriptedProgress progress;
  Start();
  form->MenuItem(CommandId::ColoringOnOff)->setChecked(true);
  prompt.fileAnswers = {TFileAnswer{true, path, 1}};
  form->MenuItem(CommandId::Open)->trigger();

  TNuvoEdit* edit = form->Edit;
  ASSERT_EQ(edit->toPlainText(), Cp932::DecodeLines(bytes));
  EXPECT_EQ(edit->FileName(), path);
  EXPECT_FALSE(edit->Modified());
  EXPECT_TRUE(form->FileHistory.Items().contains(path));
  EXPECT_GE(progress.steps, 4);  // three pieces and the last step
  EXPECT_EQ(progress.ended, 1);

  const int middle = (edit->document()->characterCount() - 1) / 2;
  edit->SetSelection(middle, middle);
  edit->viewport()->grab();
  QTest::keyClicks(edit->viewport(), QStringLiteral("(c"));
  edit->viewport()->grab();
  EXPECT_TRUE(edit->Modified());
  const QTextBlock block = edit->textCursor().block();
  EXPECT_EQ(block.text().mid(middle, 2), QStringLiteral("(c"));
  const auto wanted = form->Coloring()->FormatsFor(block.text());
  const auto shown = block.layout()->formats();
  ASSERT_FALSE(shown.isEmpty());
  for (int i = middle - 60; i < middle + 60; ++i) ASSERT_EQ(ColourAt(shown, i), ColourAt(wanted, i)) << i;
}

// A line too wide for one row is shown wrapped; the wrapping goes once no
// such line is left, and not while one is.
TEST_F(OpenLargeTest, WrappingEndsWhenTheTooWideLineIsDeleted) {
  const QString path = Doc("wide.zmo", LongLineFile(qsizetype(3) << 20));
  TScriptedProgress progress;
  Start();
  prompt.fileAnswers = {TFileAnswer{true, path, 1}};
  form->MenuItem(CommandId::Open)->trigger();
  TNuvoEdit* edit = form->Edit;
  ASSERT_EQ(edit->FileName(), path);
  ASSERT_TRUE(edit->WrappedForWidth());

  // Typing on a new line, a break inside the wide line's first part and a
  // removal elsewhere leave a too-wide line: still wrapped.
  QTest::keyClick(edit->viewport(), Qt::Key_End, Qt::ControlModifier);
  QTest::keyClick(edit->viewport(), Qt::Key_Return);
  QTest::keyClicks(edit->viewport(), QStringLiteral("o4 cd"));
  QTest::keyClick(edit->viewport(), Qt::Key_Backspace);
  edit->SetSelection(10, 10);
  QTest::keyClick(edit->viewport(), Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_TRUE(edit->WrappedForWidth());
  // The wide line goes: lines fit in one row again.
  const QTextBlock wide = edit->document()->findBlockByNumber(1);
  ASSERT_GT(wide.length(), 1 << 20);
  edit->SetSelection(wide.position(), wide.position() + wide.length());
  QTest::keyClick(edit->viewport(), Qt::Key_Delete);
  QCoreApplication::processEvents();
  EXPECT_EQ(edit->document()->blockCount(), 2);
  EXPECT_EQ(edit->document()->lastBlock().text(), QStringLiteral("o4 c"));
  EXPECT_FALSE(edit->WrappedForWidth());
  EXPECT_EQ(edit->lineWrapMode(), QPlainTextEdit::NoWrap);
}

}  // namespace
