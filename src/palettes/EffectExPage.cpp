#include "palettes/EffectExPage.h"

QWidget* TEffectExPage::Build(QWidget*) { return nullptr; }
