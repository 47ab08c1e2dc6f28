#pragma once
// What a palette page may use: the editor, the status panels, the settings,
// the window's commands, the MIDI port (once it exists) and the other pages.

class TCommandRegistry;
class TDeviceSwitch;
class TMIDI;
class TNuvoEdit;
class TOrlentaSettings;
class TPalettePages;
class TStatusPanels;

struct TPaletteContext {
  TNuvoEdit* Edit = nullptr;
  TStatusPanels* StatusPanels = nullptr;
  TOrlentaSettings* Settings = nullptr;
  TCommandRegistry* Commands = nullptr;
  TPalettePages* Pages = nullptr;
  // The MIDI port and its "use device" switch: null until the data module
  // has made them, and again once it is going.
  TMIDI* Midi = nullptr;
  TDeviceSwitch* Device = nullptr;
  // The tone-bank switch of the sound control palette, which the piano
  // palette follows.
  bool UseToneBank = false;
};
