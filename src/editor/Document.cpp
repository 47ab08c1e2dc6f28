#include "editor/Document.h"

#include "common/Codec.h"
#include "common/Escape.h"
#include "common/FileIO.h"
#include "editor/TextFinder.h"

#include <QTextCursor>
#include <QTextDocument>

#include <vector>

TDocument::TDocument(QObject* parent) : QObject(parent), text_(new QTextDocument(this)) {
  // The searches' copy of the text goes with every change: at contentsChange
  // for the view's handlers of that signal, and at contentsChanged, which a
  // document without a layout (no view) gets alone.
  const auto dropPlainText = [this] {
    plainValid_ = false;
    plainText_.clear();
  };
  connect(text_, &QTextDocument::contentsChange, this, dropPlainText);
  connect(text_, &QTextDocument::contentsChanged, this, dropPlainText);
  connect(text_, &QTextDocument::contentsChanged, this, &TDocument::HandleContentsChange);
}

QString TDocument::UnencodableQuestion() {
  return QStringLiteral(
      "この文書には、シフトJIS(コードページ932)で保存できない文字が含まれています。\r\n"
      "それらの文字は「?」に置き換えて保存されます。保存しますか？");
}

void TDocument::SetFileName(const QString& path) {
  fileName_ = path;
  emit FileChanged();
}

bool TDocument::Modified() const { return text_->isModified(); }

void TDocument::SetModified(bool modified) {
  text_->setModified(modified);
  emit ModifiedChanged();
}

void TDocument::HandleContentsChange() {
  // A file going in is not a change of the user's.
  if (loading_) {
    text_->setModified(false);
    return;
  }
  emit ModifiedChanged();
}

// ---------------------------------------------------------------------------
// Loading

TDocResult TDocument::ReadFile(const QString& path, QByteArray* bytes) {
  TFileBytes read = ReadFileBytes(path);
  if (!read) return {TDocKind::Failed, read.message};
  *bytes = std::move(read.value);
  return {};
}

TDocResult TDocument::Decode(const QByteArray& bytes, QString* text, const std::function<bool(qint64)>& step) {
  if (bytes.size() <= kLoadPiece) {
    *text = Cp932::DecodeLines(bytes);
    return {};
  }
  // Decoded into a text of its own: Cancel leaves |text| as it was.
  QString decoded;
  decoded.reserve(bytes.size());
  for (qsizetype at = 0; at < bytes.size();) {
    if (step && !step(at)) return {TDocKind::Cancelled, {}};
    // Pieces end between characters and never between CR and LF.
    const qsizetype end = Cp932::PieceEnd(bytes, at, kLoadPiece);
    decoded.append(Cp932::DecodeLines(QByteArrayView(bytes).sliced(at, end - at)));
    at = end;
  }
  if (step && !step(bytes.size())) return {TDocKind::Cancelled, {}};
  *text = std::move(decoded);
  return {};
}

TDocResult TDocument::LoadFile(const QString& path, const std::function<bool(qint64)>& step) {
  QByteArray bytes;
  TDocResult result = ReadFile(path, &bytes);
  if (!result.Ok()) return result;
  QString text;
  result = Decode(bytes, &text, step);
  if (result.Ok()) Load(path, text);
  return result;
}

void TDocument::Load(const QString& path, const QString& text) {
  loading_ = true;
  text_->setPlainText(text);  // also starts a new undo history
  loading_ = false;
  Adopt(path);
}

void TDocument::Adopt(const QString& path) {
  fileName_ = path;
  text_->setModified(false);
  emit FileChanged();
  emit ModifiedChanged();
}

// ---------------------------------------------------------------------------
// Find and replace

namespace {

std::u16string_view View(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.constData()), static_cast<std::size_t>(text.size())};
}

}  // namespace

const QString& TDocument::PlainText() const {
  if (!plainValid_) {
    plainText_ = text_->toPlainText();
    plainValid_ = true;
  }
  return plainText_;
}

