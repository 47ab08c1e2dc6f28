#pragma once
// The Wine prefix the Zelmo programs are installed in, as far as this program
// needs it: values of the user's registry (read only, from "user.reg") and
// the mapping between Windows paths and Linux paths.

#include <QString>

class TWinePrefix {
 public:
  // |prefix|: the prefix folder; empty means "$WINEPREFIX", else "~/.wine".
  explicit TWinePrefix(QString prefix = {});

  const QString& Folder() const { return folder_; }

  // The string value |name| of the key |key| ("Software\\Common\\Path") in
  // the prefix's user registry; key and value names compare without regard
  // to case.  Empty when the file, the key or the value is missing or the
  // file cannot be read (|error|, when given, then says why).
  //
  // Values once read are kept, process-wide, until the file changes (its
  // identity, size, modification or change time): the program asks each
  // time its window comes to the front, and a prefix's registry can be
  // megabytes long.
  QString ReadUserValue(const QString& key, const QString& name, QString* error = nullptr) const;
  // How many times a registry file has been read so far (for tests).
  static int RegistryReads();

  // "C:\\Program Files\\Zelmo\\Zelmo.exe" → the Linux path behind the
  // prefix's drive link "dosdevices/c:"; each part of the path is matched
  // without regard to case, as Windows programs expect; "." and ".." are
  // resolved as Windows does, never above the drive's root.  A path that is not
  // a Windows drive path is returned as it is; a drive without a link gives
  // the empty string.
  QString ToLinuxPath(const QString& windowsPath) const;

  // Is |path| a Windows drive path ("C:\\…", "z:/…")?
  static bool IsWindowsPath(const QString& path);
  // An absolute Linux path as Wine programs see it on the "Z:" drive
  // ("/tmp/a b.zmo" → "Z:\\tmp\\a b.zmo").
  static QString ToWindowsPath(const QString& linuxPath);

  // The value text of one line of a registry file ("\"C:\\\\a\"" → "C:\\a"),
  // with Wine's escapes (\\, \", \n, \t, \xNNNN) undone.
  static QString UnescapeRegString(QStringView quoted);

 private:
  // The value |name| of the key |key| in the registry file's |text|.
  static QString FindValue(const QString& text, const QString& key, const QString& name);

  QString folder_;
};
