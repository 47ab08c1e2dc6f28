#include "palettes/EffectExPage.h"

#include "editor/Settings.h"
#include "palettes/EffectExTab.h"
#include "palettes/PaletteContext.h"

TEffectExPallete* TEffectExPage::Pallete() { return qobject_cast<TEffectExPallete*>(Palette()); }

QWidget* TEffectExPage::Build(QWidget* sheet) {
  TPaletteContext& context = Context();
  THistoryLists* histories = context.Settings ? context.Settings->Histories : nullptr;
  return new TEffectExPallete(context.Edit, histories, sheet);
}
