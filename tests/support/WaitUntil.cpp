#include "WaitUntil.h"

#include "HangGuard.h"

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
