#include "palettes/EffectsPage.h"

#include "palettes/EffectsTab.h"
#include "palettes/PaletteContext.h"

TMembersTab* TEffectsPage::MembersTab() { return qobject_cast<TMembersTab*>(Palette()); }

QWidget* TEffectsPage::Build(QWidget* sheet) {
  auto* tab = new TMembersTab(Context().Edit, sheet);
  tab->InitLists();
  return tab;
}
