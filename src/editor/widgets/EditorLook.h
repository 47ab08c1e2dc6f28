#pragma once
// The editor's look as the user sets it: its font and size, its text and
// background colours; and the colour numbers of the settings turned into
// Qt colours (system colours follow the desktop's palette).

#include <QColor>
#include <QPalette>
#include <QString>

class TNuvoEdit;
class TOrlentaSettings;

// A colour number (24-bit, red in the low byte, or a system colour) as a
// QColor; system colours are taken from |palette|.
QColor ColorToQColor(int color, const QPalette& palette);
// The same with the application's palette.
QColor ColorToQColor(int color);

struct TEditorLook {
  QString FontName;  // an installed family
  int FontSize = 9;  // points
  int TextColor = 0;
  int BackColor = 0;
};

// What the editor shows now; the colours as |settings| keep them.
TEditorLook CurrentEditorLook(const TNuvoEdit& edit, const TOrlentaSettings& settings);

// Gives the editor the look the settings hold.  An empty or uninstalled
// font name keeps the program's fixed-pitch font, a size of 0 its size.
void ApplyEditorLook(TNuvoEdit& edit, const TOrlentaSettings& settings);

// Whether |family| is a font this machine has.
bool FontInstalled(const QString& family);
