#pragma once
// Reading and writing whole files, with the Japanese messages the user sees
// when that fails.  Every file the program writes goes through
// WriteFileAtomically: the new content replaces the old one in one step, so
// a crash, a full disk or a refused write leaves the old file as it was.

#include <QByteArray>
#include <QString>

// Writes |bytes| to |path| atomically.  On failure returns false, leaves any
// existing file untouched and puts a Japanese explanation into
// |errorMessage| (when given).  The folder must exist.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* errorMessage);

// Reads the whole file at |path|.  On failure (missing, a folder, not
// readable) returns false and puts a Japanese explanation into |errorMessage|.
bool ReadFileBytes(const QString& path, QByteArray* bytes, QString* errorMessage);
