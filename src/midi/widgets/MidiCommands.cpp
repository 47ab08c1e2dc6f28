#include "midi/widgets/MidiCommands.h"

#include "midi/DeviceSwitch.h"
#include "midi/widgets/DramView.h"
#include "midi/widgets/InstView.h"
#include "midi/widgets/MIDIDevPiano.h"
#include "commands/CommandIds.h"
#include "commands/CommandRegistry.h"
#include "common/Prompt.h"

#include <QAction>

void TMidiCommands::Install(TCommandRegistry& commands) {
  using namespace CommandId;
  // Enabled with the piano palette, which owns keyboard insertion mode.
  commands.AddAction(KeyboardMode, QStringLiteral("鍵盤モード(&K)"), QKeySequence(QStringLiteral("Ctrl+Space")), false)
      ->setCheckable(true);
  // Enabled by the data module, which owns the MIDI port.
  QAction* useDevice = commands.AddAction(UseDevice, QStringLiteral("デバイスを使用(&U)"),
                                          QKeySequence(QStringLiteral("Ctrl+D")), false);
  useDevice->setCheckable(true);
  useDevice->setData(-1);  // the tag holds Devicenum
}

void TMidiCommands::AttachDevice(TCommandRegistry& commands, TDeviceSwitch& device, QObject* context,
                                 const std::function<void()>& click) {
  QAction* item = commands.Action(CommandId::UseDevice);
  device.OnCheckedChanged = [item](bool checked) { item->setChecked(checked); };
  item->setEnabled(true);
  QObject::connect(item, &QAction::triggered, context, click);
}

void TMidiCommands::UseDeviceClick(TCommandRegistry& commands, TDeviceSwitch& device) {
  QAction* item = commands.Action(CommandId::UseDevice);
  device.SetDeviceNum(item->data().toInt());
  const TResult result = device.UseDeviceClick();
  item->setChecked(device.Checked());
  ShowResult(result);
}

void TMidiCommands::AttachKeyboardMode(TCommandRegistry& commands, TMIDIVote& piano) {
  QAction* item = commands.Action(CommandId::KeyboardMode);
  item->setEnabled(true);
  // The check mark follows the mode, not the click.
  piano.OnKeyboardModeChanged = [item](bool on) { item->setChecked(on); };
  QObject::connect(item, &QAction::triggered, &piano, [item, &piano] {
    item->setChecked(!item->isChecked());
    piano.KeyboardModeClick();
  });
}

void TMidiCommands::DetachKeyboardMode(TCommandRegistry& commands) {
  commands.Action(CommandId::KeyboardMode)->setEnabled(false);
}

void TMidiCommands::AttachViewers(TCommandRegistry& commands, TMIDI& midi, TNuvoEdit& edit, QWidget* parent,
                                  QObject* context) {
  QAction* instList = commands.Action(CommandId::InstList);
  instList->setEnabled(true);
  QObject::connect(instList, &QAction::triggered, context,
                   [&midi, &edit, parent] { TInstViewer::InstListClick(midi, edit, parent); });
  QAction* dramList = commands.Action(CommandId::DramList);
  dramList->setEnabled(true);
  QObject::connect(dramList, &QAction::triggered, context,
                   [&midi, &edit, parent] { TDramViewer::DramListClick(midi, edit, parent); });
}
