#pragma once
// Waiting for something a test caused to happen, with no time limit of its
// own: the application's events are handled until |done| holds.  A step that
// never comes is a hang, which the hang guard reports (naming |what|) by
// ending the test program; a busy machine only makes the wait longer.
//
// Always true once it returns, so that it reads like the timed waits it
// replaces: ASSERT_TRUE(WaitUntil(...)).

#include <functional>

bool WaitUntil(const std::function<bool()>& done, const char* what);

// Handles the application's events until none are left to handle (a layout
// request posts the next one): what a test once waited a few milliseconds
// for.  Counted in rounds, not time; returns after a generous number of
// rounds even if a repeating timer never lets the queue run dry.
void WaitForPostedEvents();
