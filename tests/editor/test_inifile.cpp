// The INI reader and writer: the reading rules, typed values, rewriting in
// first-seen order with unknown content kept, line breaks inside values,
// and files full of garbage.

#include "common/Codec.h"
#include "editor/IniFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <random>

namespace {

TIniFile FromText(const char* utf8) {
  TIniFile ini;
  ini.SetText(QString::fromUtf8(utf8));
  return ini;
}

TEST(SettingsIniFile, ReadingRules) {
  const TIniFile ini = FromText(
      "orphan=before any section\r\n"
      "[ Personal ]\r\n"
      "  YourName  =  山田 太郎  \r\n"
      "; MailAddr=commented@out\r\n"
      "\tMailAddr=a=b@example.jp\r\n"
      "\r\n"
      "Quoted=\"kept literally\"\n"
      "Empty=\r"
      "no equals sign here\r\n"
      "[zelmoenv]\n"
      "CommandStr=*x *p\n"
      "commandstr=second one is ignored\n");
  struct Case {
    const char* section;
    const char* key;
    const char* expected;  // nullptr: missing
  } cases[] = {
      {"Personal", "YourName", "山田 太郎"},
      {"PERSONAL", "yourname", "山田 太郎"},
      {"Personal", "MailAddr", "a=b@example.jp"},  // the key ends at the first "="
      {"Personal", "Quoted", "\"kept literally\""},
      {"Personal", "Empty", ""},
      {"Personal", "; MailAddr", nullptr},
      {"Personal", "no equals sign here", nullptr},
      {"ZelmoENV", "CommandStr", "*x *p"},
      {"Personal", "orphan", nullptr},
      {"", "orphan", nullptr},
      {"Nowhere", "YourName", nullptr},
  };
  for (const Case& c : cases) {
    const QString section = QString::fromUtf8(c.section);
    const QString key = QString::fromUtf8(c.key);
    EXPECT_EQ(ini.ValueExists(section, key), c.expected != nullptr) << c.section << "/" << c.key;
    EXPECT_EQ(ini.ReadString(section, key, QStringLiteral("<default>")),
              c.expected ? QString::fromUtf8(c.expected) : QStringLiteral("<default>"))
        << c.section << "/" << c.key;
  }
  EXPECT_EQ(ini.Sections(), (QStringList{QStringLiteral("Personal"), QStringLiteral("zelmoenv")}));
}

TEST(SettingsIniFile, Integers) {
  struct Case {
    const char* text;
    std::optional<int> value;
  } cases[] = {
      {"0", 0},          {"42", 42},           {"-1", -1},          {"+7", 7},
      {"$FF", 255},      {"$ff", 255},         {"0x10", 16},        {"-$10", -16},
      {"$00800000", 0x800000},                 {"$0080000008", int(0x80000008u)},  // a system colour
      {"$FFFFFFFF", -1}, {"2147483647", 2147483647},                {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt},            {"$100000000", std::nullopt},
      {"", std::nullopt}, {"$", std::nullopt}, {"-", std::nullopt},  {"12a", std::nullopt},
      {"1 2", std::nullopt}, {"abc", std::nullopt}, {"1.5", std::nullopt}, {"０", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(TIniFile::ParseInteger(QString::fromUtf8(c.text)), c.value) << c.text;

  const TIniFile ini = FromText("[S]\nnum=$20\nbad=twelve\nyes=5\nno=0\nnotbool=yes\n");
  EXPECT_EQ(ini.ReadInteger(u"S", u"num", -9), 32);
  EXPECT_EQ(ini.ReadInteger(u"S", u"bad", -9), -9);
  EXPECT_EQ(ini.ReadInteger(u"S", u"missing", -9), -9);
  EXPECT_TRUE(ini.ReadBool(u"S", u"yes", false));
  EXPECT_FALSE(ini.ReadBool(u"S", u"no", true));
  EXPECT_TRUE(ini.ReadBool(u"S", u"notbool", true));
  EXPECT_FALSE(ini.ReadBool(u"S", u"notbool", false));
  EXPECT_TRUE(ini.ReadBool(u"S", u"missing", true));
}

TEST(SettingsIniFile, RewriteKeepsOrderAndUnknownContent) {
  TIniFile ini = FromText(
      "; a comment that does not survive\r\n"
      "[Script]\r\n"
      "Last=run.p2s\r\n"
      "   \x01\x02 odd line\r\n"
      "[personal]\r\n"
      "HomePage=http://old\r\n"
      "YOURNAME=old\r\n"
      "[Script]\r\n"
      "Count=3\r\n");
  ini.WriteString(u"Personal", u"YourName", QStringLiteral("新"));
  ini.WriteString(u"Personal", u"MailAddr", QStringLiteral("m@x"));
  ini.WriteInteger(u"Coloring", u"0", 128);
  EXPECT_EQ(ini.Text(), QString::fromUtf8(
                            "[Script]\r\n"
                            "Last=run.p2s\r\n"
                            "\x01\x02 odd line\r\n"
                            "Count=3\r\n"
                            "\r\n"
                            "[personal]\r\n"
                            "HomePage=http://old\r\n"
                            "YOURNAME=新\r\n"
                            "MailAddr=m@x\r\n"
                            "\r\n"
                            "[Coloring]\r\n"
                            "0=128\r\n"
                            "\r\n"));
  // Reading the rewritten text again gives the same content.
  TIniFile again;
  again.SetBytes(ini.Bytes());
  EXPECT_EQ(again.Text(), ini.Text());
}

TEST(SettingsIniFile, LineBreaksInValuesCannotBreakTheFile) {
  TIniFile ini;
  const QString sneaky = QStringLiteral("first\r\n[Injected]\r\nYourName=evil\nlast\r");
  ASSERT_TRUE(ini.WriteString(u"Personal", u"Note", sneaky));
  ASSERT_TRUE(ini.WriteString(u"Personal", u"After", QStringLiteral("ok")));
  ASSERT_TRUE(ini.WriteStrings(u"Enumlog", u"0", {QStringLiteral("a\r\nb"), QStringLiteral("c")}));

  TIniFile read;
  read.SetBytes(ini.Bytes());
  EXPECT_EQ(read.Sections(), (QStringList{QStringLiteral("Personal"), QStringLiteral("Enumlog")}));
  EXPECT_EQ(read.ReadString(u"Personal", u"Note"), sneaky);
  EXPECT_EQ(read.ReadString(u"Personal", u"After"), QStringLiteral("ok"));
  EXPECT_EQ(read.ReadStrings(u"Enumlog", u"0"), (QStringList{QStringLiteral("a\r\nb"), QStringLiteral("c")}));
  EXPECT_FALSE(read.ValueExists(u"Injected", u"YourName"));
  // Every entry is still one line: two headers, three entries, two blank
  // lines, and no CR or LF outside the line ends.
  const QStringList lines = ini.Text().split(QStringLiteral("\r\n"));
  EXPECT_EQ(lines.size(), 8);  // the text ends with a line end
  for (const QString& line : lines) EXPECT_FALSE(line.contains(u'\r') || line.contains(u'\n'));
}

TEST(SettingsIniFile, NamesTheFileCannotHoldAreRefused) {
  TIniFile ini;
  struct Case {
    const char* section;
    const char* key;
  } refused[] = {
      {"S", ""}, {"S", "a=b"}, {"S", ";comment"}, {"S", "[x"}, {"S", "two\nlines"},
      {"", "k"}, {"a\r\nb", "k"}, {"  ", "k"},
  };
  for (const Case& c : refused)
    EXPECT_FALSE(ini.WriteString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QStringLiteral("v")))
        << c.section << "/" << c.key;
  EXPECT_TRUE(ini.Text().isEmpty());
  // Surrounding blanks are not part of a name, as when reading.
  ASSERT_TRUE(ini.WriteString(u" S ", u" k ", QStringLiteral("v")));
  EXPECT_EQ(ini.Text(), QStringLiteral("[S]\r\nk=v\r\n\r\n"));
}

TEST(SettingsIniFile, EraseAndDelete) {
  TIniFile ini = FromText("[A]\nx=1\ny=2\n[B]\nz=3\n");
  EXPECT_TRUE(ini.DeleteKey(u"a", u"X"));
  EXPECT_FALSE(ini.DeleteKey(u"A", u"x"));
  EXPECT_TRUE(ini.EraseSection(u"b"));
  EXPECT_FALSE(ini.SectionExists(u"B"));
  EXPECT_EQ(ini.Keys(u"A"), QStringList{QStringLiteral("y")});
}

TEST(SettingsIniFile, GarbageAndBinaryNeverCrashAndSurviveARewrite) {
  std::mt19937 random(1004);
  for (int round = 0; round < 300; ++round) {
    QByteArray bytes = "[ZelmoENV]\r\nKeymap=1\r\n";
    const int length = int(random() % 400);
    for (int i = 0; i < length; ++i) {
      const int pick = int(random() % 10);
      bytes.append(pick == 0 ? '\n' : pick == 1 ? '[' : pick == 2 ? '=' : pick == 3 ? ']' : char(random() % 256));
    }
    TIniFile ini;
    ini.SetBytes(bytes);
    // The leading section always reads, whatever follows it.
    ASSERT_TRUE(ini.SectionExists(u"ZelmoENV"));
    ini.WriteString(u"Personal", u"YourName", QStringLiteral("名前"));
    TIniFile again;
    again.SetBytes(ini.Bytes());
    // What was read survives a rewrite unchanged, and the new value is there.
    ASSERT_EQ(again.Text(), ini.Text()) << bytes.toHex().toStdString();
    ASSERT_EQ(again.ReadString(u"Personal", u"YourName"), QStringLiteral("名前"));
  }
  // Raw bytes that are not code page 932 come back byte for byte.
  const QByteArray odd("[S]\r\nk=\x82\x80\x85\x40\xff\r\n\r\n");
  TIniFile ini;
  ini.SetBytes(odd);
  EXPECT_EQ(ini.Bytes(), odd);
}

TEST(SettingsIniFile, FileFromAUnicodeEditor) {
  TIniFile ini;
  ini.SetBytes(QByteArray("\xEF\xBB\xBF[Personal]\r\nYourName=") + QString::fromUtf8("山田").toUtf8() + "\r\n");
  EXPECT_EQ(ini.Encoding(), TIniEncoding::Utf8WithBom);
  EXPECT_EQ(ini.ReadString(u"Personal", u"YourName"), QString::fromUtf8("山田"));
  // Written back as it came: UTF-8 with its byte order mark.
  EXPECT_EQ(ini.Bytes(), QByteArray("\xEF\xBB\xBF[Personal]\r\nYourName=\xE5\xB1\xB1\xE7\x94\xB0\r\n\r\n"));
}

// A UTF-8 file holds what code page 932 cannot.  Written back as code page
// 932, "[♪]" would have become a second "[?]" and the two sections merged
// when read again.
TEST(SettingsIniFile, UnicodeFilesKeepEveryCharacterAndStrayByte) {
  struct Case {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"the fuzzer's find: a stray byte as a section name, then [?]",
       QByteArray("\xEF\xBB\xBF[\xCE]\n=\n[?]\n=(")},
      {"a note and an emoji beside a [?] section",
       QByteArray("\xEF\xBB\xBF[\xE2\x99\xAA]\r\nk=\xF0\x9F\x8E\xB5 \xE2\x99\xAA\r\n[?]\r\nk=?\r\n")},
      {"cut and overlong sequences, an encoded surrogate",
       QByteArray("\xEF\xBB\xBF[s]\r\nk=\xE2\x99 \xC0\xAF \xED\xA0\x80 \xF4\x90\x80\x80 \xFF\r\n")},
  };
  for (const Case& c : cases) {
    TIniFile first;
    first.SetBytes(c.bytes);
    const QByteArray written = first.Bytes();
    EXPECT_TRUE(written.startsWith("\xEF\xBB\xBF")) << c.name;
    EXPECT_TRUE(first.Unwritable().isEmpty()) << c.name;
    TIniFile second;
    second.SetBytes(written);
    EXPECT_EQ(second.Sections(), first.Sections()) << c.name;
    EXPECT_EQ(second.Sections().size(), first.Sections().size()) << c.name;
    for (const QString& section : first.Sections())
      for (const QString& key : first.Keys(section))
        EXPECT_EQ(second.ReadString(section, key), first.ReadString(section, key)) << c.name;
    EXPECT_EQ(second.Bytes(), written) << c.name;
  }
  // The stray bytes come back exactly.
  TIniFile ini;
  ini.SetBytes(cases[2].bytes);
  EXPECT_EQ(ini.Bytes(), QByteArray("\xEF\xBB\xBF[s]\r\nk=\xE2\x99 \xC0\xAF \xED\xA0\x80 \xF4\x90\x80\x80 \xFF\r\n\r\n"));
  TIniFile note;
  note.SetBytes(cases[1].bytes);
  EXPECT_EQ(note.ReadString(QString::fromUtf8("♪"), u"k"), QString::fromUtf8("🎵 ♪"));
  EXPECT_EQ(note.ReadString(u"?", u"k"), QStringLiteral("?"));
}

// A code page 932 file stays one, and a new file is one; what it cannot
// hold is listed, so the caller can say so.
TEST(SettingsIniFile, CodePageFilesListWhatTheyCannotHold) {
  TIniFile ini;
  ini.SetBytes("[Personal]\r\nYourName=a\r\n");
  EXPECT_EQ(ini.Encoding(), TIniEncoding::Cp932);
  EXPECT_TRUE(ini.Unwritable().isEmpty());
  ini.WriteString(u"Personal", u"YourName", QString::fromUtf8("🎵"));
  ini.WriteString(u"Personal", u"MailAddr", QStringLiteral("a@example.jp"));
  EXPECT_EQ(ini.Unwritable(), QStringList{QStringLiteral("[Personal] YourName")});
  EXPECT_EQ(ini.Bytes(), QByteArray("[Personal]\r\nYourName=?\r\nMailAddr=a@example.jp\r\n\r\n"));
  EXPECT_EQ(TIniFile().Encoding(), TIniEncoding::Cp932);
}

TEST(SettingsIniFile, FileLoadAndSave) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TIniFile missing(dir.filePath(QStringLiteral("none.ini")));
  QString error;
  EXPECT_TRUE(missing.Load(&error));
  EXPECT_TRUE(missing.Sections().isEmpty());

  TIniFile folder(dir.path());
  EXPECT_FALSE(folder.Load(&error));
  EXPECT_TRUE(error.contains(QStringLiteral("フォルダ"))) << error.toStdString();

  TIniFile ini(dir.filePath(QStringLiteral("a.ini")));
  ini.WriteString(u"S", u"k", QStringLiteral("値"));
  ASSERT_TRUE(ini.Save(&error)) << error.toStdString();
  QFile file(ini.FileName());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("[S]\r\nk=\x92\x6c\r\n\r\n"));  // code page 932, CR LF
  TIniFile back(ini.FileName());
  ASSERT_TRUE(back.Load(&error));
  EXPECT_EQ(back.ReadString(u"s", u"K"), QStringLiteral("値"));
}

}  // namespace
