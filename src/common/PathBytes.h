#pragma once
// File names as the system stores them: bytes.  A Linux file name need not
// be valid UTF-8 (a song copied from an old Windows disk is often named in
// Shift-JIS), while Qt decodes names as UTF-8 and turns every byte it cannot
// decode into U+FFFD, so such a file could never be opened again.
//
// Here a name's bytes decode as UTF-8, and every byte that is not part of a
// valid UTF-8 sequence becomes the lone surrogate U+DC00 + byte (always
// U+DC80 … U+DCFF: such bytes are 0x80 or above).  Valid UTF-8 never decodes
// to a lone surrogate, so the mapping is reversible: Encode(Decode(bytes))
// gives the same bytes for every name.  A name that is valid UTF-8 decodes
// exactly as Qt decodes it.
//
// Qt's own file classes (QFile, QFileInfo, QDir) cannot reach a name with
// such bytes (they would write U+FFFD back); the program's own file access
// (common/FileIO.h) encodes names here.  String operations on paths
// (joining, cleaning, fileName()) keep the surrogates as they are.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

class QUrl;

namespace PathBytes {

// Bytes of a file name → the name as text (see above).
QString Decode(QByteArrayView bytes);
// The inverse: each lone U+DC80 … U+DCFF becomes its byte, the rest UTF-8.
QByteArray Encode(QStringView path);
// Does |path| hold bytes that Qt's file classes cannot reach?
bool HasRawBytes(QStringView path);

// The program's arguments after the program's name, decoded from the
// process's own argument bytes (QCoreApplication::arguments() replaces the
// bytes of a name that is not UTF-8).
QStringList Arguments(int argc, const char* const* argv);

// The local file a dropped "file:" URL names, with the bytes of its
// percent-escapes kept; empty when |url| is not a local file.
QString LocalFile(const QUrl& url);

}  // namespace PathBytes
