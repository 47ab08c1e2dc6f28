#pragma once
// The song title of a Zelmo text, as the preview panel of the file dialogs
// shows it.  Qt Core only, so the parsing builds and is checked headless.

#include <QString>

namespace SongTitleText {

// Shown when a text has no "*HEAD" command.
inline QString NoTitle() { return QStringLiteral("タイトルなし/不明"); }

// The text between the first "*HEAD" (with blanks and a double quote after
// it) and the last double quote of that line, or NoTitle().
QString Of(const QString& text);

}  // namespace SongTitleText
