#pragma once
// Palette hints are written "tooltip|short title"; the tooltip is the part
// before the bar, with "\r" as its line break.

#include <QString>

namespace PaletteHint {

// The tooltip part of |hint|, "\r" turned into line breaks Qt shows.
QString Tip(const QString& hint);

}  // namespace PaletteHint
