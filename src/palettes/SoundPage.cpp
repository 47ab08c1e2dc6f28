#include "palettes/SoundPage.h"

#include "midi/DeviceSwitch.h"
#include "midi/widgets/MIDIDevCtrl.h"
#include "palettes/PaletteContext.h"

TSoundCtrl* TSoundPage::Sound() { return qobject_cast<TSoundCtrl*>(Palette()); }

QWidget* TSoundPage::Build(QWidget* sheet) {
  TPaletteContext& context = Context();
  if (!context.Midi) return nullptr;
  auto* sound = new TSoundCtrl(context.Midi, sheet);
  sound->setObjectName(QStringLiteral("SoundCtrl"));
  sound->OnUseToneBankChange = [&context](bool on) { context.UseToneBank = on; };
  return sound;
}

void TSoundPage::PortAttached() {
  // Opening the device resets every channel: the palette's state goes out again.
  Context().Device->OnApplyToDevice = [this] {
    if (TSoundCtrl* sound = Sound()) sound->ApplyToDevice();
  };
}

void TSoundPage::PortDetaching() {
  Context().Device->OnApplyToDevice = nullptr;
  DestroyPalette();
}
