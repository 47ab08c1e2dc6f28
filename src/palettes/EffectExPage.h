#pragma once
// The special syntax insertion page.  Its palette is not built yet: the tab shows an
// empty sheet.

#include "palettes/PalettePage.h"

class TEffectExPage : public TPalettePage {
 public:
  QString Name() const override { return QStringLiteral("EffecExPallete"); }
  QString Caption() const override { return QStringLiteral("特殊構文"); }
  QString Hint() const override { return QStringLiteral("特殊な記号をそう入します。\r…ボタンでそう入できます。|特殊な記号そう入"); }

 protected:
  QWidget* Build(QWidget* sheet) override;
};
