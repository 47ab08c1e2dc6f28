#include "editor/widgets/NuvoEdit.h"

#include "common/Codec.h"
#include "common/FileIO.h"
#include "common/Prompt.h"
#include "editor/TextFinder.h"
#include "editor/widgets/EditLayout.h"
#include "editor/widgets/Progress.h"
#include "platform/Fonts.h"

#include <QAction>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QThread>
#include <QTimer>

namespace {

QString WithLineFeeds(QString text) {
  // QTextCursor::selectedText() separates paragraphs with U+2029.
  text.replace(QChar::ParagraphSeparator, u'\n');
  text.replace(QChar::LineSeparator, u'\n');
  return text;
}

}  // namespace

TNuvoEdit::TNuvoEdit(QWidget* parent, TDocument* shown)
    : QPlainTextEdit(parent), doc_(shown ? shown : new TDocument(this)) {
  // The document's text with the layout that lays a changed line out once.
  QTextDocument* doc = doc_->Text();
  doc->setDocumentLayout(new TEditLayout(doc));
  setDocument(doc);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setWordWrapMode(QTextOption::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setTabChangesFocus(false);
  setUndoRedoEnabled(true);
  setFont(JapaneseFont(FixedFontName(), 12));
  UseFastTextFont();
  doc->setDefaultFont(font());
  // Eight character cells per tab, as the classic control had.
  setTabStopDistance(QFontMetricsF(font()).horizontalAdvance(u' ') * tabStop_);
  connect(doc_, &TDocument::FileChanged, this, &TNuvoEdit::OnChangeFile);
  connect(doc_, &TDocument::ModifiedChanged, this, &TNuvoEdit::OnChangeModify);
  // Before the document lays the changed lines out again.
  connect(document(), &QTextDocument::contentsChange, this, &TNuvoEdit::KeepLongLineLayouts);
}

TNuvoEdit::~TNuvoEdit() {
  // The document may outlive the view: it must not stay inside an edit
  // block, which would hold its changes' notifications back for good.
  if (lockBlockOpen_) lockBlock_.endEditBlock();
}

// Kerning and ligatures mean nothing in a character-cell editor, and
// shaping costs about a third of laying a line out; scripts that need
// shaping to be legible still get it.
void TNuvoEdit::UseFastTextFont() {
  QFont f = font();
  if (f.styleStrategy() & QFont::PreferNoShaping) return;
  f.setStyleStrategy(QFont::StyleStrategy(f.styleStrategy() | QFont::PreferNoShaping));
  setFont(f);
}

void TNuvoEdit::changeEvent(QEvent* event) {
  QPlainTextEdit::changeEvent(event);
  if (event->type() == QEvent::FontChange) UseFastTextFont();
}

// ---------------------------------------------------------------------------
// Document operations

void TNuvoEdit::ReplaceDocumentText(const QString& text) { ReplaceDocumentText(text, HasTooWideLine(text), false); }

void TNuvoEdit::ReplaceDocumentText(const QString& text, bool wrapped, bool caretLater) {
  // Decided before the text goes in, so that it is laid out once.
  SetWrappedForWidth(wrapped);
  doc_->SetLoading(true);
  if (caretLater) {
    // One step the caller undoes to bring the old document back, or drops
    // from the history once the new one stays; the caret is not placed on
    // screen, which would ask Qt to analyse the caret's whole line.
    // (Inside an edit block Qt inserts a long text four times as fast.)
    QTextCursor all(document());
    all.beginEditBlock();
    all.select(QTextCursor::Document);
    all.removeSelectedText();
    all.insertText(text);
    all.endEditBlock();
  } else {
    setPlainText(text);  // also resets the undo history: a new document starts clean
  }
  doc_->SetLoading(false);
  // The loaded text is not kept for the searches: the document copies it
  // into its own buffer, so keeping it would hold the text twice (some
  // 36 MiB more for a 20 MiB song).  The first search takes the document's
  // text instead, as after an edit.
}

void TNuvoEdit::NewText(const QString& text) {
  CatchUp();
  ReplaceDocumentText(Cp932::NormalizeLineEnds(text));
  doc_->Adopt(QString());
}

TDocResult TNuvoEdit::LoadFromFile(const QString& path) {
  QByteArray bytes;
  const TDocResult read = TDocument::ReadFile(path, &bytes);
  if (!read.Ok()) return read;
  return LoadFromBytes(path, bytes);
}

TDocResult TNuvoEdit::LoadFromBytes(const QString& path, const QByteArray& bytes) {
  if (loadingFile_) {
    // The progress box lets events through: a second load (the reload
    // question, say) waits for the first.
    return {TDocKind::Failed, QStringLiteral("別のファイルを読み込んでいるところです。")};
  }
  CatchUp();
  QString text;
  if (bytes.size() <= kLoadPiece) {
    TDocument::Decode(bytes, &text);
    ReplaceDocumentText(text);
    doc_->Adopt(path);
    return {};
  }
  loadingFile_ = true;
  TDocResult result = DecodeWithProgress(path, bytes, &text);
  // Stopped by the user while laying out: the old document is back.
  if (result.Ok() && !ShowLoadedText(path, text, bytes.size())) result = {TDocKind::Cancelled, {}};
  Progress().End();
  loadingFile_ = false;
  if (result.Ok()) doc_->Adopt(path);
  return result;
}

TDocResult TNuvoEdit::DecodeWithProgress(const QString& path, const QByteArray& bytes, QString* text) {
  TProgress& progress = Progress();
  const QString name = QFileInfo(path).fileName();
  progress.Begin(this, QStringLiteral("「%1」を読み込んでいます…").arg(name), bytes.size());
  const QString preparing = QStringLiteral("「%1」を表示する準備をしています…").arg(name);
  // The last step comes before the document is touched: Cancel there
  // leaves it exactly as it was.
  return TDocument::Decode(bytes, text, [&](qint64 done) {
    return done < bytes.size() ? progress.Step(done) : progress.Step(done, preparing);
  });
}

namespace {

bool HasLineOf(QStringView text, qsizetype length) {
  for (qsizetype start = 0; start + length <= text.size();) {
    qsizetype end = text.indexOf(u'\n', start);
    if (end < 0) end = text.size();
    if (end - start >= length) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

bool TNuvoEdit::ShowLoadedText(const QString& path, const QString& text, qint64 bytes) {
  // Lines of a few megabytes are laid out on the layout thread, while the
  // window goes on.  Only wrapped ones: of an unwrapped line Qt must also
  // learn the width, which only its own layout of the line tells it.
  const bool wrapped = HasTooWideLine(text);
  if (!wrapped || !HasLineOf(text, TEditLayout::kAsideLine)) {
    ReplaceDocumentText(text, wrapped, false);
    return true;
  }
  // What Cancel brings back besides the text (undone) and its history.
  const bool previousModified = document()->isModified();
  const int previousAnchor = textCursor().anchor();
  const int previousPosition = textCursor().position();

  auto* layout = static_cast<TEditLayout*>(document()->documentLayout());
  const bool hadFocus = hasFocus();
  // No caret, no input and no painting until the lines are laid out: all
  // of them would ask Qt for the layout the other thread is making.
  layingOut_ = true;
  setEnabled(false);
  setUpdatesEnabled(false);
  layout->SetPuttingAside(true);
  ReplaceDocumentText(text, true, true);
  layout->SetPuttingAside(false);
  const bool kept = WaitForAsideRows(QFileInfo(path).fileName(), text, bytes);
  layingOut_ = false;
  QTextDocument* doc = document();
  if (kept) {
    doc->clearUndoRedoStacks();  // a new document starts clean
  } else {
    doc->undo();
    doc->clearUndoRedoStacks(QTextDocument::RedoStack);
    // Undoing the load told everyone of a change; the state is back.
    doc_->SetModified(previousModified);
  }
  if (widthChangedAside_) {
    // The width the window took meanwhile, which Qt has not heard of.
    widthChangedAside_ = false;
    QResizeEvent resize(viewport()->size(), QSize(-1, -1));
    QPlainTextEdit::resizeEvent(&resize);
  }
  setUpdatesEnabled(true);
  setEnabled(true);
  if (hadFocus) setFocus();
  if (!kept) {
    SetSelection(previousAnchor, previousPosition);
    return false;
  }
  // The caret at the start, placed now that Qt can place it, and what
  // follows the caret (the status line, the bracket partner) told so.
  setTextCursor(QTextCursor(document()));
  emit cursorPositionChanged();
  return true;
}

bool TNuvoEdit::WaitForAsideRows(const QString& name, QStringView text, qint64 bytes) {
  auto* layout = static_cast<TEditLayout*>(document()->documentLayout());
  TProgress& progress = Progress();
  const QString preparing = QStringLiteral("「%1」を表示する準備をしています…").arg(name);
  const QString stopping = QStringLiteral("「%1」を開くのをやめています…").arg(name);
  // About how many rows the text takes, for the bar.
  const qint64 cells = Cells(text);
  const double cell = std::max(1.0, QFontMetricsF(font()).horizontalAdvance(u'M'));
  bool stopped = false;
  for (;;) {
    const double room = std::max(cell, double(viewport()->width()));
    const qint64 rows = qint64(double(cells) * cell / room) + 1;
    const auto job = layout->LayOutAside(viewport()->width());
    // The layout cannot be broken off: Cancel waits for its end.
    while (!job->finished.load(std::memory_order_acquire)) {
      // Qt analyses the whole line before the first row: until then, a
      // busy bar.
      const qint64 done = std::min<qint64>(job->rows.load(std::memory_order_relaxed), rows - 1);
      const qint64 shown = done == 0 ? -1 : bytes * done / rows;
      if (!progress.Step(shown, stopped ? stopping : preparing)) stopped = true;
      QThread::msleep(10);
    }
    layout->TakeAsideRows();
    if (stopped || !widthChangedAside_) return !stopped;
    // The window changed width meanwhile: the rows again, for the new width.
    widthChangedAside_ = false;
    layout->PutLongLinesAside();
    QResizeEvent resize(viewport()->size(), QSize(-1, -1));
    QPlainTextEdit::resizeEvent(&resize);
  }
}

void TNuvoEdit::resizeEvent(QResizeEvent* event) {
  if (layingOut_) {
    // Qt would lay every line out again for the new width at once, the one
    // on the layout thread too: that waits for the rows being made.
    if (event->oldSize().width() != event->size().width()) widthChangedAside_ = true;
    return;
  }
  QPlainTextEdit::resizeEvent(event);
}

// ---------------------------------------------------------------------------
// Text-changing primitives

void TNuvoEdit::ReplaceSelection(const QString& text, bool undoable) {
  // Every change through here is one undo step.  The classic control could
  // also make a change that undo skips; undoing it anyway never loses text,
  // so both forms are undoable here.
  Q_UNUSED(undoable);
  OpenLockBlock();
  QTextCursor cursor = Caret();
  cursor.beginEditBlock();
  cursor.insertText(Cp932::NormalizeLineEnds(text));
  cursor.endEditBlock();
  PutCaret(cursor, false);
}

void TNuvoEdit::WrapSelection(const QString& before, const QString& after) {
  const QTextCursor cursor = Caret();
  const int start = cursor.selectionStart();
  const int end = cursor.selectionEnd();
  const QString beforeText = Cp932::NormalizeLineEnds(before);
  const QString selected = SelectedText();
  ReplaceSelection(beforeText + selected + after, true);
  const int shift = static_cast<int>(beforeText.size());
  QTextCursor reselect(document());
  reselect.setPosition(start + shift);
  reselect.setPosition(end + shift, QTextCursor::KeepAnchor);
  PutCaret(reselect, true);
}

void TNuvoEdit::SetSelection(int start, int finish) {
  const int last = document()->characterCount() - 1;
  QTextCursor cursor(document());
  cursor.setPosition(std::clamp(start, 0, last));
  cursor.setPosition(std::clamp(finish, 0, last), QTextCursor::KeepAnchor);
  PutCaret(cursor, true);
}

QTextCursor TNuvoEdit::Caret() const { return lockCaret_.isNull() ? textCursor() : lockCaret_; }

void TNuvoEdit::PutCaret(const QTextCursor& caret, bool show) {
  if (updateLocked_) {
    lockCaret_ = caret;
    return;
  }
  setTextCursor(caret);
  if (show) ensureCursorVisible();
}

const QString& TNuvoEdit::PlainText() const { return doc_->PlainText(); }

int TNuvoEdit::FindText(const QString& text, bool wholeWord, bool matchCase, bool fromStart) {
  CatchUp();  // the search reads the document's text as of its last notified change
  const int found = doc_->Find(text, wholeWord, matchCase, fromStart ? 0 : textCursor().selectionEnd());
  if (found >= 0) SetSelection(found, found + static_cast<int>(Cp932::NormalizeLineEnds(text).size()));
  if (focusPolicy() != Qt::NoFocus && isEnabled() && isVisible()) setFocus();
  return found;
}

void TNuvoEdit::ReplaceText(const QString& search, const QString& replacement, bool wholeWord, bool matchCase,
                            bool repeatAll, bool fromStart, const TReplaceDecision& decide) {
  CatchUp();
  if (fromStart) {
    QTextCursor cursor = Caret();
    cursor.setPosition(0);
    PutCaret(cursor, false);
  }
  const QString needle = Cp932::NormalizeLineEnds(search);
  const QString with = Cp932::NormalizeLineEnds(replacement);
  const TTextFinder finder({reinterpret_cast<const char16_t*>(needle.constData()), std::size_t(needle.size())},
                           wholeWord, matchCase);
  const QString question = TDocument::ReplaceQuestion(replacement);
  for (;;) {
    const QTextCursor selection = Caret();
    if (doc_->MatchesAt(finder, selection.selectionStart(), selection.selectionEnd() - selection.selectionStart())) {
      const TPromptButton answer = decide(question);
      if (answer == pbAbort || answer == pbCancel) break;
      if (answer == pbNo) {
        QTextCursor cursor = Caret();
        cursor.setPosition(cursor.selectionEnd());
        PutCaret(cursor, false);
        continue;
      }
      if (answer == pbYesToAll && repeatAll) {
        // This one and every later match, without asking, as one undo
        // step; the caret ends after the last replacement.
        QTextCursor cursor(document());
        cursor.setPosition(doc_->ReplaceAllFrom(finder, selection.selectionStart(), with));
        PutCaret(cursor, true);
        break;
      }
      ReplaceSelection(with, true);
    }
    if (FindText(needle, wholeWord, matchCase, false) < 0 || !repeatAll) break;
  }
}

void TNuvoEdit::LockUpdate(bool unlocked, bool joinUndo) {
  if (!unlocked) {
    if (updateLocked_) return;
    updateLocked_ = true;
    lockJoin_ = joinUndo;
    viewport()->setUpdatesEnabled(false);
    return;
  }
  CatchUp();
  updateLocked_ = false;
  viewport()->setUpdatesEnabled(true);
  viewport()->update();
}

void TNuvoEdit::OpenLockBlock() {
  if (!updateLocked_ || lockBlockOpen_) return;
  // Inside one edit block each change still applies at once, but the
  // document tells its layout and its listeners only when the block ends.
  lockBlock_ = QTextCursor(document());
  if (lockJoin_) lockBlock_.joinPreviousEditBlock();
  else lockBlock_.beginEditBlock();
  lockBlockOpen_ = true;
  // A block opened again after a catch-up continues this one's undo step.
  lockJoin_ = true;
}

void TNuvoEdit::CatchUp() {
  if (lockBlockOpen_) {
    lockBlockOpen_ = false;
    lockBlock_.endEditBlock();
    lockBlock_ = QTextCursor();
  }
  if (!lockCaret_.isNull()) {
    const QTextCursor caret = lockCaret_;
    lockCaret_ = QTextCursor();
    setTextCursor(caret);  // also scrolls the caret into view
  }
}

// ---------------------------------------------------------------------------
// State

void TNuvoEdit::SetOverWrite(bool overWrite) {
  if (overWrite_ == overWrite) return;
  overWrite_ = overWrite;
  setOverwriteMode(overWrite);
  emit OnChangeOverWrite();
}

qsizetype TNuvoEdit::TextLength() const {
  // Each "\n" of the document is written as CR LF: one byte more.
  const QString text = toPlainText();
  return Cp932::EncodedSize(text) + text.count(u'\n');
}

int TNuvoEdit::SelStart() const { return Caret().selectionStart(); }

int TNuvoEdit::SelLength() const {
  const QTextCursor cursor = Caret();
  return cursor.selectionEnd() - cursor.selectionStart();
}

QString TNuvoEdit::SelectedText() const { return WithLineFeeds(Caret().selectedText()); }

int TNuvoEdit::LineCount() const { return document()->blockCount(); }

int TNuvoEdit::CaretLine() const { return Caret().blockNumber(); }

int TNuvoEdit::CaretColumn() const { return Caret().positionInBlock(); }

void TNuvoEdit::MoveCaretToLine(int line) {
  QTextBlock block = document()->findBlockByNumber(std::clamp(line, 0, LineCount() - 1));
  PutCaret(QTextCursor(block), true);
}

QTextBlock TNuvoEdit::FirstShownBlock() const { return firstVisibleBlock(); }

QRectF TNuvoEdit::LineRect(const QTextBlock& block) const {
  return blockBoundingGeometry(block).translated(contentOffset());
}

void TNuvoEdit::SetLeftMargin(int width) { setViewportMargins(width, 0, 0, 0); }

// ---------------------------------------------------------------------------
// Events

bool TNuvoEdit::event(QEvent* e) {
  if (e->type() == QEvent::ShortcutOverride) {
    // The editor claims some keys for itself (Ctrl+D deletes a character on
    // X11); a key that is a command of the window goes to the command.
    auto* key = static_cast<QKeyEvent*>(e);
    if (WindowShortcut(key)) {
      e->ignore();
      return false;
    }
  }
  return QPlainTextEdit::event(e);
}

QAction* TNuvoEdit::WindowShortcut(const QKeyEvent* event) const {
  // Plain typing and editing keys are never window commands.
  const bool functionKey = event->key() >= Qt::Key_F1 && event->key() <= Qt::Key_F35;
  if (!functionKey && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return nullptr;
  const QKeySequence pressed(event->keyCombination());
  for (QAction* action : window()->findChildren<QAction*>())
    if (action->isEnabled() && action->shortcutContext() != Qt::WidgetShortcut &&
        action->shortcuts().contains(pressed))
      return action;
  return nullptr;
}

void TNuvoEdit::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers shift =
      event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  const bool numpad1 = (event->modifiers() & Qt::KeypadModifier) &&
                       (event->key() == Qt::Key_1 || event->key() == Qt::Key_End);
  const bool typed = !event->text().isEmpty() && event->text()[0].isPrint();
  if (QAction* command = WindowShortcut(event)) {
    // Should the platform still deliver a command's key here, it runs the
    // command rather than the editor's own binding for that key.
    event->accept();
    command->trigger();
  } else if (typed && OnKeyPress && OnKeyPress(event)) {
    event->accept();
  } else if (shift == (Qt::ShiftModifier | Qt::ControlModifier) && !numpad1) {
    // Exactly Shift+Ctrl: the editor's own bindings are skipped.
    event->accept();
  } else if (event->key() == Qt::Key_Insert && shift == Qt::NoModifier) {
    SetOverWrite(!overWrite_);
    event->accept();
  } else if (typed && (shift & Qt::AltModifier) && !(shift & Qt::ControlModifier)) {
    // Alt with a letter is a mnemonic that found no control (a dialog that
    // has already closed, say), never text: Qt would type the letter into
    // the song.  Ctrl+Alt stays text, as AltGr arrives that way on some
    // keyboards.
    event->ignore();
  } else {
    QPlainTextEdit::keyPressEvent(event);
  }
  emit OnKeyDown(event);
}

void TNuvoEdit::keyReleaseEvent(QKeyEvent* event) {
  QPlainTextEdit::keyReleaseEvent(event);
  emit OnKeyUp(event);
}

// ---------------------------------------------------------------------------
// Long lines
//
// Qt lays a line out as a whole and, once laid out, throws its shaped glyphs
// away; every later paint, caret move and caret blink of that line shapes
// the whole line again.  On a line of a megabyte that is a second each
// time, so a long line keeps its glyphs while it is shown (about 40 bytes a
// character) and lets them go when it is scrolled out of view.

void TNuvoEdit::KeepLayout(const QTextBlock& block) {
  if (!block.isValid() || block.length() - 1 < kLongLine || block.layout()->cacheEnabled()) return;
  block.layout()->setCacheEnabled(true);
  keptLayouts_.append(block.position());
}

void TNuvoEdit::KeepLongLineLayouts(int from, int removed, int added) {
  if (!doc_->Loading()) {
    // Wrapping is switched on when an edit (a paste, say) brings a line too
    // wide for one row, and off again once no such line is left, which only
    // a removal or a line break can bring about.  Switching lays every line
    // out again, which must not happen inside the edit: just after it.
    QTextDocument* doc = document();
    if (!wrappedForWidth_) {
      // A replace-all edit spans hundreds of thousands of lines: walk them
      // without asking each for its position.
      const QTextBlock last = doc->findBlock(from + added);
      for (QTextBlock block = doc->findBlock(from); block.isValid(); block = block.next()) {
        if (TooWide(block)) {
          CheckWrapSoon();
          break;
        }
        if (block == last) break;
      }
    } else if (removed > 0 || doc->blockCount() != blockCount_) {
      CheckWrapSoon();
    }
  }
  blockCount_ = document()->blockCount();
  for (int& start : keptLayouts_) {
    if (start <= from) continue;
    // A line that started inside the removed text is now part of the line
    // that holds |from|, or gone.
    start = start >= from + removed ? start + added - removed : from;
  }
  // The line being edited is laid out right after this signal; keeping its
  // glyphs from that layout on spares the paint that follows a new shaping.
  QTextDocument* doc = document();
  KeepLayout(doc->findBlock(from));
  KeepLayout(doc->findBlock(from + added));
}

// The widest a row of |line| can be: a half-width character takes one cell,
// a full-width one two, a tab eight.
qint64 TNuvoEdit::Cells(QStringView text) {
  qint64 cells = 0;
  for (QChar c : text) cells += c == u'\t' ? 8 : c.unicode() >= 0x1100 ? 2 : 1;
  return cells;
}

bool TNuvoEdit::TooWide(QStringView line) const {
  const double cell = std::max(1.0, QFontMetricsF(font()).horizontalAdvance(u'M'));
  if (line.size() * 8 * cell < kWidestRow) return false;
  return Cells(line) * cell >= kWidestRow;
}

bool TNuvoEdit::HasTooWideLine(QStringView text) const {
  qsizetype start = 0;
  while (start <= text.size()) {
    qsizetype end = text.indexOf(u'\n', start);
    if (end < 0) end = text.size();
    if (end - start >= kLongLine && TooWide(text.sliced(start, end - start))) return true;
    start = end + 1;
  }
  return false;
}

bool TNuvoEdit::TooWide(const QTextBlock& block) const {
  // Most lines are short: decided before any font is asked.
  const qsizetype length = block.length() - 1;
  if (length < kLongLine) return false;
  const double cell = std::max(1.0, QFontMetricsF(font()).horizontalAdvance(u'M'));
  return length * 8 * cell >= kWidestRow && TooWide(block.text());
}

void TNuvoEdit::CheckWrapSoon() {
  if (wrapPending_) return;
  wrapPending_ = true;
  QTimer::singleShot(0, this, [this] {
    wrapPending_ = false;
    bool tooWide = false;
    for (QTextBlock block = document()->begin(); !tooWide && block.isValid(); block = block.next())
      tooWide = TooWide(block);
    SetWrappedForWidth(tooWide);
  });
}

void TNuvoEdit::SetWrappedForWidth(bool wrapped) {
  if (wrapped == wrappedForWidth_) return;
  wrappedForWidth_ = wrapped;
  setWordWrapMode(wrapped ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
  setLineWrapMode(wrapped ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

std::pair<int, int> TNuvoEdit::ShownCharacters(const QTextBlock& block) const {
  const QTextLayout* layout = block.layout();
  const int rows = layout->lineCount();
  if (rows == 0) return {0, 0};
  // The viewport in the layout's coordinates.
  const double top = -blockBoundingGeometry(block).translated(contentOffset()).top();
  const double bottom = top + viewport()->height();
  const double left = horizontalScrollBar()->value();
  const double right = left + viewport()->width();
  // The first row reaching below the viewport's top (rows are in order).
  int first = 0;
  for (int last = rows; first < last;) {
    const int mid = (first + last) / 2;
    const QTextLine row = layout->lineAt(mid);
    if (row.y() + row.height() <= top) first = mid + 1;
    else last = mid;
  }
  int begin = block.length() - 1;
  int end = 0;
  int shownRows = 0;
  for (int i = first; i < rows; ++i, ++shownRows) {
    const QTextLine row = layout->lineAt(i);
    if (row.y() >= bottom) break;
    begin = std::min(begin, row.xToCursor(left));
    end = std::max(end, row.xToCursor(right) + 1);
  }
  if (end <= begin) return {begin, begin};
  // A character is at least a pixel wide: a longer answer comes from a
  // row too wide for Qt's arithmetic, and is cut down to what can show.
  const int most = std::max(1, viewport()->width()) * std::max(1, shownRows);
  return {begin, std::min(end, begin + most)};
}

void TNuvoEdit::KeepShownLongLineLayouts() {
  QList<int> shown;
  for (QTextBlock block = firstVisibleBlock(); block.isValid() && block.blockNumber() <= lastVisibleLine_;
       block = block.next()) {
    KeepLayout(block);
    if (block.layout()->cacheEnabled()) shown.append(block.position());
  }
  QTextDocument* doc = document();
  for (int start : std::as_const(keptLayouts_)) {
    if (shown.contains(start)) continue;
    const QTextBlock block = doc->findBlock(start);
    if (!block.isValid() || !block.layout()->cacheEnabled()) continue;
    // Out of view: give the glyphs back.  Setting the formats again drops
    // the layout; Qt lays the line out anew when it is next needed.
    QTextLayout* layout = block.layout();
    layout->setCacheEnabled(false);
    layout->setFormats(layout->formats());
  }
  keptLayouts_ = shown;
}

void TNuvoEdit::UpdateVisibleLines() {
  if (document()->isEmpty()) {
    firstVisibleLine_ = lastVisibleLine_ = 0;
    return;
  }
  firstVisibleLine_ = firstVisibleBlock().blockNumber();
  const int lineHeight = std::max(1, QFontMetrics(font()).boundingRect(QStringLiteral("gM")).height());
  lastVisibleLine_ = firstVisibleLine_ + viewport()->height() / lineHeight;
  if (lastVisibleLine_ > LineCount() - 1) lastVisibleLine_ = LineCount();
}

void TNuvoEdit::paintEvent(QPaintEvent* event) {
  // While updates are suspended the layout and the colouring have not
  // heard of the latest changes; the view is painted once they resume.
  if (painting_ || layingOut_ || updateLocked_) return;
  painting_ = true;
  UpdateVisibleLines();
  KeepShownLongLineLayouts();
  emit OnBeforePaint(firstVisibleLine_, lastVisibleLine_);
  QPlainTextEdit::paintEvent(event);
  painting_ = false;
}
