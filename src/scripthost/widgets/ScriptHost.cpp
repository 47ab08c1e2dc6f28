#include "scripthost/widgets/ScriptHost.h"

#include "common/Codec.h"
#include "common/FileIO.h"
#include "music/NoteConverter.h"
#include "scripthost/widgets/NuvoEditDocument.h"
#include "common/Prompt.h"
#include "scripthost/ScriptBindings.h"
#include "scripthost/widgets/ScriptRunIndicator.h"
#include "vad/VAD.h"

#include <QEvent>
#include <QWidget>

TScriptHost::TScriptHost(Music::TNoteConverter* notes, QObject* parent) : QObject(parent) {
  engine_ = std::make_unique<TDiviZivova>();
  bindings_ = std::make_unique<TScriptBindings>(*engine_, notes ? *notes : Music::TNoteConverter::Shared());
}

TScriptHost::TScriptHost(QWidget* window, TNuvoEdit* edit, Music::TNoteConverter* notes, QObject* parent)
    : TScriptHost(notes, parent) {
  Attach(window, edit);
}

void TScriptHost::Attach(QWidget* window, TNuvoEdit* edit) {
  if (window_) window_->removeEventFilter(this);
  window_ = window;
  bindings_->SetDocument(nullptr);
  document_.reset();
  if (!edit) return;
  document_ = std::make_unique<TNuvoEditDocument>(edit);
  bindings_->SetDocument(document_.get());
}

TScriptHost::~TScriptHost() {
  if (engine_) engine_->Stop();
  delete indicator_;
  // The bindings unhook themselves from the engine, so they go first.
  bindings_.reset();
}

void TScriptHost::SetSeparatorSource(std::function<QString()> source) {
  bindings_->SetSeparatorSource(std::move(source));
}

bool TScriptHost::Running() const { return engine_->Running(); }

void TScriptHost::Stop() { engine_->Stop(); }

QString TScriptHost::SourceText() const {
  QStringList lines;
  lines.reserve(qsizetype(engine_->Source.size()));
  for (const std::string& line : engine_->Source) lines << Cp932::FromBytes(line);
  return lines.join(u'\n');
}

bool TScriptHost::RunScript(const QString& data, bool fromFile) {
  // The window is disabled during a run, but a message handler could still
  // try to start another one; it must not replace the running script.
  if (Running()) return false;
  // Before a window is attached there is no editor to act on.
  if (!document_) return false;
  std::string source;
  if (fromFile) {
    const TFileBytes read = ReadFileBytes(data);
    if (!read) {
      ShowResult(read);
      return false;
    }
    source.assign(read.value.constData(), size_t(read.value.size()));
  } else {
    source = Cp932::ToBytes(data);
  }
  return Execute(source);
}

bool TScriptHost::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->type() == QEvent::Close && Running()) {
    event->ignore();
    Stop();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

bool TScriptHost::Execute(const std::string& source) {
  const bool wasEnabled = window_ && window_->isEnabled();
  if (window_) window_->setEnabled(false);
  // Made after the window is disabled so that it stays usable itself.
  indicator_ = new TScriptRunIndicator(window_, [this] { Stop(); });
  indicator_->Start(indicatorDelay_);
  if (window_) window_->installEventFilter(this);
  emit RunStarted();

  bool completed = false;
  QString failure;
  try {
    bindings_->Run(source);
    completed = true;
  } catch (const EVADError& e) {
    failure = Cp932::FromBytes(e.what());
  } catch (const std::exception& e) {
    // Anything else a handler let through still ends the run cleanly.
    failure = QString::fromLocal8Bit(e.what());
  }

  if (window_) window_->removeEventFilter(this);
  indicator_->Finish();
  indicator_->deleteLater();
  indicator_ = nullptr;
  if (window_ && wasEnabled) window_->setEnabled(true);
  if (completed) InformBox(QStringLiteral("スクリプトの実行終了"), TPromptKind::Information);
  else InformBox(failure, TPromptKind::Error);
  emit RunFinished(completed);
  return completed;
}
