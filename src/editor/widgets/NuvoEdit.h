#pragma once
// The editor control, the view over a TDocument (editor/Document.h): caret,
// keys, painting and layout, the insert/overwrite mode, and the
// text-changing primitives every palette, dialog and script uses.  The
// document's operations (file name, modified state, loading, saving) are
// reachable here under the names users and scripts know; they forward to
// the document and return its results, whose messages the caller shows.
//
// Positions are positions of the QTextDocument: a character counts one and a
// line break counts one.  Byte counts (TextLength) are code page 932 bytes.

#include "common/Prompt.h"
#include "editor/Document.h"

#include <QList>
#include <QPlainTextEdit>
#include <QString>
#include <QTextCursor>

#include <functional>
#include <utility>

class QAction;
class QTextBlock;
class QKeyEvent;
class TTextFinder;

class TNuvoEdit : public QPlainTextEdit {
  Q_OBJECT

 public:
  // Shows |document| (not owned; it outlives the view), or a document of
  // its own when none is given.
  explicit TNuvoEdit(QWidget* parent = nullptr, TDocument* document = nullptr);
  ~TNuvoEdit() override;

  // A line of at least this many characters is a long line.  Laying a line
  // out costs time in proportion to its length, so a long line that is shown
  // keeps its shaped glyphs between paints, and the colouring may give
  // colours only to the part of it that is shown.
  static constexpr int kLongLine = 8192;

  // Qt measures a row in 26.6 fixed point: a row wider than about 33
  // million pixels wraps around to a negative width and can be neither
  // shown nor scrolled.  While the document holds a line that wide
  // (estimated from its characters, with room to spare), the editor wraps
  // lines at its width.
  static constexpr double kWidestRow = 16e6;  // pixels
  bool WrappedForWidth() const { return wrappedForWidth_; }
  // The characters begin … end - 1 of |block| inside the viewport (every
  // row of a wrapped line that shows); the block must be laid out.
  std::pair<int, int> ShownCharacters(const QTextBlock& block) const;

  // The document shown.
  TDocument& Doc() const { return *doc_; }

  // --- document operations ---
  void NewText(const QString& text);
  // Reads the whole file before touching the document: on failure the old
  // document (text, name, modified flag) stays and the result says why.
  // A large file is decoded piece by piece under a progress box (the
  // Progress() seam) whose Cancel also leaves the old document as it was
  // (Cancelled, no message).
  TDocResult LoadFromFile(const QString& path);
  // The same with the file's bytes already read.
  TDocResult LoadFromBytes(const QString& path, const QByteArray& bytes);
  // Files up to this size load in one go, larger ones piece by piece.
  static constexpr qsizetype kLoadPiece = TDocument::kLoadPiece;
  // The document's Save and SaveToFile: characters code page 932 cannot
  // hold make them return NeedsConfirmation until the caller, having asked,
  // passes TUnencodable::Replace.
  TDocResult Save(TUnencodable unencodable = TUnencodable::Ask) { return doc_->Save(unencodable); }
  TDocResult SaveToFile(const QString& path, bool makeCurrent, TUnencodable unencodable = TUnencodable::Ask) {
    return doc_->SaveToFile(path, makeCurrent, unencodable);
  }

  // --- text-changing primitives ---
  void ReplaceSelection(const QString& text, bool undoable);
  void WrapSelection(const QString& before, const QString& after);
  void SetSelection(int start, int finish);
  int FindText(const QString& text, bool wholeWord, bool matchCase, bool fromStart);
  // Answers whether the selected hit is replaced: pbYes, pbNo (skip it),
  // pbAbort or pbCancel (stop), pbYesToAll (with repeatAll: this and every
  // later hit).  |question| is TDocument::ReplaceQuestion's; the caller asks
  // it through the prompt seam.
  using TReplaceDecision = std::function<TPromptButton(const QString& question)>;
  void ReplaceText(const QString& search, const QString& replacement, bool wholeWord, bool matchCase,
                   bool repeatAll, bool fromStart, const TReplaceDecision& decide);
  // false suspends the view following the document (a script making many
  // changes), true resumes it.  While suspended, changes apply at once (the
  // text, the selection and positions read as changed) but the layout, the
  // painting and whatever follows the document's changes (line numbers,
  // status, colouring) wait, and catch up once when updates resume: a line
  // changed a thousand times is laid out once, not a thousand times.  The
  // changes made meanwhile form one undo step, or join the document's last
  // one with |joinUndo|.  Suspending twice is suspending once.
  void LockUpdate(bool unlocked, bool joinUndo = false);
  bool UpdateLocked() const { return updateLocked_; }

