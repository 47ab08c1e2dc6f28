#pragma once
// The dialog commands: the instrument and drum lists, the composing
// environment's settings, the help books and the about box.

class TCommandRegistry;

class TDialogCommands {
 public:
  // Creates the items; the lists, the settings, the Zelmo manual and the
  // about box stay disabled until their dialogs exist.
  static void Install(TCommandRegistry& commands);
};
