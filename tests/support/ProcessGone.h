#pragma once
// Whether a process has ended, and waiting until it has, for tests of
// ending programs (a script's waited program, a converter and what they
// started).

#include <QtGlobal>

// Gone, or a zombie: ended, and left to a parent that may never reap it (a
// container's first process may not).
bool ProcessGone(qint64 pid);

// Waits until |pid| is gone, handling the application's events meanwhile (a
// timer of the program under test may be what ends it).  Woken by the end
// itself where the kernel offers a process descriptor; a hang guard ends the
// test program if the process never goes.
void WaitUntilProcessGone(qint64 pid);
