#include "platform/PlayerWindows.h"

#include <QGuiApplication>

#include <memory>

namespace {

class TNoPlayerWindows : public TPlayerWindows {
 public:
  Window Find(const QString&) override { return 0; }
  QString Title(Window) override { return {}; }
  bool SendReload(Window) override { return false; }
};

TPlayerWindows* installed = nullptr;

TPlayerWindows& Default() {
  static std::unique_ptr<TPlayerWindows> x11;
  static TNoPlayerWindows none;
  static bool tried = false;
  if (!tried && QGuiApplication::platformName() == QLatin1String("xcb")) {
    tried = true;
    x11.reset(NewX11PlayerWindows());
  }
  return x11 ? *x11 : static_cast<TPlayerWindows&>(none);
}

}  // namespace

TPlayerWindows& PlayerWindows() { return installed ? *installed : Default(); }

TPlayerWindows* SetPlayerWindows(TPlayerWindows* windows) {
  TPlayerWindows* previous = installed;
  installed = windows;
  return previous;
}

#ifndef ORLENTA_HAVE_X11
TPlayerWindows* NewX11PlayerWindows(const QByteArray&) { return nullptr; }
#endif
