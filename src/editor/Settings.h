#pragma once
// The program's settings as they live in memory between start and close,
// and their file "Orlenta.env" in AppDir().
//
// Load() reads every value (defaults for anything missing or unreadable) and
// fills the seven history lists; Save() reads the file afresh, sets every
// value in a fixed order and rewrites it atomically, so sections and keys
// that other programs or scripts put there survive.  Reading afresh and
// rewriting happen under the file's lock, so two instances closing at once
// cannot lose each other's changes.

#include "common/Result.h"
#include "editor/ColorTables.h"

#include <QString>
#include <QStringList>

class THistoryLists;
class TIniFile;

class TOrlentaSettings {
 public:
  // The file's bare name, and its full path in AppDir().
  static QString FileBaseName();
  static QString DefaultPath();

  // "Personal"
  QString YourName;   // empty at start-up: the caller asks for the name
  QString MailAddr;
  QString HomePage;
  // "Enumlog" (besides the seven history lists)
  QStringList FileHistory;
  // "Coloring"
  bool Coloring = false;
  TCategoryColors CategoryColors = DefaultCategoryColors();
  TMemberColors MemberColors = DefaultMemberColors();
  // "ZelmoENV"
  QString CommandStr = DefaultCommandStr();
  QString CustomPlayer;
  QStringList ZelmoCostom;
  QStringList Players;
  int NoteTypes = 0;   // 0 Italian, 1 German, 2 English
  int Devicenum = -1;  // -1: the built-in synthesizer
  int Keymap = 0;      // 0: 101-key map, 1: 106-key map
  // The MIDI keyboard's input port as the sequencer names it; empty: none.
  QString MidiInput;
  QString SeparatorChar = QStringLiteral("|");
  // "Editor": the editor's font and colours, kept so they survive a restart
  // (files written before have no such section and read the defaults).
  QString EditorFontName;  // empty: the program's fixed-pitch font
  int EditorFontSize = 0;  // points, kMinFontSize … kMaxFontSize; 0: the default size
  int EditorTextColor = kWindowTextColor;
  int EditorBackColor = kWindowColor;
  static constexpr int kMinFontSize = 8;
  static constexpr int kMaxFontSize = 64;
  // "Editor" too: the line-number gutter and the bracket partner (both
  // off, so the window looks as it always did)
  bool LineNumbers = false;
  bool BracketMatch = false;

  static QString DefaultCommandStr() { return QStringLiteral("*x *p *e *a"); }

  // Where the keys "0" … "6" of "Enumlog" go to and come from; the
  // process-wide HistoryLists() unless a test gives another.
  THistoryLists* Histories = nullptr;

  TOrlentaSettings();

  // Every value back to its default (the history lists are emptied too).
  void SetDefaults();

  // Reads |path|.  A missing file gives the defaults and success; a file that
  // cannot be read gives the defaults and a failure with a Japanese message
  // naming the file and the cause; such a file is then never written by
  // Save() (what it holds would be replaced by defaults).  Garbage inside
  // the file never fails: each unreadable value gets its default.  A file
  // that is no text at all (see TIniFile::IsText) cannot be read.
  TResult Load(const QString& path);

  // Writes the values to |path|: reads the file afresh (an unreadable file
  // is not overwritten, since whatever else it holds would be lost), sets
  // every value and rewrites it atomically, creating the folder when
  // needed.  A failure carries a Japanese message and leaves the file as it
  // was; the values in memory never change.  When the file's encoding (code
  // page 932) cannot hold a character of a value, the character is written
  // as "?" and the success carries a warning saying which values (the first
  // time only).
  TResult Save(const QString& path) const;

  // The same two steps on an INI file already in memory.
  void ReadFrom(const TIniFile& ini);
  void WriteTo(TIniFile& ini) const;

 private:
  THistoryLists& Lists() const;

  // Set by Load() when the file exists but could not be read: the file it
  // refuses to write, and why.
  QString unreadablePath_;
  QString unreadableReason_;
  mutable bool toldUnwritable_ = false;
};