  // --- state ---
  QString FileName() const { return doc_->FileName(); }
  bool Modified() const { return doc_->Modified(); }
  void SetModified(bool modified) { doc_->SetModified(modified); }
  bool Loading() const { return doc_->Loading(); }
  // True while the very long lines of a file being opened are laid out on
  // the layout thread: the editor is disabled and paints nothing, and
  // nothing may edit the document or ask where its text stands meanwhile.
  bool LayingOut() const { return layingOut_; }
  bool OverWrite() const { return overWrite_; }
  void SetOverWrite(bool overWrite);
  int TabStop() const { return tabStop_; }
  int FirstVisibleLine() const { return firstVisibleLine_; }
  int LastVisibleLine() const { return lastVisibleLine_; }
  // Length of the whole text in code page 932 bytes, a line break counting two.
  qsizetype TextLength() const;
  int SelStart() const;
  int SelLength() const;
  // The selected text with line breaks as "\n".
  QString SelectedText() const;
  // The whole text with line breaks as "\n", kept until the next change.
  const QString& PlainText() const;
  int LineCount() const;
  // Caret line and column, both from 0.
  int CaretLine() const;
  int CaretColumn() const;
  void MoveCaretToLine(int line);

  // For what is drawn beside the text (the line-number gutter): the first
  // line shown, a line's rectangle in the viewport's coordinates, and room
  // kept free left of the text.
  QTextBlock FirstShownBlock() const;
  QRectF LineRect(const QTextBlock& block) const;
  void SetLeftMargin(int width);

  // Called for every typed character before the editor sees it; returning
  // true discards the character (keyboard insertion mode).
  std::function<bool(QKeyEvent*)> OnKeyPress;

 signals:
  void OnChangeFile();
  void OnChangeModify();
  void OnChangeOverWrite();
  // Before the visible lines are painted (colouring sets their formats here).
  void OnBeforePaint(int firstBlock, int lastBlock);
  // Raised once per key press, whether or not the editor acted on it.
  void OnKeyDown(QKeyEvent* event);
  void OnKeyUp(QKeyEvent* event);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Puts |text| in as a new document, lines wrapped at the editor's width
  // if |wrapped| (by default, if a line needs it); the caret is placed at
  // its start unless |caretLater| (the caller places it).
  void ReplaceDocumentText(const QString& text);
  void ReplaceDocumentText(const QString& text, bool wrapped, bool caretLater);
  // Decodes |bytes| piece by piece, reporting progress.
  TDocResult DecodeWithProgress(const QString& path, const QByteArray& bytes, QString* text);
  // Puts the decoded |text| of the file at |path| (|bytes| long) in.  Lines
  // too long to lay out without stopping the window are laid out on the
  // layout thread under the progress box; false when the user stopped it
  // (the old document is back).
  bool ShowLoadedText(const QString& path, const QString& text, qint64 bytes);
  // Waits for the lines put aside, the progress box going on; false when
  // the user stopped it.
  bool WaitForAsideRows(const QString& name, QStringView text, qint64 bytes);
  // The character cells |text| takes: one, two for a full-width character,
  // eight for a tab.
  static qint64 Cells(QStringView text);
  void UpdateVisibleLines();
  void KeepLongLineLayouts(int from, int removed, int added);
  void KeepShownLongLineLayouts();
  void KeepLayout(const QTextBlock& block);
  void UseFastTextFont();
  bool TooWide(QStringView line) const;
  bool HasTooWideLine(QStringView text) const;
  bool TooWide(const QTextBlock& block) const;
  // Wraps or unwraps, after the current edit, as the document's lines need.
  void CheckWrapSoon();
  void SetWrappedForWidth(bool wrapped);
  // The window's command bound to this key, if any.
  QAction* WindowShortcut(const QKeyEvent* event) const;

  // The caret the text-changing primitives work on: while updates are
  // suspended, one of their own, given to the view when it catches up
  // (placing the view's caret lays its line out at once).
  QTextCursor Caret() const;
  void PutCaret(const QTextCursor& caret, bool show);
  // While updates are suspended: the next change opens the edit block that
  // holds the changes' notifications back.
  void OpenLockBlock();
  // Ends that block and places the caret: the view catches up with the
  // changes made so far (updates may stay suspended).
  void CatchUp();

  TDocument* doc_;
  bool loadingFile_ = false;  // a file load is under way (its progress box is up)
  bool layingOut_ = false;
  bool widthChangedAside_ = false;  // the window's width changed while laying out
  bool wrappedForWidth_ = false;
  bool wrapPending_ = false;
  int blockCount_ = 1;  // the document's lines after the last edit
  bool overWrite_ = false;
  bool updateLocked_ = false;
  QTextCursor lockBlock_;  // holds the edit block open while updates are suspended
  bool lockBlockOpen_ = false;
  bool lockJoin_ = false;  // the next lock block joins the last undo step
  QTextCursor lockCaret_;  // the caret while updates are suspended (null: the view's)
  bool painting_ = false;
  int tabStop_ = 8;
  int firstVisibleLine_ = 0;
  int lastVisibleLine_ = 0;
  // Where the long lines whose layouts keep their glyphs start (positions,
  // moved along with edits, not block handles, which a deleted line would
  // leave dangling); their glyphs are given back once out of view.
  QList<int> keptLayouts_;
};
