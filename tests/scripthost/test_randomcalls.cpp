// Random calls of every routine and object with extreme arguments: a run
// may end with a message, but never crashes, and the selection always
// stays inside the text.

#include "scripthost/ScriptDateTime.h"
#include "ScriptFixture.h"

#include <gtest/gtest.h>

#include <random>

namespace {

const char* const kNumbers[] = {"0",  "1",   "-1",  "11",         "12",          "60",
                                "94", "95",  "255", "2147483647", "-2147483648", "4294967356",
                                "9223372036854775807", "-9223372036854775807 - 1"};
const char* const kStrings[] = {"''", "'o4d'", "'ox'", "'o'", "'d+r-m'", "'ドレミ'", "'ソ\\'", "Crlf", "SelText",
                                "'a' + Crlf + 'b'", "'h b a+'", "'yyyy/mm/dd gg e ampm'", "'\"''x'"};
const char* const kCalls[] = {
    "insertText(%s, %s);",       "SelText := %s;",
    "SelStart := %n;",           "SelLength := %n;",
    "NoteType := %n;",           "Update := %n;",
    "ResetRelativeNote(%n);",    "SelText := NoteToChar(%n);",
    "SelText := NoteToCharOctave(%n, %n);", "SelText := NoteToCharRelative(%n);",
    "SelText := IntToStr(CharToNote(%s));", "SelText := IntToStr(NoteFlatSharp(%n));",
    "SelText := IntToStr(Random(%n));",     "SelText := IntToStr(IncParam(%n, %n));",
    "SelText := Replace(%s, %s, %s, %n);",  "SelText := FormatDateTime(%s);",
    "SelText := ExchangeNoteType(%s, %n, %n);", "SelText := Separator + EditingFile;",
};

QString Statement(std::mt19937& rng) {
  auto pick = [&rng](const auto& table) {
    return QString::fromUtf8(table[std::uniform_int_distribution<size_t>(0, std::size(table) - 1)(rng)]);
  };
  QString call = pick(kCalls), out;
  for (qsizetype i = 0; i < call.size(); ++i) {
    if (call[i] == u'%' && i + 1 < call.size()) {
      out += call[i + 1] == u'n' ? pick(kNumbers) : pick(kStrings);
      ++i;
    } else {
      out += call[i];
    }
  }
  return out;
}

TEST(ScriptRandomCalls, RunsEndCleanlyAndSelectionsStayInTheText) {
  std::mt19937 rng(20261215);
  int completed = 0, failed = 0;
  for (int round = 0; round < 300; ++round) {
    TScriptFixture f;
    f.doc.SetText(QStringLiteral("o4drm\nドレミ sol"));
    QString body;
    for (int i = 0; i < 5; ++i) body += Statement(rng) + u'\n';
    const QString message = f.RunBody(body);
    const int length = int(f.doc.Text().size());
    EXPECT_GE(f.doc.SelStart(), 0) << body.toStdString();
    EXPECT_LE(f.doc.SelStart() + f.doc.SelLength(), length) << body.toStdString();
    EXPECT_FALSE(f.doc.UpdateLocked()) << body.toStdString();
    EXPECT_GE(f.notes.NoteType(), 0);
    EXPECT_LE(f.notes.NoteType(), 2);
    (message.isEmpty() ? completed : failed)++;
  }
  // Both outcomes are exercised, so the checks above see real changes.
  EXPECT_GT(completed, 10);
  EXPECT_GT(failed, 10);
}

TEST(ScriptRandomCalls, AnyFormatTextIsWritten) {
  // Specifier letters, quotes and double-byte text in random order: the
  // formatter never reads past the end, and text without any specifier
  // letter comes back unchanged.
  const QString alphabet = QStringLiteral("dmyhnsztcgeapAMPM/:'\" 年表x");
  std::mt19937 rng(7);
  const QDateTime when(QDate(2024, 2, 29), QTime(0, 0, 0, 0));
  for (int round = 0; round < 2000; ++round) {
    QString format;
    const int n = std::uniform_int_distribution<int>(0, 24)(rng);
    for (int i = 0; i < n; ++i)
      format += alphabet[std::uniform_int_distribution<qsizetype>(0, alphabet.size() - 1)(rng)];
    const QString written = ScriptDateTime::Format(format, when);
    EXPECT_LE(written.size(), 40 * (format.size() + 1)) << format.toStdString();
  }
  EXPECT_EQ(ScriptDateTime::Format(QStringLiteral("年 表 x! ?"), when), QStringLiteral("年 表 x! ?"));
}

}  // namespace
