#pragma once
// Points QSettings' native user-scope files (the shared program-path store)
// at |folder| for the life of the object, then back to where they pointed
// before: the default, or the folder of an object made earlier that still
// lives.  Qt cannot say where the files point, so these objects keep the
// chain themselves; made and ended in the reverse order, as scopes are.

#include <QString>

class TScopedSettingsPath {
 public:
  explicit TScopedSettingsPath(const QString& folder);
  ~TScopedSettingsPath();
  TScopedSettingsPath(const TScopedSettingsPath&) = delete;
  TScopedSettingsPath& operator=(const TScopedSettingsPath&) = delete;

 private:
  QString previous_;
};
