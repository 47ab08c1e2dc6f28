#include "zelmo/BusyRun.h"

#include "common/ProcessGroup.h"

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

#include <functional>

namespace {

// The converter needs no input and its output is not ours to show.
void Quiet(QProcess& process) {
  process.setStandardInputFile(QProcess::nullDevice());
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
}

QDialog* MakeBox(QWidget* owner, const QString& text, const std::function<void()>& abort) {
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
  auto* button = new QPushButton(QStringLiteral("中止(&A)"), box);
  button->setObjectName(QStringLiteral("AbortButton"));
  row->addWidget(button);
  layout->addLayout(row);
  QObject::connect(button, &QPushButton::clicked, box, abort);
  // Escape means the same as the button; rejecting alone would hide the box.
  QObject::connect(box, &QDialog::rejected, box, abort);
  return box;
}

}  // namespace

TBusyRun::TResult TBusyRun::Run(const QString& program, const QStringList& arguments, const QString& workingDir,
                                const QString& text, QWidget* owner) {
  QProcess process;
  Quiet(process);
  // What the converter starts (a script's programs, Wine's) ends with it.
  TProcessGroup::Separate(process);
  if (!workingDir.isEmpty()) process.setWorkingDirectory(workingDir);
  process.start(program, arguments);
  if (!process.waitForStarted(-1)) return TResult::NotStarted;
  const TProcessGroup group = TProcessGroup::Of(process);

  bool aborted = false;
  QEventLoop loop;
  QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
  QPointer<QDialog> box;
  QTimer showBox;
  showBox.setSingleShot(true);
  QObject::connect(&showBox, &QTimer::timeout, &loop, [&] {
    box = MakeBox(owner, text, [&] {
      aborted = true;
      loop.quit();
    });
    box->show();
  });
  showBox.start(kShowAfterMs);
  if (process.state() != QProcess::NotRunning) loop.exec();
  showBox.stop();
  if (box) delete box.data();
  if (aborted || process.state() != QProcess::NotRunning) {
    // The whole group gets its time to end; the window is painted
    // meanwhile, but takes no input.
    group.End(&process, TProcessGroup::kGraceMs,
              [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
  }
  return aborted ? TResult::Aborted : TResult::Finished;
}
