#pragma once
// The date and time formatting scripts use (FormatDateTime), with the
// Japanese locale's names, separators, formats and eras.
//
// Specifiers (letters in any case): d dd ddd dddd ddddd dddddd, m mm mmm
// mmmm (m and mm are minutes right after h or hh), yy yyyy, h hh, n nn,
// s ss, z zzz, t tt, c, am/pm a/p ampm, g gg, e ee, "/" and ":"; text in
// single or double quotes is copied without its quotes; anything else is
// copied as it is.

#include "vad/VADTypes.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace ScriptDateTime {

// The Japanese era |date| falls in: its name ("令和"), its one-letter
// abbreviation ("令") and the year within it (1 for the era's first year).
// Dates before the first modern era give empty names and the Gregorian year.
struct TEra {
  QString Name;
  QString ShortName;
  int Year = 0;
};
TEra EraOf(const QDate& date);

// |format| written for the local date and time |when|.
QString Format(const QString& format, const QDateTime& when);
// The same, or nothing when the text would take more than |maxBytes|
// bytes in code page 932; a format that would give a longer text is
// refused before the text is built.  Time and memory grow in proportion
// to the format and the text; |poll| is called every few thousand
// characters of either, so that a long format can be abandoned.
std::optional<QString> Format(const QString& format, const QDateTime& when, qsizetype maxBytes,
                              const TVADPoll& poll = {});

}  // namespace ScriptDateTime
