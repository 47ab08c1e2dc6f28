#pragma once
// Working in a modal dialog while it is open, as a user does: the call that
// shows it (and returns once it closes) runs, and the dialog is handed over
// as soon as it is the active modal widget.  A dialog left open is closed,
// one of another kind too, and one that never closes is reported by a hang
// guard, so that a test never waits for a human.

#include <QWidget>

#include <functional>

// Calls |open| and hands the modal widget it shows to |act|, which answers
// whether it was the wanted one.  Whether the wanted one showed.
bool WithModalWidget(const std::function<void()>& open, const std::function<bool(QWidget&)>& act);

// The same for a dialog of type T.
template <class T>
bool WithModalDialog(const std::function<void()>& open, const std::function<void(T&)>& act) {
  return WithModalWidget(open, [&act](QWidget& shown) {
    T* dialog = qobject_cast<T*>(&shown);
    if (!dialog) return false;
    act(*dialog);
    return true;
  });
}
