#include "editor/widgets/EditorLook.h"

#include "editor/ColorTables.h"
#include "editor/Settings.h"
#include "editor/widgets/NuvoEdit.h"
#include "platform/Fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>

namespace {

// The desktop colour index of a system colour and the palette role that
// plays its part here.
QPalette::ColorRole SystemRole(int index, QPalette::ColorGroup& group) {
  group = QPalette::Active;
  switch (index) {
    case 5: return QPalette::Base;                 // window
    case 8: return QPalette::Text;                 // window text
    case 4: return QPalette::Window;               // menu
    case 7: return QPalette::WindowText;           // menu text
    case 15: return QPalette::Button;              // button face
    case 18: return QPalette::ButtonText;          // button text
    case 13: case 29: return QPalette::Highlight;  // highlight, menu highlight
    case 14: return QPalette::HighlightedText;
    case 16: return QPalette::Dark;                // button shadow
    case 20: return QPalette::Light;               // button highlight
    case 21: return QPalette::Shadow;              // dark 3-D shadow
    case 22: return QPalette::Midlight;            // 3-D light
    case 23: return QPalette::ToolTipText;         // info text
    case 24: return QPalette::ToolTipBase;         // info background
    case 26: return QPalette::Link;                // hot light
    case 17:                                       // grey text
      group = QPalette::Disabled;
      return QPalette::Text;
    case 9: case 19: return QPalette::HighlightedText;  // caption texts
    case 2: case 3: case 27: case 28: return QPalette::Highlight;  // captions
    default: return QPalette::Window;              // desktop, borders, work space, scroll bar
  }
}

}  // namespace

QColor ColorToQColor(int color, const QPalette& palette) {
  if (IsSystemColor(color)) {
    QPalette::ColorGroup group;
    const QPalette::ColorRole role = SystemRole(color & 0xFF, group);
    return palette.color(group, role);
  }
  return QColor(ColorRed(color), ColorGreen(color), ColorBlue(color));
}

QColor ColorToQColor(int color) { return ColorToQColor(color, QGuiApplication::palette()); }

bool FontInstalled(const QString& family) { return !family.isEmpty() && QFontDatabase::hasFamily(family); }

TEditorLook CurrentEditorLook(const TNuvoEdit& edit, const TOrlentaSettings& settings) {
  TEditorLook look;
  const QFontInfo shown(edit.font());
  look.FontName = shown.family();
  look.FontSize = std::clamp(shown.pointSize(), TOrlentaSettings::kMinFontSize, TOrlentaSettings::kMaxFontSize);
  look.TextColor = settings.EditorTextColor;
  look.BackColor = settings.EditorBackColor;
  return look;
}

void ApplyEditorLook(TNuvoEdit& edit, const TOrlentaSettings& settings) {
  // A font uninstalled since it was chosen falls back to the program's own;
  // the setting keeps its name, so it comes back when the font does.
  QFont font = FontInstalled(settings.EditorFontName) ? QFont(settings.EditorFontName)
                                                       : JapaneseFont(FixedFontName(), 12);
  if (FontInstalled(settings.EditorFontName)) font.setStyleHint(QFont::TypeWriter);
  if (settings.EditorFontSize > 0) font.setPointSize(settings.EditorFontSize);
  else if (FontInstalled(settings.EditorFontName)) font.setPixelSize(12);
  font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
  edit.setFont(font);
  edit.document()->setDefaultFont(edit.font());
  // Eight character cells per tab in the new font too.
  edit.setTabStopDistance(QFontMetricsF(edit.font()).horizontalAdvance(u' ') * edit.TabStop());

  QPalette palette = edit.palette();
  const QColor text = ColorToQColor(settings.EditorTextColor);
  const QColor back = ColorToQColor(settings.EditorBackColor);
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::Text, text);
    palette.setColor(group, QPalette::Base, back);
  }
  edit.setPalette(palette);
}
