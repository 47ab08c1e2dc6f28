#pragma once
// Reading and writing whole files, with the Japanese messages the user sees
// when that fails.  Every file the program writes goes through
// WriteFileAtomically.
//
// A write never leaves a file half written: the new content goes into a
// temporary file beside the target, every write, the sync to disk and the
// close are checked, and only then is the temporary file renamed over the
// target.  A full disk, a quota, a short write or a failing sync leaves the
// old file as it was and is reported.  The saved file keeps its permissions,
// owner and group; a symbolic link is kept and its target written.  A file
// with several hard links is written in place instead (after a backup copy
// beside it, restored when the write fails), so every link sees the new
// content.
//
// File names may hold bytes that are not UTF-8 (see common/PathBytes.h);
// every function here reaches such files.

#include "common/Result.h"

#include <QByteArray>
#include <QString>

#include <cerrno>
#include <climits>

// The largest file ReadFileBytes reads (512 MiB).  The editor addresses
// characters and bytes with 32-bit integers; with this limit even a file of
// bare line feeds, whose line ends double to CR LF when it is saved, stays
// far below the largest such offset.
constexpr qint64 kMaxFileBytes = qint64(512) * 1024 * 1024;

// Who may read a file the writer creates.
enum class TNewFileAccess {
  // 0666 less the umask, as any program's new file; an existing file keeps
  // its permissions.  Documents: the user decides.
  Umask,
  // The user alone (0600), for what the program keeps of the user's text
  // behind the scenes; an existing file also loses any group and other bits.
  OwnerOnly,
};

// Writes |bytes| to |path|.  A failure leaves any existing file as it was
// and carries a Japanese explanation.  The folder must exist.
//
// A save that was cut off (the program killed, the machine down) leaves its
// hidden temporary file beside the target; the next save of the same file
// removes such leftovers (see RemoveStaleTemporaries in FileIO.cpp for which).
TResult WriteFileAtomically(const QString& path, const QByteArray& bytes,
                            TNewFileAccess access = TNewFileAccess::Umask);

// A whole file's bytes, or why they could not be read: |message| for the
// user, |reason| the cause alone, without the file's name or advice
// ("フォルダです。"), for callers that word their own message.
struct TFileBytes : TResultWith<QByteArray> {
  QString reason;
};

// Reads the whole file at |path|.  Fails when it is missing, a folder, not
// a plain file, not readable or larger than kMaxFileBytes.
TFileBytes ReadFileBytes(const QString& path);

// Why no file can be written in |folder| (a full disk, no permission …),
// found by creating, writing and removing a small hidden file there; empty
// when that works.  For failures whose cause the failing call did not say
// (a lock file that could not be made).
QString WhyNothingCanBeWrittenIn(const QString& folder);

// Is |path| a plain file (symbolic links followed)?  |size| (when given)
// receives its size.  Unlike QFileInfo, reaches names that are not UTF-8.
bool IsPlainFile(const QString& path, qint64* size = nullptr);

// Creates |folder| and every missing folder above it for the user alone
// (0700): they hold the user's settings or unsaved text.  A folder that
// exists keeps its permissions, unless |tighten| is set and it is the
// user's own (not a symbolic link): then group and others lose access.
// True when |folder| is a folder afterwards.
bool MakePrivateFolder(const QString& folder, bool tighten = false);

// Creates |path| empty and readable by the user alone (0600) when nothing
// is there yet, so the writer, which keeps an existing file's permissions,
// keeps it private.  False when it could not be created (the writer then
// reports why).
bool CreatePrivateFileIfMissing(const QString& path);

// The Japanese text for a system error number, as the messages above use
// it ("ディスクの空き容量が不足しています。").  Never empty.
QString SystemErrorText(int errorNumber);

// ---------------------------------------------------------------------------
// Test seam: the writer's writes fail the way a full disk makes them fail.
// Active while a TScopedWriteFaults lives (one at a time, any thread).
struct TWriteFaults {
  // Writes succeed for this many bytes in all (the write that crosses the
  // mark is cut short there), then fail with |error|.  -1: never.
  qint64 failAfterBytes = -1;
  int error = ENOSPC;
  // How many writes fail before writing works again (a disk that gets
  // space back); by default every one.
  int failures = INT_MAX;
  // When not 0, every sync to disk fails with this error.
  int syncError = 0;
};

class TScopedWriteFaults {
 public:
  explicit TScopedWriteFaults(const TWriteFaults& faults);
  ~TScopedWriteFaults();
  TScopedWriteFaults(const TScopedWriteFaults&) = delete;
  TScopedWriteFaults& operator=(const TScopedWriteFaults&) = delete;
};
