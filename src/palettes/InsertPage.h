#pragma once
// The generic-symbol insertion page.  Its Shift+Ctrl+letter keys work from
// the start, whichever page shows: the first such key builds the palette.

#include "palettes/PalettePage.h"

class TInsTab;

class TInsertPage : public TPalettePage {
 public:
  QString Name() const override { return QStringLiteral("InsertPallete"); }
  QString Caption() const override { return QStringLiteral("汎用記号そう入"); }
  QString Hint() const override { return QStringLiteral("汎用的な記号をそう入します。|汎用的な記号をそう入"); }

  // The palette, made now if needed.
  TInsTab* InsTab();

  void Placed() override;

 protected:
  QWidget* Build(QWidget* sheet) override;
};
