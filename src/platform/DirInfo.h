#pragma once
// The system folders the program offers to open.  On Linux the Windows and
// System folders are those of the Wine prefix the Zelmo programs run in.

#include <QString>

class TDirInfo {
 public:
  // With a trailing separator; empty when the folder does not exist.
  static QString WindowsDir();
  static QString SystemDir();
  static QString DocumentsDir();
  static QString TempDir();
  // "$WINEPREFIX", else "~/.wine".
  static QString WinePrefix();
};
