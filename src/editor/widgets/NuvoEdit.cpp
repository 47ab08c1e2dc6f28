#include "editor/widgets/NuvoEdit.h"

#include "common/Codec.h"
#include "common/FileIO.h"
#include "platform/Fonts.h"
#include "common/Prompt.h"
#include "common/Escape.h"

#include <QAction>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// The question asked before characters code page 932 cannot hold are lost.
const char* const kUnencodableQuestion =
    "この文書には、シフトJIS(コードページ932)で保存できない文字が含まれています。\r\n"
    "それらの文字は「?」に置き換えて保存されます。保存しますか？";

QString WithLineFeeds(QString text) {
  // QTextCursor::selectedText() separates paragraphs with U+2029.
  text.replace(QChar::ParagraphSeparator, u'\n');
  text.replace(QChar::LineSeparator, u'\n');
  return text;
}

}  // namespace

TNuvoEdit::TNuvoEdit(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setWordWrapMode(QTextOption::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setTabChangesFocus(false);
  setUndoRedoEnabled(true);
  setFont(JapaneseFont(FixedFontName(), 12));
  UseFastTextFont();
  // Eight character cells per tab, as the classic control had.
  setTabStopDistance(QFontMetricsF(font()).horizontalAdvance(u' ') * tabStop_);
  connect(document(), &QTextDocument::contentsChanged, this, &TNuvoEdit::HandleContentsChange);
  // Before the document lays the changed lines out again.
  connect(document(), &QTextDocument::contentsChange, this, &TNuvoEdit::KeepLongLineLayouts);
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

void TNuvoEdit::ReplaceDocumentText(const QString& text) {
  loading_ = true;
  setPlainText(text);  // also resets the undo history: a new document starts clean
  loading_ = false;
  document()->setModified(false);
}

void TNuvoEdit::NewText(const QString& text) {
  fileName_.clear();
  ReplaceDocumentText(Cp932::NormalizeLineEnds(text));
  emit OnChangeFile();
  emit OnChangeModify();
}

bool TNuvoEdit::LoadFromFile(const QString& path) {
  QByteArray bytes;
  if (!ReadFileBytes(path, &bytes, &lastError_)) return false;
  QString text = Cp932::DecodeLines(bytes);
  fileName_ = path;
  ReplaceDocumentText(text);
  emit OnChangeFile();
  emit OnChangeModify();
  return true;
}

TSaveResult TNuvoEdit::Save() {
  if (fileName_.isEmpty() || !QFileInfo(fileName_).isFile()) return TSaveResult::NoFile;
  TSaveResult result = WriteTo(fileName_);
  if (result == TSaveResult::Saved) {
    document()->setModified(false);
    emit OnChangeModify();
  }
  return result;
}

TSaveResult TNuvoEdit::SaveToFile(const QString& path, bool makeCurrent) {
  TSaveResult result = WriteTo(path);
  if (result == TSaveResult::Saved && makeCurrent) {
    fileName_ = path;
    document()->setModified(false);
    emit OnChangeFile();
    emit OnChangeModify();
  }
  return result;
}

TSaveResult TNuvoEdit::WriteTo(const QString& path) {
  lastError_.clear();
  const QString text = Cp932::ToCrLf(toPlainText());
  int unencodable = 0;
  QByteArray bytes = Cp932::Encode(text, &unencodable);
  if (unencodable > 0 &&
      !AskYesNo(QString::fromUtf8(kUnencodableQuestion), TPromptKind::Confirmation, false))
    return TSaveResult::Cancelled;
  if (!WriteFileAtomically(path, bytes, &lastError_)) return TSaveResult::Failed;
  return TSaveResult::Saved;
}

// ---------------------------------------------------------------------------
// Text-changing primitives

void TNuvoEdit::ReplaceSelection(const QString& text, bool undoable) {
  // Every change through here is one undo step.  The classic control could
  // also make a change that undo skips; undoing it anyway never loses text,
  // so both forms are undoable here.
  Q_UNUSED(undoable);
  QTextCursor cursor = textCursor();
  cursor.beginEditBlock();
  cursor.insertText(Cp932::NormalizeLineEnds(text));
  cursor.endEditBlock();
  setTextCursor(cursor);
}

void TNuvoEdit::WrapSelection(const QString& before, const QString& after) {
  QTextCursor cursor = textCursor();
  const int start = cursor.selectionStart();
  const int end = cursor.selectionEnd();
  const QString beforeText = Cp932::NormalizeLineEnds(before);
  const QString selected = SelectedText();
  ReplaceSelection(beforeText + selected + after, true);
  const int shift = static_cast<int>(beforeText.size());
  QTextCursor reselect(document());
  reselect.setPosition(start + shift);
  reselect.setPosition(end + shift, QTextCursor::KeepAnchor);
  setTextCursor(reselect);
  ensureCursorVisible();
}

void TNuvoEdit::SetSelection(int start, int finish) {
  const int last = document()->characterCount() - 1;
  QTextCursor cursor(document());
  cursor.setPosition(std::clamp(start, 0, last));
  cursor.setPosition(std::clamp(finish, 0, last), QTextCursor::KeepAnchor);
  setTextCursor(cursor);
  ensureCursorVisible();
}

int TNuvoEdit::FindText(const QString& text, bool wholeWord, bool matchCase, bool fromStart) {
  int found = -1;
  const QString needle = Cp932::NormalizeLineEnds(text);
  if (!needle.isEmpty()) {
    const int from = fromStart ? 0 : textCursor().selectionEnd();
    if (needle.contains(u'\n')) {
      // The document's own find does not cross line breaks; search the text.
      const QString haystack = toPlainText();
      const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
      qsizetype at = haystack.indexOf(needle, from, cs);
      while (at >= 0 && wholeWord) {
        const bool leftOk = at == 0 || !haystack[at - 1].isLetterOrNumber();
        const qsizetype endAt = at + needle.size();
        const bool rightOk = endAt >= haystack.size() || !haystack[endAt].isLetterOrNumber();
        if (leftOk && rightOk) break;
        at = haystack.indexOf(needle, at + 1, cs);
      }
      found = static_cast<int>(at);
    } else {
      QTextDocument::FindFlags flags;
      if (wholeWord) flags |= QTextDocument::FindWholeWords;
      if (matchCase) flags |= QTextDocument::FindCaseSensitively;
      QTextCursor hit = document()->find(needle, from, flags);
      if (!hit.isNull()) found = hit.selectionStart();
    }
    if (found >= 0) SetSelection(found, found + static_cast<int>(needle.size()));
  }
  if (focusPolicy() != Qt::NoFocus && isEnabled() && isVisible()) setFocus();
  return found;
}

bool TNuvoEdit::SelectionMatches(const QString& search, bool matchCase) const {
  const QString selected = SelectedText();
  if (selected.isEmpty()) return false;
  return selected.compare(Cp932::NormalizeLineEnds(search),
                          matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

void TNuvoEdit::ReplaceText(const QString& search, const QString& replacement, bool wholeWord,
                            bool matchCase, bool repeatAll, bool fromStart) {
  if (fromStart) {
    QTextCursor cursor = textCursor();
    cursor.setPosition(0);
    setTextCursor(cursor);
  }
  TMessageRequest question;
  question.kind = TPromptKind::Confirmation;
  question.buttons = pbYes | pbNo | pbAbort | pbYesToAll;
  question.defaultButton = pbYes;
  question.text = replacement.isEmpty()
                      ? QStringLiteral("選択文字列を削除しますか？")
                      : QStringLiteral("選択文字列を\r\n") + EscapeText(replacement, 8) +
                            QStringLiteral("におきかえますか？");
  bool replaceAll = false;
  for (;;) {
    if (SelectionMatches(search, matchCase)) {
      TPromptButton answer = replaceAll ? pbYes : Prompt().Message(question);
      if (answer == pbAbort || answer == pbCancel) break;
      if (answer == pbNo) {
        QTextCursor cursor = textCursor();
        cursor.setPosition(cursor.selectionEnd());
        setTextCursor(cursor);
        continue;
      }
      if (answer == pbYesToAll) replaceAll = true;
      ReplaceSelection(replacement, true);
    }
    if (FindText(search, wholeWord, matchCase, false) < 0 || !repeatAll) break;
  }
}

void TNuvoEdit::LockUpdate(bool unlocked) {
  updateLocked_ = !unlocked;
  viewport()->setUpdatesEnabled(unlocked);
  if (unlocked) viewport()->update();
}

// ---------------------------------------------------------------------------
// State

bool TNuvoEdit::Modified() const { return document()->isModified(); }

void TNuvoEdit::SetModified(bool modified) {
  document()->setModified(modified);
  emit OnChangeModify();
}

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

int TNuvoEdit::SelStart() const { return textCursor().selectionStart(); }

int TNuvoEdit::SelLength() const {
  const QTextCursor cursor = textCursor();
  return cursor.selectionEnd() - cursor.selectionStart();
}

QString TNuvoEdit::SelectedText() const { return WithLineFeeds(textCursor().selectedText()); }

int TNuvoEdit::LineCount() const { return document()->blockCount(); }

int TNuvoEdit::CaretLine() const { return textCursor().blockNumber(); }

int TNuvoEdit::CaretColumn() const { return textCursor().positionInBlock(); }

void TNuvoEdit::MoveCaretToLine(int line) {
  QTextBlock block = document()->findBlockByNumber(std::clamp(line, 0, LineCount() - 1));
  QTextCursor cursor(block);
  setTextCursor(cursor);
  ensureCursorVisible();
}

// ---------------------------------------------------------------------------
// Events

void TNuvoEdit::HandleContentsChange() {
  if (loading_) {
    document()->setModified(false);
    return;
  }
  emit OnChangeModify();
}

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
  if (painting_) return;
  painting_ = true;
  UpdateVisibleLines();
  KeepShownLongLineLayouts();
  emit OnBeforePaint(firstVisibleLine_, lastVisibleLine_);
  QPlainTextEdit::paintEvent(event);
  painting_ = false;
}
