#pragma once
// The play commands: playing the document with Zelmo (all of it, reloaded,
// the selection) and with the favourite external player.

class TCommandRegistry;

class TZelmoCommands {
 public:
  // Creates the play items, disabled (with their menus) until the players
  // are wired.
  static void Install(TCommandRegistry& commands);
};
