#pragma once
// The Windows Japanese fonts the program asks for by name ("ＭＳ ゴシック",
// "ＭＳ Ｐゴシック") and the installed fonts that stand in for them on Linux.

#include <QFont>
#include <QString>

// Registers the stand-ins as Qt font substitutions, so any font asked for by
// one of the Windows names finds a Japanese font.  Called once at start.
void InstallJapaneseFontSubstitutions();

// A font of |family| at |pixelSize|.  When |family| is not installed the
// first installed stand-in is named directly: Qt's own substitution lookup
// for a missing family is far slower, and every distinct font pays it.
QFont JapaneseFont(const QString& family, int pixelSize);

inline QString FixedFontName() { return QStringLiteral("ＭＳ ゴシック"); }
inline QString UiFontName() { return QStringLiteral("ＭＳ Ｐゴシック"); }
