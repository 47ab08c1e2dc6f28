#pragma once
// The seam through which a long job (opening a large document) shows how far
// it is and learns that the user wants it stopped.  Unless something else is
// installed, a progress box with a Cancel button is used (TProgressBox);
// tests install TScriptedProgress, which records what was shown and stops
// the job at a chosen step, so no test waits for a person.

#include <QString>

class QWidget;

class TProgress {
 public:
  virtual ~TProgress() = default;
  // A job of |total| units starts over |owner| (its window is blocked
  // meanwhile); |text| says what it does.
  virtual void Begin(QWidget* owner, const QString& text, qint64 total) = 0;
  // |done| units are done (negative: how far is not known for now); |text|,
  // when not empty, says what comes next.
  // The window repaints and the user's answer is read here: false means
  // the user asked to stop.
  virtual bool Step(qint64 done, const QString& text = QString()) = 0;
  // The job ended, finished or stopped.
  virtual void End() = 0;
};

// The installed progress, or the progress box.
TProgress& Progress();
// Installs |progress| (nullptr: the progress box again) and returns the
// previous one; ownership stays with the caller.
TProgress* SetProgress(TProgress* progress);
