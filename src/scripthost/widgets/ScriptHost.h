#pragma once
// Runs scripts in the editor: the script engine with the editor's bindings,
// the main window disabled for the run, a running indicator with a stop
// button, and the message that tells the user how the run ended.

#include <QObject>
#include "scripthost/widgets/ScriptRunIndicator.h"
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QWidget;
class TDiviZivova;
class TNuvoEdit;
class TNuvoEditDocument;
class TScriptBindings;
class TScriptRunIndicator;
namespace Music {
class TNoteConverter;
}

class TScriptHost : public QObject {
  Q_OBJECT
 public:
  // |notes| holds the notation and relative octave (the program's shared
  // converter unless a test gives its own).  Scripts run once a window and
  // its editor are attached.
  explicit TScriptHost(Music::TNoteConverter* notes = nullptr, QObject* parent = nullptr);
  // |window| is disabled while a script runs; scripts act on |edit|.
  TScriptHost(QWidget* window, TNuvoEdit* edit, Music::TNoteConverter* notes = nullptr,
              QObject* parent = nullptr);
  ~TScriptHost() override;

  // The window and editor scripts act on from now on; null for both lets
  // go of them (the window is going; nothing may run then).
  void Attach(QWidget* window, TNuvoEdit* edit);

  TDiviZivova& VAD() { return *engine_; }
  TScriptBindings& Bindings() { return *bindings_; }
  // Where scripts read Separator from (the settings' SeparatorChar).
  void SetSeparatorSource(std::function<QString()> source);

  // Runs the script file |data| (|fromFile|) or the script text |data|.
  // A file that cannot be read is reported and nothing runs.  Returns true
  // when the script ran to its end ("スクリプトの実行終了" was shown).
  bool RunScript(const QString& data, bool fromFile);

  // The last script run (what the script editor shows), lines joined by "\n".
  QString SourceText() const;

  bool Running() const;
  // Asks the running script to stop; it ends with its stopped message.
  void Stop();

  // How long the indicator waits before it appears (tests make it 0).
  void SetIndicatorDelay(int ms) { indicatorDelay_ = ms; }
  // The indicator of the run in progress, else null.
  TScriptRunIndicator* Indicator() const { return indicator_; }

 signals:
  void RunStarted();
  void RunFinished(bool completed);

 protected:
  // While a script runs, closing the window stops the script instead: the
  // window and its editor must outlive the run that is using them.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool Execute(const std::string& source);

  QPointer<QWidget> window_;
  std::unique_ptr<TDiviZivova> engine_;
  std::unique_ptr<TNuvoEditDocument> document_;
  std::unique_ptr<TScriptBindings> bindings_;
  QPointer<TScriptRunIndicator> indicator_;
  int indicatorDelay_ = 400;
};
