#pragma once
// The button grid for screen readers and automated checks: the grid is one
// control, its cells are its accessible children — push buttons named by
// their captions that can be pressed like a click.

class TManyBtn;

namespace ManyBtnAccessible {

// Makes Qt's accessibility use the grid's interface; runs once per process.
void Install();

}  // namespace ManyBtnAccessible
