// Opening a large document from the File menu: the window keeps handling
// events under a progress box while the file decodes, the box's Cancel (or a
// stop at any step, up to the last one before the text is shown) leaves the
// previous document exactly as it was, changes included, and a completed
// load of one long line is editable with its colours right near the caret.
#include "WidgetActions.h"
#include "commands/CommandIds.h"
#include "common/Codec.h"
#include "editor/widgets/Coloring.h"
#include "editor/widgets/EditLayout.h"
#include "editor/widgets/ScriptedProgress.h"
#include "MainWindowFixture.h"
#include "ScopedEnv.h"
#include "dialogs/SplashScreen.h"
#include "app/Recovery.h"
#include "editor/widgets/StatusPanels.h"
#include "WaitUntil.h"

#include <QAction>
#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QSemaphore>
#include <QTextLayout>
#include <QTimer>

#include <atomic>

namespace {

// One line of Zelmo text of |size| bytes (code page 932, no line break).
QByteArray LongLineFile(qsizetype size) {
  const QByteArray piece("@A c(de)[ceg] 'C' *TEXT\"\x89\xCC;\x82\xA0\" {ab}${1} \x83\x40@B (f ");
  QByteArray bytes;
  bytes.reserve(size + piece.size());
  while (bytes.size() < size) bytes += piece;
  return bytes;
}

// Holds the first job of the layout thread until Release(), so a test can
// look at the window while a long line is being laid out.
class HeldLayoutThread {
 public:
  HeldLayoutThread() {
    TEditLayout::SetAsideJobHook([this] {
      if (!held_.exchange(true)) gate_.acquire();
    });
  }
  ~HeldLayoutThread() {
    Release();
    TEditLayout::SetAsideJobHook({});
  }
  // The first job waits (or will wait) for Release().
  bool Holding() const { return !released_; }
  void Release() {
    if (!released_.exchange(true)) gate_.release();
  }

