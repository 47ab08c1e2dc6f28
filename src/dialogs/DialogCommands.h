#pragma once
// The dialog commands: the instrument and drum lists, the composing
// environment's settings, the help books and the about box.

#include "dialogs/ENVSettings.h"

class TCommandRegistry;

class TDialogCommands {
 public:
  // Creates the items; the lists, the settings, the Zelmo manual and the
  // about box stay disabled until their dialogs exist.
  static void Install(TCommandRegistry& commands);

  // The settings dialog's owners exist: "作曲環境の設定(&E)" is enabled and
  // opens the dialog over them.
  static void AttachSettings(TCommandRegistry& commands, const TENVContext& context);
  // "作曲環境の設定(&E)": the dialog, applied on OK.
  static void EditENVClick(const TENVContext& context);
};
