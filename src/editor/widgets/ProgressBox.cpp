#include "editor/widgets/ProgressBox.h"

#include <QApplication>
#include <QProgressDialog>

TProgressBox::~TProgressBox() { End(); }

void TProgressBox::Begin(QWidget* owner, const QString& text, qint64 total) {
  End();
  total_ = std::max<qint64>(1, total);
  QWidget* parent = owner ? owner->window() : QApplication::activeWindow();
  box_ = new QProgressDialog(text, QStringLiteral("キャンセル"), 0, 1000, parent);
  box_->setWindowTitle(QStringLiteral("Orlenta"));
  box_->setAccessibleName(QStringLiteral("進行状況"));
  box_->setWindowModality(Qt::WindowModal);
  box_->setAutoClose(false);
  box_->setAutoReset(false);
  // A short job finishes before the box would appear: no flash.
  box_->setMinimumDuration(total >= kLargeJob ? 0 : 500);
  box_->setValue(0);
  if (total >= kLargeJob) {
    box_->show();
    QCoreApplication::processEvents();
  }
}

bool TProgressBox::Step(qint64 done, const QString& text) {
  if (!box_) return true;
  if (!text.isEmpty()) box_->setLabelText(text);
  if (done < 0) {
    // A busy bar.  The box would wait for a value to appear: a job that
    // cannot tell how far it is has taken its while already.
    box_->setRange(0, 0);
    if (!box_->isVisible()) box_->show();
  } else {
    box_->setRange(0, 1000);
    box_->setValue(static_cast<int>(std::clamp<qint64>(done, 0, total_) * 1000 / total_));
  }
  // Paint the box and take the Cancel button's click.
  QCoreApplication::processEvents();
  return !box_->wasCanceled();
}

void TProgressBox::End() {
  if (!box_) return;
  box_->hide();
  delete box_;
}
