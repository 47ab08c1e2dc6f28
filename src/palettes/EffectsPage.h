#pragma once
// The effects insertion page.  Its palette is not built yet: the tab shows an
// empty sheet.

#include "palettes/PalettePage.h"

class TEffectsPage : public TPalettePage {
 public:
  QString Name() const override { return QStringLiteral("EffectsPallete"); }
  QString Caption() const override { return QStringLiteral("エフェクトそう入"); }
  QString Hint() const override { return QStringLiteral("エフェクトをそう入します。\r…ボタンでそう入できます。|エフェクトをそう入"); }

 protected:
  QWidget* Build(QWidget* sheet) override;
};
