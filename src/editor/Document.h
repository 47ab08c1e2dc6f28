#pragma once
// The document behind the editor: its text, the file it belongs to, whether
// it changed since it was loaded or saved, and the rules for turning a file
// into text and back (code page 932, CR LF, the one checked writer).  The
// editor control (TNuvoEdit) is a view over it.
//
// Headless (Qt Core and QTextDocument): nothing here asks the user.  Every
// operation that can fail or needs a decision returns a TDocResult; the
// command that started it shows the message or asks the question and, for
// a question, calls again with the answer.

#include <QObject>
#include <QString>

#include <functional>

class QTextDocument;
class TTextFinder;

// What became of a document operation.
enum class TDocKind {
  Done,               // it happened
  NoFile,             // Save(): untitled, or the file vanished — the caller offers Save As
  NeedsConfirmation,  // nothing written: the message is the question to ask first
  Cancelled,          // stopped by the user: nothing changed, nothing to show
  Failed,             // nothing changed: the message says why
};

// A document operation's outcome, with the Japanese message the caller
// shows (Failed) or asks (NeedsConfirmation); empty otherwise.
struct TDocResult {
  TDocKind kind = TDocKind::Done;
  QString message;

  bool Ok() const { return kind == TDocKind::Done; }
  explicit operator bool() const { return Ok(); }
  friend bool operator==(const TDocResult& result, TDocKind kind) { return result.kind == kind; }
};

// What a save does with characters code page 932 cannot hold.
enum class TUnencodable {
  Ask,      // write nothing and return NeedsConfirmation with the question
  Replace,  // the user agreed: write them as "?"
};

class TDocument : public QObject {
  Q_OBJECT

 public:
  explicit TDocument(QObject* parent = nullptr);

  // Files up to this size decode in one go; larger ones piece by piece, with
  // a progress step between pieces.
  static constexpr qsizetype kLoadPiece = qsizetype(1) << 20;
  // The question asked before characters code page 932 cannot hold are
  // written as "?".
  static QString UnencodableQuestion();

  // The text.  The view shows this QTextDocument; edits go through it.
  QTextDocument* Text() const { return text_; }

  QString FileName() const { return fileName_; }
  // Raises FileChanged.
  void SetFileName(const QString& path);
  bool Modified() const;
  // Raises ModifiedChanged.
  void SetModified(bool modified);

  // While set, changes to the text (a file going in) leave it unmodified.
  void SetLoading(bool loading) { loading_ = loading; }
  bool Loading() const { return loading_; }

  // --- loading ---
  // Reads the file's bytes (at most kMaxFileBytes); Failed with the reason.
  static TDocResult ReadFile(const QString& path, QByteArray* bytes);
  // Decodes |bytes| (code page 932, any line ends) into |text|.  |step|
  // (when given) is called with the bytes done before each piece and once
  // at the end; when it returns false decoding stops: Cancelled.
  static TDocResult Decode(const QByteArray& bytes, QString* text,
                           const std::function<bool(qint64 done)>& step = {});
  // Reads, decodes and puts in the file at |path|; on failure or Cancel
  // (|step| as for Decode) the document stays as it was.
  TDocResult LoadFile(const QString& path, const std::function<bool(qint64 done)>& step = {});
  // Puts a decoded |text| in as the document of |path| (empty: untitled),
  // unmodified, with a fresh undo history.
  void Load(const QString& path, const QString& text);
  // The view puts a loaded text in itself (it decides how it is laid out,
  // inside SetLoading(true)); this makes it the document of |path|,
  // unmodified.
  void Adopt(const QString& path);

  // The whole text with line breaks as "\n", kept until the next change.
  const QString& PlainText() const;

  // --- find and replace (TTextFinder over PlainText()) ---
  // The first hit of |needle| (line ends as typed) at or after |from|, or -1.
  int Find(const QString& needle, bool wholeWord, bool matchCase, int from) const;
  // Whether the characters start … start + length - 1 are |finder|'s text
  // under its case rule.
  bool MatchesAt(const TTextFinder& finder, int start, int length) const;
  // Replaces the hit at |from| and every later one the way a find after
  // each replacement would find them, in one pass and one undo step;
  // returns the position after the last replacement.
  int ReplaceAllFrom(const TTextFinder& finder, int from, const QString& with);
  // The question asked before one hit is replaced by |replacement|.
  static QString ReplaceQuestion(const QString& replacement);

  // --- saving ---
  // The file's bytes for the current text; |unencodable| counts the
  // characters written as "?".
  QByteArray FileBytes(int* unencodable = nullptr) const;
  // Writes to the document's own file; NoFile when there is none (or it
  // vanished).  Done clears the modified state.
  TDocResult Save(TUnencodable unencodable = TUnencodable::Ask);
  // Writes to |path|; with |makeCurrent| the document becomes that file's
  // and unmodified.
  TDocResult SaveToFile(const QString& path, bool makeCurrent, TUnencodable unencodable = TUnencodable::Ask);

 signals:
  void FileChanged();
  void ModifiedChanged();

 private:
  TDocResult WriteTo(const QString& path, TUnencodable unencodable) const;
  void HandleContentsChange();

  QTextDocument* text_;
  QString fileName_;
  bool loading_ = false;
  // The text the searches run over, taken once after each change.
  mutable QString plainText_;
  mutable bool plainValid_ = false;
};
