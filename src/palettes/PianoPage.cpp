#include "palettes/PianoPage.h"

#include "midi/DeviceSwitch.h"
#include "midi/widgets/MIDIDevCtrl.h"
#include "midi/widgets/MIDIDevPiano.h"
#include "midi/widgets/MidiCommands.h"
#include "editor/widgets/NuvoEdit.h"
#include "editor/Settings.h"
#include "editor/widgets/StatusPanels.h"
#include "palettes/PalettePages.h"
#include "palettes/SoundPage.h"

#include <QPointer>

TMIDIVote* TPianoPage::Piano() const { return qobject_cast<TMIDIVote*>(Built()); }

QWidget* TPianoPage::Build(QWidget* sheet) {
  TPaletteContext& context = Context();
  if (!context.Midi) return nullptr;
  auto* piano = new TMIDIVote(context.Edit, context.Midi, sheet);
  piano->setObjectName(QStringLiteral("MIDIVote"));
  piano->SetKeymap(context.Settings->Keymap);
  piano->UseToneBank = [&context] { return context.UseToneBank; };
  // Keyboard mode steps the sound control palette's instruments, making it
  // when it is not there yet.
  TPalettePages* pages = context.Pages;
  piano->StepInstrument = [pages](int step) {
    if (TSoundCtrl* sound = pages->Find<TSoundPage>()->Sound()) sound->StepInstrument(step);
  };
  piano->StepToneBankInstrument = [pages](int step) {
    if (TSoundCtrl* sound = pages->Find<TSoundPage>()->Sound()) sound->StepToneBankInstrument(step);
  };
  piano->DeviceInUse = [&context] { return context.Device && context.Device->Checked(); };
  piano->UseDeviceClick = [&context] {
    if (context.Device) TMidiCommands::UseDeviceClick(*context.Commands, *context.Device);
  };
  TStatusPanels* panels = context.StatusPanels;
  piano->OnStatusPanel = [panels](const QString& text) { panels->SetPanelText(TStatusPanels::Mode, text); };
  TMidiCommands::AttachKeyboardMode(*context.Commands, *piano);
  // Keyboard mode hears every key of the editor (it ignores them while off).
  TNuvoEdit* edit = context.Edit;
  QPointer<TMIDIVote> alive(piano);
  edit->OnKeyPress = [alive](QKeyEvent* event) { return alive && alive->EditKeyPress(event); };
  QObject::connect(edit, &TNuvoEdit::OnKeyDown, piano, &TMIDIVote::KeyDown);
  QObject::connect(edit, &TNuvoEdit::OnKeyUp, piano, &TMIDIVote::KeyUp);
  return piano;
}

void TPianoPage::PortAttached() { Palette(); }

void TPianoPage::PortDetaching() {
  // The palette sends its last note-offs through the port: it goes first.
  if (Built()) {
    DestroyPalette();
    TMidiCommands::DetachKeyboardMode(*Context().Commands);
  }
}

void TPianoPage::SettingsLoaded() {
  if (TMIDIVote* piano = Piano()) piano->SetKeymap(Context().Settings->Keymap);
}
