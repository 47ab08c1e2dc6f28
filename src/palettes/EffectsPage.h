#pragma once
// The effects insertion page: member, instrument, drum, timing and effect
// texts for the editor.

#include "palettes/PalettePage.h"

class TMembersTab;

class TEffectsPage : public TPalettePage {
 public:
  QString Name() const override { return QStringLiteral("EffectsPallete"); }
  QString Caption() const override { return QStringLiteral("エフェクトそう入"); }
  QString Hint() const override { return QStringLiteral("エフェクトをそう入します。\r…ボタンでそう入できます。|エフェクトをそう入"); }

  // The palette, made now if needed.
  TMembersTab* MembersTab();

 protected:
  QWidget* Build(QWidget* sheet) override;
};