 private:
  QSemaphore gate_;
  std::atomic<bool> held_{false};
  std::atomic<bool> released_{false};
};

// The rows Qt's own layout gives |block| at the editor's present width.
QList<int> QtRows(TNuvoEdit* edit, const QTextBlock& block) {
  block.layout()->clearLayout();
  edit->document()->documentLayout()->blockBoundingRect(block);
  QList<int> rows;
  for (int i = 0; i < block.layout()->lineCount(); ++i) rows.append(block.layout()->lineAt(i).textLength());
  return rows;
}

QList<int> Rows(const QTextBlock& block) {
  QList<int> rows;
  for (int i = 0; i < block.layout()->lineCount(); ++i) rows.append(block.layout()->lineAt(i).textLength());
  return rows;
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
    EXPECT_EQ(form->StatusBar->PanelText(TStatusPanels::Modified), QStringLiteral("変更あり"));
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

// The window goes on while the long line is laid out on the layout thread:
// the progress box takes events, the editor is out of reach meanwhile, a
// change of the window's width is followed, and the rows made are Qt's own.
TEST_F(OpenLargeTest, TheWindowGoesOnWhileALongLineIsLaidOut) {
  const QByteArray bytes = LongLineFile(qsizetype(3) << 20);
  const QString path = Doc("long.zmo", bytes);
  Start();
  form->resize(800, 600);
  form->show();
  QApplication::processEvents();
  TNuvoEdit* edit = form->Edit;
  HeldLayoutThread layoutThread;
  bool sawLayingOut = false;
  int widthBefore = -1;
  int ticks = 0;
  QTimer looker;
  QObject::connect(&looker, &QTimer::timeout, [&] {
    if (!layoutThread.Holding() || !edit->LayingOut()) return;
    if (!sawLayingOut) {
      sawLayingOut = true;
      EXPECT_FALSE(edit->isEnabled());  // no caret, no typing
      EXPECT_EQ(edit->toPlainText().size(), Cp932::DecodeLines(bytes).size());
      // The box says what goes on, with a busy bar until the first rows.
      QProgressDialog* box = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<QProgressDialog*>(w); b && b->isVisible()) box = b;
      ASSERT_NE(box, nullptr);
      EXPECT_TRUE(box->labelText().contains(QStringLiteral("「long.zmo」を表示する準備")));
      EXPECT_EQ(box->maximum(), 0);
      widthBefore = edit->viewport()->width();
      form->resize(form->width() - 120, form->height());
    }
    // The line is let go once the editor has its new width.
    if (edit->viewport()->width() != widthBefore) layoutThread.Release();
    if (++ticks == 2000) {
      ADD_FAILURE() << "the editor kept its width";
      layoutThread.Release();
    }
  });
  looker.start(0);
  prompt.fileAnswers = {TFileAnswer{true, path, 1}};
  form->MenuItem(CommandId::Open)->trigger();
  looker.stop();

  ASSERT_TRUE(sawLayingOut);
  EXPECT_FALSE(edit->LayingOut());
  EXPECT_TRUE(edit->isEnabled());
  EXPECT_NE(edit->viewport()->width(), widthBefore);
  EXPECT_EQ(edit->toPlainText(), Cp932::DecodeLines(bytes));
  EXPECT_EQ(edit->FileName(), path);
  EXPECT_FALSE(edit->Modified());
  EXPECT_FALSE(edit->document()->isUndoAvailable());  // a new document starts clean
  EXPECT_EQ(edit->textCursor().position(), 0);
  const QTextBlock line = edit->document()->firstBlock();
  const QList<int> rows = Rows(line);
  EXPECT_GT(rows.size(), 1000);
  EXPECT_EQ(line.lineCount(), rows.size());
  EXPECT_EQ(rows, QtRows(edit, line));  // made for the new width, as Qt makes them

  // Usable at once: typing at the start and at the end.
  QTest::keyClicks(edit->viewport(), QStringLiteral("o4"));
  QTest::keyClick(edit->viewport(), Qt::Key_End, Qt::ControlModifier);
  QTest::keyClicks(edit->viewport(), QStringLiteral("c"));
  const QString text = edit->toPlainText();
  EXPECT_TRUE(text.startsWith(QStringLiteral("o4@A c(de)")));
  EXPECT_TRUE(text.endsWith(QStringLiteral("(f c")));
}

// Short lines around the long one are laid out by the window as usual, the
// long one on the layout thread: all of them as Qt lays them out.
TEST_F(OpenLargeTest, ALongLineAmongShortOnesIsLaidOutAsQtWould) {
  const QByteArray bytes = "*HEAD\"x\"\r\no4 cde\r\n" + LongLineFile(qsizetype(3) << 20) + "\r\nend\r\n";
  const QString path = Doc("mixed.zmo", bytes);
  TScriptedProgress progress;
  Start();
  prompt.fileAnswers = {TFileAnswer{true, path, 1}};
  form->MenuItem(CommandId::Open)->trigger();
  TNuvoEdit* edit = form->Edit;
  ASSERT_EQ(edit->toPlainText(), Cp932::DecodeLines(bytes));
  EXPECT_TRUE(progress.texts.last().contains(QStringLiteral("表示する準備")));
  const QTextBlock line = edit->document()->findBlockByNumber(2);
  const QList<int> rows = Rows(line);
  EXPECT_GT(rows.size(), 1000);
  EXPECT_EQ(rows, QtRows(edit, line));
  EXPECT_EQ(edit->document()->lineCount(), rows.size() + 4);  // and one row each for the short lines
  edit->MoveCaretToLine(3);
  QTest::keyClicks(edit->viewport(), QStringLiteral("!"));
  EXPECT_EQ(edit->document()->findBlockByNumber(3).text(), QStringLiteral("!end"));
}

// Given on the command line, a large file loads after the splash window
// (always on top) has gone, so its progress box and Cancel are seen.
TEST_F(OpenLargeTest, ALargeFileFromTheCommandLineLoadsWithTheSplashGone) {
  const QString path = Doc("big.zmo", LongLineFile(qsizetype(2) << 20));
  const auto splashVisible = [] {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (qobject_cast<TOrlentaOpening*>(window) && window->isVisible()) return true;
    return false;
  };
  TScriptedProgress progress;
  int stepsUnderTheSplash = 0;
  progress.onStep = [&](int) { stepsUnderTheSplash += splashVisible() ? 1 : 0; };
  {
    ScopedEnv withSplash("ORLENTA_TESTING");  // the tests' switch that leaves the splash out
    form = std::make_unique<TOrlentaMainForm>(QStringList{path});
  }
  ASSERT_TRUE(splashVisible());
  datas = new TDatas(form.get(), &midi, &midiIn);
  form->show();
  form->FormShow();
  EXPECT_EQ(form->Edit->FileName(), path);
  EXPECT_GT(progress.steps, 0);
  EXPECT_EQ(stepsUnderTheSplash, 0);
  EXPECT_FALSE(splashVisible());
}

// Cancel pressed at the first step of the progress box while the long line
// is laid out, the layout thread held until then.
struct TStopWhileLayingOut {
  // |form|: the test's window, made later.
  explicit TStopWhileLayingOut(const std::unique_ptr<TOrlentaMainForm>& form) {
    progress.onStep = [this, &form](int step) {
      if (!form->Edit->LayingOut() || stopped) return;
      EXPECT_TRUE(layoutThread.Holding());
      progress.stopAtStep = step;
      stopped = true;
      layoutThread.Release();
    };
  }
  HeldLayoutThread layoutThread;
  TScriptedProgress progress;
  bool stopped = false;
};

// Cancel while the long line is laid out brings the previous document back
// with its changes, its undo history and its caret.
TEST_F(OpenLargeTest, StoppingWhileALongLineIsLaidOutBringsThePreviousDocumentBack) {
  const QString path = Doc("big.zmo", LongLineFile(qsizetype(3) << 20));
  TStopWhileLayingOut stop(form);
  EditAndOpen(path);
  ASSERT_TRUE(stop.stopped);
  ExpectPreviousDocument(path);
  TNuvoEdit* edit = form->Edit;
  EXPECT_FALSE(edit->LayingOut());
  EXPECT_TRUE(edit->isEnabled());
  EXPECT_EQ(edit->textCursor().position(), 8);
  EXPECT_FALSE(edit->document()->isRedoAvailable());  // the big text cannot come back by Redo
  edit->undo();
  EXPECT_TRUE(edit->toPlainText().isEmpty());
}

// Cancel while the long line is laid out, over a document without changes:
// it comes back unchanged, the status line says so, and nothing is kept for
// recovery (the undone load was no edit of the user's).
TEST_F(OpenLargeTest, StoppingWhileALongLineIsLaidOutLeavesAnUnchangedDocumentUnchanged) {
  const QString small = Doc("small.zmo", "o4 c");
  const QString path = Doc("big.zmo", LongLineFile(qsizetype(3) << 20));
  TStopWhileLayingOut stop(form);
  Start();
  form->Recovery()->SetDelay(10);
  form->OpenDocument(small);
  prompt.fileAnswers = {TFileAnswer{true, path, 1}};
  form->MenuItem(CommandId::Open)->trigger();
  ASSERT_TRUE(stop.stopped);
  TNuvoEdit* edit = form->Edit;
  EXPECT_EQ(edit->toPlainText(), QStringLiteral("o4 c"));
  EXPECT_EQ(edit->FileName(), small);
  EXPECT_FALSE(edit->Modified());
  EXPECT_EQ(form->StatusBar->PanelText(TStatusPanels::Modified), QStringLiteral("変更なし"));
  // Nothing is kept later either: once no change waits, none can be kept.
  ASSERT_TRUE(WaitUntil([&] { return !form->Recovery()->Pending(); }, "the recovery delay"));
  EXPECT_TRUE(QDir(home.filePath(QStringLiteral("Recovery"))).entryList({QStringLiteral("*.rcv")}, QDir::Files).isEmpty());
  EXPECT_EQ(prompt.unexpected, 0);
}

}  // namespace
