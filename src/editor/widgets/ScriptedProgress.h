#pragma once
// A progress for tests: installs itself, records every text and step, and
// answers "stop" at a chosen step.  A hook runs at each step, so a test can
// look at the program while the job is under way.

#include "editor/widgets/Progress.h"

#include <QStringList>

#include <functional>

class TScriptedProgress : public TProgress {
 public:
  TScriptedProgress();            // installs itself
  ~TScriptedProgress() override;  // restores the previous progress

  // The step (counted from 1) whose answer is "stop"; 0: never.
  int stopAtStep = 0;
  // Runs at every step with its number, before the answer.
  std::function<void(int step)> onStep;

  int begun = 0;
  int ended = 0;
  int steps = 0;
  qint64 total = 0;
  qint64 lastDone = 0;
  QStringList texts;  // Begin's and the steps' texts, in order

  void Begin(QWidget* owner, const QString& text, qint64 total) override;
  bool Step(qint64 done, const QString& text = QString()) override;
  void End() override;

 private:
  TProgress* previous_ = nullptr;
};
