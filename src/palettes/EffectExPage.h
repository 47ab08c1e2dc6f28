#pragma once
// The special syntax insertion page: timing adjustments, commands and macro
// calls for the editor.

#include "palettes/PalettePage.h"

class TEffectExPallete;

class TEffectExPage : public TPalettePage {
 public:
  QString Name() const override { return QStringLiteral("EffecExPallete"); }
  QString Caption() const override { return QStringLiteral("特殊構文"); }
  QString Hint() const override { return QStringLiteral("特殊な記号をそう入します。\r…ボタンでそう入できます。|特殊な記号そう入"); }

  // The palette, made now if needed.
  TEffectExPallete* Pallete();

 protected:
  QWidget* Build(QWidget* sheet) override;
};
