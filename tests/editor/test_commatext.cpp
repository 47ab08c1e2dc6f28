// Comma text: the one-line form of string lists, both ways.

#include "editor/CommaText.h"

#include <gtest/gtest.h>

namespace {

QStringList L(std::initializer_list<const char*> items) {
  QStringList out;
  for (const char* s : items) out << QString::fromUtf8(s);
  return out;
}

TEST(SettingsCommaText, Writing) {
  struct Case {
    QStringList items;
    const char* text;
  } cases[] = {
      {L({}), ""},
      {L({""}), "\"\""},
      {L({"", ""}), ","},
      {L({"a", "", "b"}), "a,,b"},
      {L({"*x *p", "*e"}), "\"*x *p\",*e"},
      {L({"C:\\Program Files\\p.exe"}), "\"C:\\Program Files\\p.exe\""},
      {L({"say \"hi\""}), "\"say \"\"hi\"\"\""},
      {L({"a,b", "c"}), "\"a,b\",c"},
      {L({"tab\there"}), "\"tab\there\""},
      {L({"曲名　全角空白"}), "曲名　全角空白"},  // the ideographic space is not a blank
      {L({"/home/u/曲.zmo", "/home/u/b.zmo"}), "/home/u/曲.zmo,/home/u/b.zmo"},
  };
  for (const Case& c : cases) EXPECT_EQ(ToCommaText(c.items), QString::fromUtf8(c.text)) << c.text;
}

TEST(SettingsCommaText, Reading) {
  struct Case {
    const char* text;
    QStringList items;
  } cases[] = {
      {"", L({})},
      {"   ", L({})},
      {"\"\"", L({""})},
      {"a,b,c", L({"a", "b", "c"})},
      {"a b", L({"a", "b"})},                  // an unquoted blank splits
      {"  a , b  ", L({"a", "b"})},            // blanks around items skipped
      {"a,", L({"a", ""})},                    // a closing comma adds one empty item
      {"a, \t", L({"a", ""})},
      {",a", L({"", "a"})},
      {"a,,b", L({"a", "", "b"})},
      {",", L({"", ""})},
      {"\"a,b\",c", L({"a,b", "c"})},
      {"\"say \"\"hi\"\"\"", L({"say \"hi\""})},
      {"\"open", L({"open"})},                 // an unclosed quote runs to the end
      {"\"a\"b", L({"a", "b"})},
      {"a\x01" "b", L({"a", "b"})},            // control characters separate like blanks
      {"あ い,う", L({"あ", "い", "う"})},
      {"曲名　全角空白", L({"曲名　全角空白"})},
  };
  for (const Case& c : cases) EXPECT_EQ(FromCommaText(QString::fromUtf8(c.text)), c.items) << c.text;
}

TEST(SettingsCommaText, RoundTrips) {
  const QStringList lists[] = {
      L({}),
      L({""}),
      L({"", ""}),
      L({"a", "", "c", ""}),
      L({"C:\\Program Files\\Player\\play.exe %s", "zelmo", "\"quoted\""}),
      L({"line\r\nbreak", "tab\t", "comma,", " lead", "trail "}),
      L({"ｱｲｳ", "①②", "表"}),  // "表" ends with the byte 0x5C in code page 932
  };
  for (const QStringList& list : lists) EXPECT_EQ(FromCommaText(ToCommaText(list)), list) << ToCommaText(list).toStdString();
  // A NUL inside an item is an ordinary character to both directions.
  const QStringList withNul{QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"), QStringLiteral("c")};
  EXPECT_EQ(FromCommaText(ToCommaText(withNul)), withNul);
}

}  // namespace
