#pragma once
// The Zelmo programs: where the Zelmo player, the Transko converter and the
// Zelmo manual are installed.  The three paths live in the per-user store
// shared with the Zelmo programs (organisation "Common", application "Path":
// the registry key "Software\\Common\\Path" on Windows, ~/.config/Common/
// Path.conf here); when that store has no value, the same key of the Wine
// prefix's registry is read, so programs installed under Wine are found.
// TZelmo holds no state: every answer is read afresh.

#include "platform/PlayerWindows.h"

#include <QString>

class QWidget;

class TZelmo {
 public:
  using Window = TPlayerWindows::Window;

  // How a conversion went.
  enum class TConversion {
    Done,        // the output was made
    NotStarted,  // the program is missing or could not be started
    NoOutput,    // it ran but made no output (or a temporary file failed)
    Aborted,     // the user ended it with "中止(&A)"
  };

  // Value names in the store.
  static constexpr const char* kZelmoValue = "Zelmo.exe";
  static constexpr const char* kTranskoValue = "TRANSKO.EXE";
  static constexpr const char* kManualValue = "Zelmo.Offline";

  // The registered path, only when a file of that name exists; else empty.
  QString GetZelmoPath() const { return GetPath(kZelmoValue); }
  QString GetTranskoPath() const { return GetPath(kTranskoValue); }
  QString GetManualPath() const { return GetPath(kManualValue); }

  // Registers |path| only when a file of that name exists; otherwise
  // nothing is written.  True when the path was stored.
  bool SetZelmoPath(const QString& path) const { return SetPath(kZelmoValue, path); }
  bool SetTranskoPath(const QString& path) const { return SetPath(kTranskoValue, path); }
  bool SetManualPath(const QString& path) const { return SetPath(kManualValue, path); }

  // A new temporary Zelmo file ("zmo….zmo" in the temporary folder) holding
  // |text| in code page 932 with CR LF after every line; empty when it could
  // not be written (|error| says why).  The file is left for the caller.
  QString TextToTempFile(const QString& text, QString* error = nullptr) const;
  // Removes this user's play files ("zmo….zmo", and "zmo….mid" for MIDI
  // players) from the temporary folder once they are a day old: the player
  // reads them while it runs, so nobody removes them when it is done.
  static int RemoveOldPlayFiles();
  static constexpr qint64 kPlayFileMaxAgeSeconds = 24 * 60 * 60;
  // Starts Zelmo on |path| with |options| (as typed, split at blanks) without
  // waiting; a launch result (32 or more: started).
  int PlayFile(const QString& path, const QString& options) const;
  // PlayFile on a temporary copy of |text|, which stays for Zelmo to read.
  int PlayText(const QString& text, const QString& options) const;
  // Converts a Zelmo file to a MIDI file at |target| with the player's
  // "*o", in a private temporary folder; the busy box waits.  |target| is
  // written only when the player made its MIDI file.
  TConversion FileToMidi(const QString& source, const QString& target, QString* error = nullptr,
                         QWidget* owner = nullptr) const;
  TConversion TextToMidi(const QString& text, const QString& target, QString* error = nullptr,
                         QWidget* owner = nullptr) const;
  // Converts a MIDI file to Zelmo text with Transko (run in a private
  // temporary folder, where it writes "<name>.zmo"); |text| is set only on Done.
  TConversion MidiToText(const QString& midiPath, QString* text, QString* error = nullptr,
                         QWidget* owner = nullptr) const;
  // Opens the manual with the desktop's handler; false without one.
  bool OpenManual() const;

  // The running player's window, or 0.
  Window FindPlayerWindow() const;
  // The pieces of the title by number: 0 the file name, 1 the folder in its brackets, 2 the last five
  // characters or "×", of the player's title; empty parts without a title.
  QString ReadPlayerTitle(int part, Window window) const;
  static QString TitlePart(const QString& title, int part);
  // The file the player plays: the folder part without its brackets and the
  // name part; a Windows path of a player under Wine as a Linux path.
  QString GetPlayingFile(Window window) const;
  bool SendReload(Window window) const;

  // The stored value of |name| as a Linux path (a Windows path from the Wine
  // registry turned into one), existing file or not; empty when none.
  static QString StoredPath(const char* name);
  static QString GetPath(const char* name);
  static bool SetPath(const char* name, const QString& path);
};
