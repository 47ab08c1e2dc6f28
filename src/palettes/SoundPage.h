#pragma once
// The sound control palette's page (MIDI device 2): instruments, pan,
// reverb, modulation, chorus and bank.  The palette starts in its designed
// state whenever it is made, so it is made when first needed: its tab is
// chosen, the device opens, or keyboard mode steps an instrument.

#include "palettes/PalettePage.h"

class TSoundCtrl;

class TSoundPage : public TPalettePage {
 public:
  QString Name() const override { return QStringLiteral("PropertyPallete"); }
  QString Caption() const override { return QStringLiteral("MIDIデバイス2(楽器設定)"); }
  QString Hint() const override {
    return QStringLiteral("MIDIデバイスで使用する楽器や、ボリュームを変更します。\rMIDIデバイスが開かれていない場合は、\r"
                          "変更しても効果がありません。|MIDIデバイスの楽器変更");
  }

  // The palette, made now if needed; null without a port.
  TSoundCtrl* Sound();

  void PortAttached() override;
  void PortDetaching() override;

 protected:
  QWidget* Build(QWidget* sheet) override;
};
