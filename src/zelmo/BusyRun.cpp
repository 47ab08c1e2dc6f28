#include "zelmo/BusyRun.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The converter needs no input and its output is not ours to show.
void Quiet(QProcess& process) {
  process.setStandardInputFile(QProcess::nullDevice());
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
}

QDialog* MakeBox(QWidget* owner, const QString& text, QProcess& process, bool& aborted) {
  auto* box = new QDialog(owner ? owner->window() : QApplication::activeWindow());
  box->setObjectName(QString::fromLatin1(TBusyRun::kBoxName));
  box->setWindowTitle(QStringLiteral("Orlenta"));
  box->setWindowModality(Qt::ApplicationModal);
  // Closing the box is no answer: only "中止(&A)" ends the converter.
  box->setWindowFlag(Qt::WindowCloseButtonHint, false);
  auto* layout = new QVBoxLayout(box);
  auto* label = new QLabel(text, box);
  layout->addWidget(label);
  auto* bar = new QProgressBar(box);
  bar->setRange(0, 0);  // busy, no end known
  bar->setTextVisible(false);
  bar->setAccessibleName(text);
  layout->addWidget(bar);
  auto* row = new QHBoxLayout;
  row->addStretch();
  auto* abort = new QPushButton(QStringLiteral("中止(&A)"), box);
  abort->setObjectName(QStringLiteral("AbortButton"));
  row->addWidget(abort);
  layout->addLayout(row);
  QObject::connect(abort, &QPushButton::clicked, box, [&process, &aborted] {
    aborted = true;
    process.kill();
  });
  // Escape means the same as the button; rejecting alone would hide the box.
  QObject::connect(box, &QDialog::rejected, box, [&process, &aborted] {
    aborted = true;
    process.kill();
  });
  return box;
}

}  // namespace

TBusyRun::TResult TBusyRun::Run(const QString& program, const QStringList& arguments, const QString& workingDir,
                                const QString& text, QWidget* owner) {
  QProcess process;
  Quiet(process);
  if (!workingDir.isEmpty()) process.setWorkingDirectory(workingDir);
  process.start(program, arguments);
  if (!process.waitForStarted(-1)) return TResult::NotStarted;

  bool aborted = false;
  QEventLoop loop;
  QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
  QPointer<QDialog> box;
  QTimer showBox;
  showBox.setSingleShot(true);
  QObject::connect(&showBox, &QTimer::timeout, &loop, [&] {
    box = MakeBox(owner, text, process, aborted);
    box->show();
  });
  showBox.start(kShowAfterMs);
  if (process.state() != QProcess::NotRunning) loop.exec();
  showBox.stop();
  if (box) delete box.data();
  if (process.state() != QProcess::NotRunning) {
    process.kill();
    process.waitForFinished(-1);
  }
  return aborted ? TResult::Aborted : TResult::Finished;
}
