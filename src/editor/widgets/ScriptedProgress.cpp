#include "editor/widgets/ScriptedProgress.h"

TScriptedProgress::TScriptedProgress() { previous_ = SetProgress(this); }

TScriptedProgress::~TScriptedProgress() { SetProgress(previous_); }

void TScriptedProgress::Begin(QWidget*, const QString& text, qint64 jobTotal) {
  ++begun;
  total = jobTotal;
  texts << text;
}

bool TScriptedProgress::Step(qint64 done, const QString& text) {
  ++steps;
  lastDone = done;
  if (!text.isEmpty()) texts << text;
  if (onStep) onStep(steps);
  return stopAtStep == 0 || steps < stopAtStep;
}

void TScriptedProgress::End() { ++ended; }
