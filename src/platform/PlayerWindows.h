#pragma once
// Finding the running Zelmo player's window, reading its title and making it
// reload.  On X11 that is a top-level window whose WM_CLASS is "CN_zelmo"
// (a native stand-in) or whose WM_CLASS name is the player's file name (as
// Wine names its windows); elsewhere no player window is ever found.

#include <QString>

class TPlayerWindows {
 public:
  using Window = unsigned long;  // 0: none

  virtual ~TPlayerWindows() = default;
  // The player's window; |playerFileName| is the registered player's file
  // name without folder ("Zelmo.exe"), empty when none is registered.
  virtual Window Find(const QString& playerFileName) = 0;
  // The window's title (UTF-8 _NET_WM_NAME, else WM_NAME); empty for none.
  virtual QString Title(Window window) = 0;
  // Raises and focuses the window; when it has the focus, waits 100 ms and
  // sends Alt up, Down and Space.  False when it did not get the focus.
  virtual bool SendReload(Window window) = 0;
};

// The installed lookup: the one set by SetPlayerWindows, else X11's when
// the application runs on X11 (and X11 support was built), else none.
TPlayerWindows& PlayerWindows();
// Installs |windows| (nullptr: the default again) and returns the previous
// installed one; ownership stays with the caller.
TPlayerWindows* SetPlayerWindows(TPlayerWindows* windows);

// The X11 lookup on |display| (empty: $DISPLAY); null when X11 support was
// not built or the display cannot be opened.
TPlayerWindows* NewX11PlayerWindows(const QByteArray& display = {});
