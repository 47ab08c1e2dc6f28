#pragma once
// The text the special-syntax palette inserts for a command: the starred
// command word, its content in double quotes and, for TEXT and MARK, the
// wait suffix, one line per step of a marquee wipe.

#include <QString>

enum TWipeKind { wkNone = 0, wkMarqueeRight = 1, wkMarqueeLeft = 2 };

// The marquee to the right moves a text of at most this many code page 932
// bytes: line n holds n spaces before it, for n = 1 … kMarqueeWidth - bytes.
inline constexpr int kMarqueeWidth = 127;
// The marquee to the left writes at most this many bytes of the rest.
inline constexpr int kMarqueeRestBytes = 999;

// |command| "HEAD" … "COLR", |content| the box's text, |suffix| what
// follows TEXT and MARK.  Empty when there is nothing to insert (a right
// marquee of a content of 127 bytes or more, a left marquee of an empty one).
QString CommandText(const QString& command, const QString& content, const QString& suffix, TWipeKind wipe);
