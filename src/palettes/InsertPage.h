#pragma once
// The general symbols insertion page.  Its palette is not built yet: the tab shows an
// empty sheet.

#include "palettes/PalettePage.h"

class TInsertPage : public TPalettePage {
 public:
  QString Name() const override { return QStringLiteral("InsertPallete"); }
  QString Caption() const override { return QStringLiteral("汎用記号そう入"); }
  QString Hint() const override { return QStringLiteral("汎用的な記号をそう入します。|汎用的な記号をそう入"); }

 protected:
  QWidget* Build(QWidget* sheet) override;
};
