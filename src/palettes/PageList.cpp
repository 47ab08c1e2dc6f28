#include "palettes/PageList.h"

#include "palettes/EffectExPage.h"
#include "palettes/EffectsPage.h"
#include "palettes/InsertPage.h"
#include "palettes/PianoPage.h"
#include "palettes/SoundPage.h"

std::vector<std::unique_ptr<TPalettePage>> PalettePageList() {
  std::vector<std::unique_ptr<TPalettePage>> pages;
  pages.push_back(std::make_unique<TPianoPage>());
  pages.push_back(std::make_unique<TSoundPage>());
  pages.push_back(std::make_unique<TInsertPage>());
  pages.push_back(std::make_unique<TEffectsPage>());
  pages.push_back(std::make_unique<TEffectExPage>());
  return pages;
}
