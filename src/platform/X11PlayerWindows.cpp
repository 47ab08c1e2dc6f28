// The player's window on X11: Xlib for the lookup and the title, XTest for
// the reload keys.
#include "platform/PlayerWindows.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QThread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <vector>

namespace {

constexpr char kPlayerClass[] = "CN_zelmo";
// How long a window manager may take to hand the focus over.
constexpr int kFocusWaitMs = 500;

class TX11PlayerWindows : public TPlayerWindows {
 public:
  explicit TX11PlayerWindows(::Display* display) : display_(display) {}
  ~TX11PlayerWindows() override { XCloseDisplay(display_); }

  Window Find(const QString& playerFileName) override;
  QString Title(Window window) override;
  bool SendReload(Window window) override;

 private:
  std::vector<::Window> TopLevels();
  bool Matches(::Window window, const QString& playerFileName);
  bool HasFocus(::Window window);
  void Key(KeySym symbol, bool press);

  ::Display* display_;
};

// Errors about windows that vanished meanwhile are expected, not fatal.
int IgnoreErrors(::Display*, XErrorEvent*) { return 0; }

std::vector<::Window> TX11PlayerWindows::TopLevels() {
  std::vector<::Window> result;
  const ::Window root = DefaultRootWindow(display_);
  // A window manager lists the client windows; without one, the root's children are they.
  Atom type;
  int format;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom clients = XInternAtom(display_, "_NET_CLIENT_LIST", True);
  if (clients != None &&
      XGetWindowProperty(display_, root, clients, 0, 1 << 16, False, XA_WINDOW, &type, &format, &count, &after,
                         &data) == Success &&
      data && format == 32) {
    const auto* windows = reinterpret_cast<const unsigned long*>(data);
    result.assign(windows, windows + count);
  }
  if (data) XFree(data);
  ::Window rootReturn, parent;
  ::Window* children = nullptr;
  unsigned int childCount = 0;
  if (XQueryTree(display_, root, &rootReturn, &parent, &children, &childCount)) {
    for (unsigned int i = 0; i < childCount; ++i) result.push_back(children[i]);
    if (children) XFree(children);
  }
  return result;
}

bool TX11PlayerWindows::Matches(::Window window, const QString& playerFileName) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display_, window, &attributes) || attributes.map_state != IsViewable) return false;
  XClassHint hint{nullptr, nullptr};
  if (!XGetClassHint(display_, window, &hint)) return false;
  const QString name = QString::fromUtf8(hint.res_name ? hint.res_name : "");
  const QString klass = QString::fromUtf8(hint.res_class ? hint.res_class : "");
  if (hint.res_name) XFree(hint.res_name);
  if (hint.res_class) XFree(hint.res_class);
  const QString player = QString::fromLatin1(kPlayerClass);
  return name.compare(player, Qt::CaseInsensitive) == 0 || klass.compare(player, Qt::CaseInsensitive) == 0 ||
         (!playerFileName.isEmpty() && name.compare(playerFileName, Qt::CaseInsensitive) == 0);
}

TPlayerWindows::Window TX11PlayerWindows::Find(const QString& playerFileName) {
  XErrorHandler previous = XSetErrorHandler(IgnoreErrors);
  Window found = 0;
  for (::Window window : TopLevels())
    if (Matches(window, playerFileName)) {
      found = window;
      break;
    }
  XSync(display_, False);
  XSetErrorHandler(previous);
  return found;
}

QString TX11PlayerWindows::Title(Window window) {
  if (!window) return {};
  XErrorHandler previous = XSetErrorHandler(IgnoreErrors);
  QString title;
  Atom type;
  int format;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom netName = XInternAtom(display_, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
  if (XGetWindowProperty(display_, window, netName, 0, 4096, False, utf8, &type, &format, &count, &after, &data) ==
          Success &&
      data && type == utf8 && format == 8) {
    title = QString::fromUtf8(reinterpret_cast<const char*>(data), int(count));
  }
  if (data) XFree(data);
  if (title.isEmpty()) {
    XTextProperty property{};
    if (XGetWMName(display_, window, &property) && property.value) {
      char** list = nullptr;
      int items = 0;
      if (Xutf8TextPropertyToTextList(display_, &property, &list, &items) >= Success && list && items > 0)
        title = QString::fromUtf8(list[0]);
      if (list) XFreeStringList(list);
      XFree(property.value);
    }
  }
  XSync(display_, False);
  XSetErrorHandler(previous);
  return title;
}

bool TX11PlayerWindows::HasFocus(::Window window) {
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  // The focus may sit on a child of the player's window.
  for (int depth = 0; focus && focus != PointerRoot && depth < 8; ++depth) {
    if (focus == window) return true;
    ::Window root, parent;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, focus, &root, &parent, &children, &count)) return false;
    if (children) XFree(children);
    focus = parent;
  }
  return false;
}

void TX11PlayerWindows::Key(KeySym symbol, bool press) {
  const KeyCode code = XKeysymToKeycode(display_, symbol);
  if (code) XTestFakeKeyEvent(display_, code, press ? True : False, CurrentTime);
}

bool TX11PlayerWindows::SendReload(Window window) {
  if (!window) return false;
  XErrorHandler previous = XSetErrorHandler(IgnoreErrors);
  const ::Window root = DefaultRootWindow(display_);
  XRaiseWindow(display_, window);
  // Ask the window manager, if any, and set the focus directly for none.
  XEvent activate{};
  activate.xclient.type = ClientMessage;
  activate.xclient.window = window;
  activate.xclient.message_type = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
  activate.xclient.format = 32;
  activate.xclient.data.l[0] = 2;  // from a pager: honoured without focus-stealing checks
  activate.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &activate);
  XSetInputFocus(display_, window, RevertToParent, CurrentTime);
  XSync(display_, False);
  QElapsedTimer waited;
  waited.start();
  bool focused = HasFocus(window);
  while (!focused && waited.elapsed() < kFocusWaitMs) {
    QThread::msleep(10);
    XSync(display_, False);
    focused = HasFocus(window);
  }
  XSetErrorHandler(previous);
  if (!focused) return false;
  QThread::msleep(100);
  Key(XK_Alt_L, false);
  Key(XK_Down, true);
  Key(XK_Down, false);
  Key(XK_space, true);
  Key(XK_space, false);
  XFlush(display_);
  return true;
}

}  // namespace

TPlayerWindows* NewX11PlayerWindows(const QByteArray& display) {
  int event, error, major, minor;
  ::Display* connection = XOpenDisplay(display.isEmpty() ? nullptr : display.constData());
  if (!connection) return nullptr;
  if (!XTestQueryExtension(connection, &event, &error, &major, &minor)) {
    XCloseDisplay(connection);
    return nullptr;
  }
  return new TX11PlayerWindows(connection);
}
