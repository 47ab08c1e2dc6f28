#pragma once
// The one thread on which very long lines are laid out while the window goes
// on (see TEditLayout::LayOutAside).  It is made on first use and lives as
// long as the program: the glyphs it shapes keep pointing at font engines it
// made, and those stay valid only while their thread does.

#include <functional>

// Runs |job| on the layout thread, after any job handed over before it.
void RunOnLayoutThread(std::function<void()> job);
