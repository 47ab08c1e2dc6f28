#include "palettes/PalettePage.h"

#include <QVBoxLayout>

void TPalettePage::Place(QWidget* sheet, TPaletteContext& context) {
  sheet_ = sheet;
  context_ = &context;
  Placed();
}

QWidget* TPalettePage::Palette() {
  if (!palette_ && sheet_) {
    palette_ = Build(sheet_);
    if (palette_) {
      // A palette fills its sheet; a sheet that never had one has no layout.
      if (!sheet_->layout()) {
        auto* layout = new QVBoxLayout(sheet_);
        layout->setContentsMargins(0, 0, 0, 0);
      }
      sheet_->layout()->addWidget(palette_);
    }
  }
  return palette_;
}

void TPalettePage::DestroyPalette() {
  delete palette_;
  palette_ = nullptr;
}
