#pragma once
// The system folders the program offers to open.  On Linux the Windows and
// System folders are those of the Wine prefix the Zelmo programs run in.

#include <QString>
#include <QStringList>

class TDirInfo {
 public:
  // With a trailing separator; empty when the folder does not exist.
  static QString WindowsDir();
  static QString SystemDir();
  static QString DocumentsDir();
  static QString TempDir();
  // "$WINEPREFIX", else "~/.wine".
  static QString WinePrefix();

  // A new, empty file in |folder| named |prefix| + random letters + "." +
  // |extension|, created exclusively (never an existing file, readable by
  // the user alone); its path, or empty when none could be created.  The
  // file is the caller's: fill it, hand it on, delete it.
  static QString MakeTempFileName(const QString& folder, const QString& prefix, const QString& extension);

  // Removes files MakeTempFileName made in |folder| with |prefix| and one of
  // |extensions| that nobody touched for |maxAgeSeconds|: files handed to
  // another program, which may read them at any time while it runs, so
  // this program cannot remove them when it is done.  Only what is plainly
  // ours goes: the exact name pattern, a plain file with one link (never a
  // symbolic link or what it points to), owned by this user.  Returns how
  // many were removed.
  static int RemoveOldTempFiles(const QString& folder, const QString& prefix, const QStringList& extensions,
                                qint64 maxAgeSeconds);
};