int TDocument::Find(const QString& needle, bool wholeWord, bool matchCase, int from) const {
  const QString normalized = Cp932::NormalizeLineEnds(needle);
  const TTextFinder finder(View(normalized), wholeWord, matchCase);
  if (finder.Empty()) return -1;
  const std::size_t at = finder.Find(View(PlainText()), static_cast<std::size_t>(std::max(0, from)));
  return at == TTextFinder::npos ? -1 : static_cast<int>(at);
}

bool TDocument::MatchesAt(const TTextFinder& finder, int start, int length) const {
  if (length == 0 || static_cast<std::size_t>(length) != finder.Length()) return false;
  return finder.Matches(View(PlainText()).substr(static_cast<std::size_t>(start), finder.Length()));
}

QString TDocument::ReplaceQuestion(const QString& replacement) {
  // A long replacement is shown shortened: it would make the box wider
  // than the screen.  What replaces is always the whole text.
  constexpr qsizetype kQuestionChars = 60;
  return replacement.isEmpty() ? QStringLiteral("選択文字列を削除しますか？")
                               : QStringLiteral("選択文字列を\r\n") +
                                     ShortenForDisplay(EscapeText(Cp932::ToCrLf(replacement), 8), kQuestionChars) +
                                     QStringLiteral("におきかえますか？");
}

int TDocument::ReplaceAllFrom(const TTextFinder& finder, int from, const QString& with) {
  const QString& text = PlainText();
  const std::u16string_view view = View(text);
  const std::size_t length = finder.Length();
  std::vector<int> hits;
  std::size_t at = static_cast<std::size_t>(from);
  // The character before the current match in the text as it will be
  // ("\n" at the start of the text: a word ends there too).
  char16_t beforeMatch = at > 0 ? view[at - 1] : u'\n';
  while (at != TTextFinder::npos) {
    hits.push_back(static_cast<int>(at));
    // The next search starts right after this replacement, whose last
    // character (or, when it is empty, the one before the match) now
    // stands before that start.
    const char16_t beforeNext = with.isEmpty() ? beforeMatch : static_cast<char16_t>(with.back().unicode());
    const std::size_t next = at + length;
    at = finder.Find(view, next, beforeNext);
    if (at != TTextFinder::npos) beforeMatch = at == next ? beforeNext : view[at - 1];
  }
  QTextCursor cursor(text_);
  cursor.setPosition(from);
  // Plain text has one character format; naming it spares a lookup per edit.
  const QTextCharFormat format = cursor.charFormat();
  cursor.beginEditBlock();
  // From the last match back, so the positions still to come stay valid.
  for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
    cursor.setPosition(*it);
    cursor.setPosition(*it + static_cast<int>(length), QTextCursor::KeepAnchor);
    cursor.insertText(with, format);
  }
  cursor.endEditBlock();
  const int shift = static_cast<int>(hits.size() - 1) * (static_cast<int>(with.size()) - static_cast<int>(length));
  return hits.back() + shift + static_cast<int>(with.size());
}

// ---------------------------------------------------------------------------
// Saving

QByteArray TDocument::FileBytes(int* unencodable) const {
  return Cp932::FileBytes(text_->toPlainText(), Cp932::TLastLineEnd::AsTyped, unencodable);
}

TDocResult TDocument::Save(TUnencodable unencodable) {
  if (!IsPlainFile(fileName_)) return {TDocKind::NoFile, {}};
  TDocResult result = WriteTo(fileName_, unencodable);
  if (result.Ok()) SetModified(false);
  return result;
}

TDocResult TDocument::SaveToFile(const QString& path, bool makeCurrent, TUnencodable unencodable) {
  TDocResult result = WriteTo(path, unencodable);
  if (result.Ok() && makeCurrent) Adopt(path);
  return result;
}

TDocResult TDocument::WriteTo(const QString& path, TUnencodable unencodable) const {
  int lost = 0;
  const QByteArray bytes = FileBytes(&lost);
  if (lost > 0 && unencodable == TUnencodable::Ask) return {TDocKind::NeedsConfirmation, UnencodableQuestion()};
  const TResult written = WriteFileAtomically(path, bytes);
  if (!written) return {TDocKind::Failed, written.message};
  return {};
}
