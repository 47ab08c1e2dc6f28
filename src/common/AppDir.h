#pragma once
// The program's own folder: where the settings file "Orlenta.env" and the
// "Script" folder live.

#include <QString>

// The folder, always absolute and with a trailing "/":
//  1. $ORLENTA_HOME when it is set and not empty;
//  2. else the executable's folder when it holds an "Orlenta.env" (a
//     portable installation);
//  3. else the per-user configuration folder "Orlenta/" ($XDG_CONFIG_HOME,
//     normally ~/.config/Orlenta/).  It is not created here; writers create
//     it on first write.
QString AppDir();

// The executable's bare file name ("orlenta").
QString AppExeName();

// The folder holding the executable, with a trailing "/".
QString ExecutableDir();

// The rule of AppDir() on given inputs (any of them may be empty).
QString ResolveAppDir(const QString& orlentaHome, const QString& executableDir,
                      const QString& configHome);

// Appends "/" unless |path| already ends with one.
QString WithTrailingSlash(const QString& path);
