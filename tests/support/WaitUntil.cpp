#include "WaitUntil.h"

#include "HangGuard.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QThread>

bool WaitUntil(const std::function<bool()>& done, const char* what) {
  THangGuard guard(std::chrono::seconds(120), what);
  for (;;) {
    if (QCoreApplication::instance()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents);
      // Objects deleted "later" go too, as they do in the application.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (done()) return true;
    // What is waited for may happen elsewhere (another thread or program)
    // without an event of ours: look again shortly.
    QThread::msleep(2);
  }
}

void WaitForPostedEvents() {
  if (!QCoreApplication::instance()) return;
  THangGuard guard(std::chrono::seconds(120), "handling the posted events");
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  // Quiet for a few rounds in a row: one event handled may post another.
  int quiet = 0;
  for (int round = 0; round < 10000 && quiet < 3; ++round) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const bool handled = dispatcher && dispatcher->processEvents(QEventLoop::AllEvents);
    quiet = handled ? 0 : quiet + 1;
  }
}
