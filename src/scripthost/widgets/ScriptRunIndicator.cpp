#include "scripthost/widgets/ScriptRunIndicator.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

TScriptRunIndicator::TScriptRunIndicator(QWidget* owner, std::function<void()> onStop)
    : QWidget(owner, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      owner_(owner),
      onStop_(std::move(onStop)) {
  setWindowTitle(QStringLiteral("スクリプト"));
  setAttribute(Qt::WA_ShowWithoutActivating, false);
  label_ = new QLabel(QStringLiteral("スクリプトを実行しています…"), this);
  stopButton_ = new QPushButton(QStringLiteral("中止(&S)"), this);
  stopButton_->setToolTip(QStringLiteral("スクリプトの実行を中止します (Esc)"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(12, 10, 12, 10);
  layout->setSpacing(12);
  layout->addWidget(label_);
  layout->addWidget(stopButton_);
  connect(stopButton_, &QPushButton::clicked, this, [this] { RequestStop(); });
  showTimer_ = new QTimer(this);
  showTimer_->setSingleShot(true);
  connect(showTimer_, &QTimer::timeout, this, [this] { Appear(); });
}

TScriptRunIndicator::~TScriptRunIndicator() {
  if (watching_) qApp->removeEventFilter(this);
}

void TScriptRunIndicator::Start(int delayMs) {
  stopRequested_ = false;
  stopButton_->setEnabled(true);
  if (!watching_) qApp->installEventFilter(this);
  watching_ = true;
  showTimer_->start(std::max(0, delayMs));
}

void TScriptRunIndicator::Finish() {
  showTimer_->stop();
  if (watching_) qApp->removeEventFilter(this);
  watching_ = false;
  hide();
}

void TScriptRunIndicator::Appear() {
  adjustSize();
  // Centred over the window the script works on.
  const QRect area = owner_ && owner_->isVisible() ? owner_->frameGeometry()
                     : screen()                     ? screen()->availableGeometry()
                                                    : QRect();
  if (area.isValid()) move(area.center() - rect().center());
  show();
  raise();
  activateWindow();
  stopButton_->setFocus();
}

void TScriptRunIndicator::RequestStop() {
  if (stopRequested_) return;
  stopRequested_ = true;
  stopButton_->setEnabled(false);
  label_->setText(QStringLiteral("スクリプトを中止しています…"));
  if (onStop_) onStop_();
}

void TScriptRunIndicator::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    RequestStop();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool TScriptRunIndicator::eventFilter(QObject* watched, QEvent* event) {
  // Escape belongs to a dialog the script opened (an Alert, an input box);
  // elsewhere it stops the script.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
      !QApplication::activeModalWidget()) {
    RequestStop();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}
