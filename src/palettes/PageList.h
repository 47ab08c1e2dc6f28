#pragma once
// The palette's pages, in tab order.

#include "palettes/PalettePage.h"

#include <memory>
#include <vector>

std::vector<std::unique_ptr<TPalettePage>> PalettePageList();
