#pragma once
// Which wine starts Windows programs (".exe", ".com", ".bat").

#include <QString>

// The program named by ORLENTA_WINE when that variable is set (set but
// empty: no wine, so Windows programs are started as they are), else the
// first "wine" on PATH; empty when there is none.  The variable lets a
// user pick one wine of several, and lets the tests hand over their own
// stand-in whatever the machine has installed.
QString WineProgram();
