#pragma once
// Waiting for a window to be there, with no time limit of its own (a hang
// guard reports one that never comes): a Qt window becoming active, or a
// window another program opens, found by |find| (non-zero once found).

#include <functional>

class QWidget;

// True once |widget|'s window is active (so that keys reach it).
bool WaitForWindowActive(QWidget* widget);
// True once |widget|'s window is shown on the screen.
bool WaitForWindowExposed(QWidget* widget);
// The first non-zero |find| gives (an X11 window id, say).
unsigned long WaitForWindow(const std::function<unsigned long()>& find);
