#pragma once
// Starting the external programs (the Zelmo player, Transko, external
// players) without a shell: the program gets its arguments as they are, so
// no blank, quote or other character in a path can change what runs.  A
// Windows program (".exe", ".com", ".bat", any case) starts through wine when
// there is one (common/WineProgram.h says which), and the files handed to it
// are given as Windows paths on Wine's "Z:" drive.

#include <QString>
#include <QStringList>

namespace Launcher {

// Launch results as Windows reports them: 32 or more means it started.
inline constexpr int kStarted = 42;
inline constexpr int kFileNotFound = 2;
inline constexpr int kCouldNotStart = 5;
inline bool Started(int result) { return result >= 32; }

struct TCommand {
  QString program;
  QStringList arguments;
};

// Does |program| name a Windows program?
bool IsWindowsProgram(const QString& program);

// The command that runs |program| with |files| (paths, converted for a
// Windows program under wine) followed by |options| (as they are).
TCommand Build(const QString& program, const QStringList& files, const QStringList& options = {});

// Starts the command without waiting, in a session of its own (Qt starts
// detached programs so), so that it outlives us as a program started from
// the desktop does; a launch result.
int StartDetached(const QString& program, const QStringList& files, const QStringList& options = {});

// "*x *p \"a b\"" → {"*x", "*p", "a b"}: options typed as one command-line
// text, split the way a Windows program splits its command line.
QStringList SplitOptions(const QString& options);

}  // namespace Launcher
