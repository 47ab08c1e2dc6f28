#include "midi/widgets/PaletteHint.h"

namespace PaletteHint {

QString Tip(const QString& hint) {
  QString text = hint.section(u'|', 0, 0);
  text.replace(u'\r', u'\n');
  return text;
}

}  // namespace PaletteHint
