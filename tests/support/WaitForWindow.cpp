#include "WaitForWindow.h"

#include "WaitUntil.h"

#include <QTest>
#include <QWidget>

// QTest's own checks, each given a short slice at a time, so that what
// counts as active or shown is Qt's on every platform.
bool WaitForWindowActive(QWidget* widget) {
  return WaitUntil([widget] { return QTest::qWaitForWindowActive(widget, 50); }, "a window to become active");
}

bool WaitForWindowExposed(QWidget* widget) {
  return WaitUntil([widget] { return QTest::qWaitForWindowExposed(widget, 50); }, "a window to be shown");
}

unsigned long WaitForWindow(const std::function<unsigned long()>& find) {
  unsigned long window = 0;
  WaitUntil([&] { return (window = find()) != 0; }, "another program's window");
  return window;
}
