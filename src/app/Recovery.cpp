#include "app/Recovery.h"

#include "common/Codec.h"
#include "common/Prompt.h"
#include "editor/widgets/NuvoEdit.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTextDocument>

TRecovery::TRecovery(TNuvoEdit* edit, const QString& folder, QObject* parent)
    : QObject(parent), edit_(edit), store_(folder) {
  timer_.setSingleShot(true);
  timer_.setInterval(kDelayMs);
  connect(&timer_, &QTimer::timeout, this, &TRecovery::Keep);
  connect(edit_->document(), &QTextDocument::contentsChanged, this, &TRecovery::ContentsChanged);
  connect(edit_, &TNuvoEdit::OnChangeModify, this, &TRecovery::ModifiedChanged);
}

// Typing only restarts the timer; the text is encoded and written once the
// user pauses.
void TRecovery::ContentsChanged() {
  if (edit_->Modified()) timer_.start();
}

void TRecovery::ModifiedChanged() {
  if (!edit_->Modified()) Discard();
}

void TRecovery::Discard() {
  timer_.stop();
  store_.Remove();
}

void TRecovery::KeepNow() {
  timer_.stop();
  Keep();
}

void TRecovery::Keep() {
  if (!edit_->Modified()) {
    store_.Remove();
    return;
  }
  const QByteArray bytes = Cp932::FileBytes(edit_->toPlainText(), Cp932::TLastLineEnd::AsTyped);
  const TResult written = store_.Write(edit_->FileName(), bytes);
  if (written || toldFailure_) return;
  // Once per session: the editor works on without it.
  toldFailure_ = true;
  InformBox(QStringLiteral("作業中の文書を、異常終了に備えて保存しておくことができません。\r\n"
                           "編集は続けられますが、こまめに保存してください。\r\n\r\n") +
                written.message,
            TPromptKind::Warning);
}

void TRecovery::OfferLeftovers() {
  for (const TRecoveredText& text : store_.Leftovers()) {
    const QString name = text.fileName.isEmpty() ? QStringLiteral("(無題)") : text.fileName;
    const QString question = QStringLiteral("前回、保存されていない変更が残っています。復元しますか？\r\n\r\n%1").arg(name);
    if (!AskYesNo(question, TPromptKind::Confirmation, true)) {
      store_.Forget(text.path);
    } else if (!RestoresHere(text)) {
      HandOver(text);
    } else if (!Take(text)) {
      store_.Release(text.path);  // offered again next time
    }
  }
}

// One text per window, and never over the user's work.  The window may hold
// that very file as it was opened from disk (the file manager started us
// with it): the recovered text replaces that stale copy, where a second
// program would show the same song twice.
bool TRecovery::RestoresHere(const TRecoveredText& text) const {
  if (restored_ || edit_->Modified()) return false;
  const QString mine = edit_->FileName();
  if (mine.isEmpty()) return true;
  const QString canonical = QFileInfo(mine).canonicalFilePath();
  return !canonical.isEmpty() && !text.fileName.isEmpty() &&
         canonical == QFileInfo(text.fileName).canonicalFilePath();
}

void TRecovery::Restore(const QString& path) {
  for (const TRecoveredText& text : store_.Leftovers()) {
    if (text.path == path && !restored_) Take(text);
    else store_.Release(text.path);
  }
}

// The text comes back as a modified document under its old name; it is kept
// in this program's own file before the left-over one goes.
bool TRecovery::Take(const TRecoveredText& text) {
  if (!edit_->LoadFromBytes(text.fileName, text.bytes).Ok()) return false;
  edit_->SetModified(true);
  restored_ = true;
  KeepNow();
  if (store_.OwnPath().isEmpty()) return false;  // could not be kept: the old file stays
  store_.Forget(text.path);
  return true;
}

void TRecovery::HandOver(const TRecoveredText& text) {
  store_.Release(text.path);
  if (!StartProgram()(QCoreApplication::applicationFilePath(), {QStringLiteral("--recover"), text.path}))
    InformBox(QStringLiteral("復元する文書を開く Orlenta を起動できませんでした。次回起動時にもう一度おたずねします。"),
              TPromptKind::Error);
}

TRecovery::TStartProgram& TRecovery::StartProgram() {
  static TStartProgram start = [](const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
  };
  return start;
}
