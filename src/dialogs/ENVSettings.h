#pragma once
// Where the settings dialog's values live in the program, and the two steps
// between them and the dialog: Gather when it opens, Apply on OK.

#include "dialogs/ENVValues.h"

#include <QStringList>

#include <array>
#include <functional>

class QAction;
class QWidget;
class TColoring;
class TNuvoEdit;
class TOrlentaSettings;

struct TENVContext {
  QWidget* Window = nullptr;  // the dialog's owner
  TOrlentaSettings* Settings = nullptr;
  TNuvoEdit* Edit = nullptr;
  TColoring* Coloring = nullptr;
  // "デバイスを使用(&U)": its tag is Devicenum, triggering it closes or opens
  // the device.
  QAction* UseDevice = nullptr;
  // The device list's entries, the built-in synthesizer first.
  std::function<QStringList()> DeviceEntries;
  // The MIDI keyboard input: whether the sequencer can be opened (without
  // it the choice is disabled), its ports, and reading from the chosen one
  // on OK (|chosen|: the user picked it in this dialog, so a failure is
  // worth a message; empty: no input).
  std::function<bool()> InputAvailable;
  std::function<QStringList()> InputPorts;
  // Which of |ports| is the saved port |saved| (its numbers may have
  // changed since); empty when none is.  Without it only the same name is.
  std::function<QString(const QStringList& ports, const QString& saved)> FindInputPort;
  std::function<void(const QString& port, bool chosen)> ApplyInput;
  // The option sets and players as the menus show them; setting a list
  // rebuilds its menu.
  std::function<QStringList()> ZelmoCostom;
  std::function<void(const QStringList&)> SetZelmoCostom;
  std::function<QStringList()> Players;
  std::function<void(const QStringList&)> SetPlayers;
  // The programs' paths (Zelmo, Transko, the manual) where the Zelmo
  // programs keep them; without these the dialog shows them disabled.
  std::function<std::array<QString, 3>()> ReadPaths;
  std::function<void(const std::array<QString, 3>&)> WritePaths;
  // The option-set and player dialogs: edit |entry| in place, true on OK.
  // The option dialog hides its title for the default options.  Without
  // them adding and editing are disabled.
  std::function<bool(QWidget* owner, QString& entry, bool hideTitle)> EditOptions;
  std::function<bool(QWidget* owner, QString& entry)> EditPlayer;
  // After OK, for parts that read the settings once (the piano's key map).
  std::function<void()> Applied;
};

class TENVSettings {
 public:
  static TENVValues Gather(const TENVContext& context);
  // Gives every value to its owner.  The device is switched only when it is
  // in use: closed, given the new number, opened again.
  // |before| are the values Gather gave: a path is written only when the
  // user changed it, so a path found in the Wine prefix is not copied into
  // the shared store by an OK that did not touch it.
  static void Apply(const TENVContext& context, const TENVValues& values, const TENVValues& before);

  // Fills the context's paths and small dialogs with the Zelmo programs'
  // store and the option-set and player dialogs.
  static void UseZelmo(TENVContext& context);
};
