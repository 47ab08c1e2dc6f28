// FormatDateTime's specifiers with the Japanese locale, on fixed dates.

#include "scripthost/ScriptDateTime.h"

#include <gtest/gtest.h>

namespace {

struct FormatCase {
  const char* format;
  const char* expected;
};

// Tuesday 5 March 2024, 07:08:09.045 (a leap year, single-digit fields).
const QDateTime kMorning(QDate(2024, 3, 5), QTime(7, 8, 9, 45));
// Sunday 13 December 2026, 23:59:01.300.
const QDateTime kNight(QDate(2026, 12, 13), QTime(23, 59, 1, 300));

TEST(ScriptDateTime, EverySpecifierOfTheJapaneseLocale) {
  const FormatCase cases[] = {
      {"d dd ddd dddd", "5 05 火 火曜日"},
      {"ddddd", "2024/03/05"},
      {"dddddd", "2024年3月5日"},
      {"m mm mmm mmmm", "3 03 3 3月"},
      {"yy yyyy y yyy", "24 2024 24 2024"},
      {"h hh n nn s ss", "7 07 8 08 9 09"},
      {"h:m hh:mm:ss", "7:8 07:08:09"},
      {"hh\"時\"mm\"分\"", "07時08分"},
      {"z zzz", "45 045"},
      {"t tt", "7:08 7:08:09"},
      {"c", "2024/03/05 7:08:09"},
      {"h am/pm hh AM/PM h a/p h A/P h ampm", "7 am 07 AM 7 a 7 A 7 午前"},
      {"gg g e ee", "令和 令 6 06"},
      {"yyyy/mm/dd", "2024/03/05"},
      {"'yyyy' \"dd\" x", "yyyy dd x"},
      {"'unterminated", "unterminated"},
      {"ドレミ b f", "ドレミ b f"},
      {"DD/MM/YYYY HH:NN", "05/03/2024 07:08"},
  };
  for (const FormatCase& c : cases)
    EXPECT_EQ(ScriptDateTime::Format(QString::fromUtf8(c.format), kMorning), QString::fromUtf8(c.expected)) << c.format;
}

TEST(ScriptDateTime, TwelveHourClockAndMinutesAfterHours) {
  const FormatCase cases[] = {
      {"h:nn am/pm", "11:59 pm"},
      {"hh ampm", "11 午後"},
      {"hh", "23"},
      {"ampm h", "午後 23"},  // a marker before the hour does not make it 12-hour
      {"h mm", "23 59"},
      {"mm h", "12 23"},
      {"dddd", "日曜日"},
  };
  for (const FormatCase& c : cases)
    EXPECT_EQ(ScriptDateTime::Format(QString::fromUtf8(c.format), kNight), QString::fromUtf8(c.expected)) << c.format;
  EXPECT_EQ(ScriptDateTime::Format(QStringLiteral("h am/pm"), QDateTime(QDate(2024, 1, 1), QTime(0, 30))),
            QStringLiteral("12 am"));
  EXPECT_EQ(ScriptDateTime::Format(QStringLiteral("h am/pm"), QDateTime(QDate(2024, 1, 1), QTime(12, 0))),
            QStringLiteral("12 pm"));
}

TEST(ScriptDateTime, ErasChangeOnTheirFirstDay) {
  struct EraCase {
    QDate date;
    const char* name;
    int year;
  };
  const EraCase cases[] = {
      {QDate(2019, 4, 30), "平成", 31}, {QDate(2019, 5, 1), "令和", 1},  {QDate(1989, 1, 7), "昭和", 64},
      {QDate(1989, 1, 8), "平成", 1},   {QDate(1926, 12, 24), "大正", 15}, {QDate(1926, 12, 25), "昭和", 1},
      {QDate(1912, 7, 30), "大正", 1},  {QDate(1868, 1, 1), "明治", 1},
  };
  for (const EraCase& c : cases) {
    const ScriptDateTime::TEra era = ScriptDateTime::EraOf(c.date);
    EXPECT_EQ(era.Name, QString::fromUtf8(c.name)) << c.date.toString().toStdString();
    EXPECT_EQ(era.ShortName, QString::fromUtf8(c.name).left(1));
    EXPECT_EQ(era.Year, c.year) << c.date.toString().toStdString();
  }
  const ScriptDateTime::TEra before = ScriptDateTime::EraOf(QDate(1800, 6, 1));
  EXPECT_TRUE(before.Name.isEmpty());
  EXPECT_EQ(before.Year, 1800);
  EXPECT_EQ(ScriptDateTime::Format(QStringLiteral("ggee年"), QDateTime(QDate(1989, 1, 8), QTime())),
            QStringLiteral("平成01年"));
}

}  // namespace
