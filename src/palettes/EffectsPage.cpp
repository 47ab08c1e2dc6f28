#include "palettes/EffectsPage.h"

QWidget* TEffectsPage::Build(QWidget*) { return nullptr; }
