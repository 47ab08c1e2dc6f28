#include "editor/Document.h"

#include "common/Codec.h"
#include "common/FileIO.h"

#include <QTextDocument>

TDocument::TDocument(QObject* parent) : QObject(parent), text_(new QTextDocument(this)) {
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
  TDocResult result;
  if (!ReadFileBytes(path, bytes, &result.message)) result.kind = TDocKind::Failed;
  return result;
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
  TDocResult result;
  if (!WriteFileAtomically(path, bytes, &result.message)) result.kind = TDocKind::Failed;
  return result;
}
