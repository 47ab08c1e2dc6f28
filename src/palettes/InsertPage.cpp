#include "palettes/InsertPage.h"

QWidget* TInsertPage::Build(QWidget*) { return nullptr; }
