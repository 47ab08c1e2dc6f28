#pragma once
// The piano palette's page (MIDI device 1): the chord and note keyboards and
// keyboard insertion mode.  It is built as soon as the MIDI port exists,
// since keyboard mode and the editor's keys need it before its tab shows.

#include "palettes/PalettePage.h"

class TMIDIVote;

class TPianoPage : public TPalettePage {
 public:
  QString Name() const override { return QStringLiteral("KeyPallete"); }
  QString Caption() const override { return QStringLiteral("MIDIデバイス1"); }
  QString Hint() const override {
    return QStringLiteral("MIDIデバイスを操ります。\rMIDIデバイスが開かれていない場合は、\r"
                          "内蔵のwavファイルで試聴します。|MIDIデバイス操作");
  }

  TMIDIVote* Piano() const;

  void PortAttached() override;
  void PortDetaching() override;
  void SettingsLoaded() override;

 protected:
  QWidget* Build(QWidget* sheet) override;
};
