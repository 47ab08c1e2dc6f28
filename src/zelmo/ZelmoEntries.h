#pragma once
// The strings the settings keep for playing: option sets ("title(options)"
// or just the options) and external player entries (the player's path,
// optionally followed by a blank and a mode word).

#include <QString>

namespace ZelmoEntries {

// What an external player receives.
enum class TPlayerMode {
  Midi,   // "midi": the path of a MIDI file converted from the document
  Zelmo,  // "zelmo": the path of a Zelmo file holding the document's text
  File,   // "file": the document file's own path, in double quotes
  None,   // no word: the program is just opened
};

// "midi", "zelmo", "file", or empty for None.
QString ModeWord(TPlayerMode mode);

struct TPlayerEntry {
  // The entry without its mode word (and the blank before it), as written.
  QString path;
  TPlayerMode mode = TPlayerMode::None;
  // The player program: |path| without trailing blanks (an entry without
  // mode is stored with one blank after the path).
  QString Program() const;
};

// The mode is the entry's last word when that is "midi", "zelmo" or "file"
// after a blank; anything else is a path without mode.
TPlayerEntry ParsePlayer(const QString& entry);
// The path, a blank and the mode word ("path " for None).
QString ComposePlayer(const QString& path, TPlayerMode mode);
// True when the entry's player program is an existing file.
bool PlayerAvailable(const QString& entry);

struct TOptionSet {
  QString title;    // the text before the first "(", empty without one
  QString options;  // the text after it without the entry's last character,
                    // or the whole entry when it has no "("
};
TOptionSet ParseOptionSet(const QString& entry);
// "title(options)", or the options alone when the title is empty.
QString ComposeOptionSet(const QString& title, const QString& options);

}  // namespace ZelmoEntries
