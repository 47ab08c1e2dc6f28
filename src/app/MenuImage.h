#pragma once
// The pictures shared by the menus and the tool bar, drawn by the program
// itself so they look the same on every desktop.

#include <QIcon>

namespace MenuImage {
// Picture by index: 0 new, 1 open, 2 save, 5 undo, 7 cut, 8 copy, 9 paste,
// 16 Zelmo, 17 player, 18 instruments, 19 drums, 22 script, 23 help.
QIcon Icon(int index);
}
