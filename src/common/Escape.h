#pragma once
// The escapes through which one-line texts (search boxes, confirmation
// questions, Zelmo command arguments) carry characters they cannot hold.

#include <QString>

enum TEscapeFlag : int {
  efBrackets = 1,  // "[" ↔ "&scl;", "]" ↔ "&scg;"
  efQuote = 2,     // '"' ↔ "&quot;"
  efMarkup = 4,    // "&" ↔ "&amp;", "<" ↔ "&lt;", ">" ↔ "&gt;", '"' ↔ "&quot;"
  efControl = 8,   // CR LF ↔ "\n", TAB ↔ "\t", the character 0 ↔ "\l"
};

// Escaping applies flag 4 first (so the "&" of the other escapes is not
// escaped again), then 1, 2 and 8.
QString EscapeText(const QString& text, int flags);

// Unescaping applies 1, 2, 4, then 8.  Inside flag 4 "&amp;" is resolved last,
// so "&amp;lt;" gives "&lt;" and not "<".
QString UnescapeText(const QString& text, int flags);

// |text| as a question or a status line shows it: its first |maxChars|
// characters and "…" when it is longer (a surrogate pair is never split),
// so that a long text does not make a message box wider than the screen.
// The text itself is never shortened by this; only what is shown.
QString ShortenForDisplay(const QString& text, qsizetype maxChars);
