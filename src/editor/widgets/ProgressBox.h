#pragma once
// The progress box of long jobs: a window-modal box over the owner's window
// with a bar, a line of text and a Cancel button ("キャンセル").  It keeps
// painting while the job runs between steps and appears at once for a job
// that will take a while, after a moment otherwise.

#include "editor/widgets/Progress.h"

#include <QPointer>

class QProgressDialog;

class TProgressBox : public TProgress {
 public:
  ~TProgressBox() override;

  void Begin(QWidget* owner, const QString& text, qint64 total) override;
  bool Step(qint64 done, const QString& text = QString()) override;
  void End() override;

  // Jobs of at least this many units show the box at once.
  static constexpr qint64 kLargeJob = qint64(8) << 20;

 private:
  QPointer<QProgressDialog> box_;
  qint64 total_ = 1;
};
