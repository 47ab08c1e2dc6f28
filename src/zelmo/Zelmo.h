#pragma once
// The Zelmo programs: where the Zelmo player, the Transko converter and the
// Zelmo manual are installed.  The three paths live in the per-user store
// shared with the Zelmo programs (organisation "Common", application "Path":
// the registry key "Software\\Common\\Path" on Windows, ~/.config/Common/
// Path.conf here); when that store has no value, the same key of the Wine
// prefix's registry is read, so programs installed under Wine are found.
// TZelmo holds no state: every answer is read afresh.

#include <QString>

class TZelmo {
 public:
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

  // The stored value of |name| as a Linux path (a Windows path from the Wine
  // registry turned into one), existing file or not; empty when none.
  static QString StoredPath(const char* name);
  static QString GetPath(const char* name);
  static bool SetPath(const char* name, const QString& path);
};
