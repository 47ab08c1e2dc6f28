// The INI reader and writer: the reading rules, typed values, rewriting in
// first-seen order with unknown content kept, duplicate names, line breaks
// inside values, files full of garbage, Unicode files, files that are no
// text, and files with a great many sections.

#include "common/Codec.h"
#include "editor/IniFile.h"
#include "HangGuard.h"
#include "Worked.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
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

  // A NUL would make the whole file no text, refused when read again: it
  // is left out of the value.
  QTemporaryDir dir;
  TIniFile file(dir.filePath(QStringLiteral("nul.ini")));
  ASSERT_TRUE(file.WriteString(u"Personal", u"YourName", QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b")));
  QString error;
  ASSERT_TRUE(Worked(file.Save(), &error)) << error.toStdString();
  TIniFile again(file.FileName());
  ASSERT_TRUE(Worked(again.Load(), &error)) << error.toStdString();
  EXPECT_EQ(again.ReadString(u"Personal", u"YourName"), QStringLiteral("ab"));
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
  EXPECT_TRUE(Worked(missing.Load(), &error));
  EXPECT_TRUE(missing.Sections().isEmpty());

  TIniFile folder(dir.path());
  EXPECT_FALSE(Worked(folder.Load(), &error));
  EXPECT_TRUE(error.contains(QStringLiteral("フォルダ"))) << error.toStdString();

  TIniFile ini(dir.filePath(QStringLiteral("a.ini")));
  ini.WriteString(u"S", u"k", QStringLiteral("値"));
  ASSERT_TRUE(Worked(ini.Save(), &error)) << error.toStdString();
  QFile file(ini.FileName());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("[S]\r\nk=\x92\x6c\r\n\r\n"));  // code page 932, CR LF
  TIniFile back(ini.FileName());
  ASSERT_TRUE(Worked(back.Load(), &error));
  EXPECT_EQ(back.ReadString(u"s", u"K"), QStringLiteral("値"));
}

// A section or key that appears twice: the sections are merged into the
// first, the key's first line is the one read and changed, the later line
// stays in the file and comes into effect when the first is deleted.
TEST(SettingsIniFile, DuplicateSectionsAndKeys) {
  TIniFile ini = FromText(
      "[A]\r\nk=1\r\nK=2\r\n"
      "[B]\r\nx=b\r\n"
      "[a]\r\nk=3\r\nother=4\r\n");
  EXPECT_EQ(ini.Sections(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
  EXPECT_EQ(ini.Keys(u"A"), (QStringList{QStringLiteral("k"), QStringLiteral("K"), QStringLiteral("k"), QStringLiteral("other")}));
  EXPECT_EQ(ini.ReadString(u"a", u"K"), QStringLiteral("1"));
  ASSERT_TRUE(ini.WriteString(u"A", u"K", QStringLiteral("one")));
  EXPECT_EQ(ini.Text(), QStringLiteral("[A]\r\nk=one\r\nK=2\r\nk=3\r\nother=4\r\n\r\n[B]\r\nx=b\r\n\r\n"));
  struct Step {
    const char* deleted;  // the key deleted next
    bool found;
    const char* readAfter;  // "k" then, nullptr: missing
  } steps[] = {{"k", true, "2"}, {"K", true, "3"}, {"k", true, nullptr}, {"k", false, nullptr}};
  for (const Step& step : steps) {
    EXPECT_EQ(ini.DeleteKey(u"A", QString::fromUtf8(step.deleted)), step.found) << step.deleted;
    EXPECT_EQ(ini.ReadString(u"A", u"k", QStringLiteral("<none>")),
              step.readAfter ? QString::fromUtf8(step.readAfter) : QStringLiteral("<none>"));
  }
  EXPECT_EQ(ini.ReadString(u"A", u"other"), QStringLiteral("4"));
  // A section erased and written again comes last; the others are still found.
  ASSERT_TRUE(ini.EraseSection(u"a"));
  ASSERT_TRUE(ini.WriteString(u"C", u"y", QStringLiteral("c")));
  ASSERT_TRUE(ini.WriteString(u"A", u"k", QStringLiteral("new")));
  EXPECT_EQ(ini.Sections(), (QStringList{QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("A")}));
  EXPECT_EQ(ini.ReadString(u"b", u"X"), QStringLiteral("b"));
  EXPECT_EQ(ini.ReadString(u"c", u"Y"), QStringLiteral("c"));
  EXPECT_EQ(ini.ReadString(u"a", u"K"), QStringLiteral("new"));
}

// Names are the same exactly when Qt's case-insensitive comparison says so,
// whatever the script: every character of the Basic Multilingual Plane
// against its upper, lower, title and folded forms, and pairs beyond it.
TEST(SettingsIniFile, NamesMatchAsQtComparesThemWithoutCase) {
  auto check = [](const QString& written, const QString& asked) {
    TIniFile ini;
    if (!ini.WriteString(written, u"k", QStringLiteral("v"))) return;  // not a name a file can hold
    const bool same = QStringView(written).compare(asked, Qt::CaseInsensitive) == 0;
    const std::string shown = QString::number(written.at(0).unicode(), 16).toStdString() + " / " +
                              QString::number(asked.at(0).unicode(), 16).toStdString();
    ASSERT_EQ(ini.SectionExists(asked), same) << shown;
    ASSERT_EQ(ini.ReadString(asked, u"K"), same ? QStringLiteral("v") : QString()) << shown;
    TIniFile keys;
    if (keys.WriteString(u"S", QStringLiteral("x") + written, QStringLiteral("v"))) {
      ASSERT_EQ(keys.ValueExists(u"s", QStringLiteral("X") + asked), same) << shown;
    }
  };
  for (char32_t c = 0x21; c <= 0xFFFF; ++c) {
    if (QChar::isSurrogate(c)) continue;
    const QString name{QChar(char16_t(c))};
    for (char32_t other : {QChar::toUpper(c), QChar::toLower(c), QChar::toTitleCase(c), QChar::toCaseFolded(c)})
      if (other <= 0xFFFF && !QChar::isSurrogate(other)) check(name, QString(QChar(char16_t(other))));
  }
  const char* pairs[][2] = {
      {"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},   // Deseret capital and small long I
      {"\xF0\x9E\xA4\x80", "\xF0\x9E\xA4\xA2"},   // Adlam capital and small alif
      {"\xF0\x9F\x8E\xB5", "\xF0\x9F\x8E\xB6"},   // two notes: no case, not the same
      {"\xC3\x9F", "ss"},                           // sharp s: one character is not two
      {"\xCE\xA3", "\xCF\x82"},                     // capital sigma and final sigma
      {"\xE2\x84\xAA", "k"},                         // Kelvin sign
      {"\xEF\xBC\xA1", "\xEF\xBD\x81"},             // full-width A and a
  };
  for (const auto& pair : pairs) {
    SCOPED_TRACE(pair[0]);
    check(QString::fromUtf8(pair[0]), QString::fromUtf8(pair[1]));
    check(QString::fromUtf8(pair[1]), QString::fromUtf8(pair[0]));
  }
  // An unpaired surrogate is a name of its own.
  check(QString(QChar(char16_t(0xD801))), QString(QChar(char16_t(0xD801))));
  check(QString(QChar(char16_t(0xD801))), QString(QChar(char16_t(0xDC00))));
}

// Files with a great many sections (a downloaded colouring file can hold a
// million lines) read, change and write back in time proportional to their
// size: 200 000 sections, some repeated so that they are merged, which a
// lookup that walked the sections already read would take many minutes for.
TEST(SettingsIniFile, AFileWithAGreatManySectionsReadsAndWritesAtOnce) {
  constexpr int kSections = 200000;
  QByteArray bytes;
  for (int i = 0; i < kSections; ++i) bytes += "[S" + QByteArray::number(i) + "]\r\nk=" + QByteArray::number(i) + "\r\n";
  // Every tenth section again at the end, in other case: merged into the first.
  for (int i = 0; i < kSections; i += 10) bytes += "[s" + QByteArray::number(i) + "]\r\nmore=" + QByteArray::number(i) + "\r\n";
  QByteArray expected;
  for (int i = 0; i < kSections; ++i) {
    const QByteArray value = i == kSections - 1 ? QByteArray("changed") : QByteArray::number(i);
    expected += "[S" + QByteArray::number(i) + "]\r\nk=" + value + "\r\n";
    if (i % 10 == 0) expected += "more=" + QByteArray::number(i) + "\r\n";
    expected += "\r\n";
  }
  expected += "[New]\r\nk=new\r\n\r\n";

  // Minutes with a walk over the sections per lookup; well under a second here.
  THangGuard guard(std::chrono::seconds(60), "reading and writing 200 000 sections");
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("many.ini"));
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }
  QString error;
  ASSERT_TRUE(Worked(TIniFile::Update(path,
                                      [](TIniFile& ini) {
                                        ini.WriteString(u"s199999", u"K", QStringLiteral("changed"));  // the last one
                                        ini.WriteString(u"New", u"k", QStringLiteral("new"));
                                      }),
                     &error))
      << error.toStdString();
  TIniFile ini(path);
  ASSERT_TRUE(Worked(ini.Load(), &error)) << error.toStdString();
  ASSERT_EQ(ini.Sections().size(), kSections + 1);
  // Not EXPECT_EQ: a failure would print megabytes.
  EXPECT_TRUE(ini.Bytes() == expected);
  // Every section and key is found, whatever its place.
  for (int i = 0; i < kSections; ++i) {
    const QString section = QStringLiteral("s%1").arg(i);
    ASSERT_EQ(ini.ReadInteger(section, u"K", -1), i == kSections - 1 ? -1 : i) << i;
    ASSERT_EQ(ini.ValueExists(section, u"more"), i % 10 == 0) << i;
  }
}

// A settings file someone saved in UTF-16 (with its byte order mark, as
// Windows editors do) is read as text and written back in UTF-16 with the
// same byte order, so the programs that read it still can; everything it
// holds, unpaired surrogates included, comes back unit for unit.
TEST(SettingsIniFile, Utf16FilesAreReadAndWrittenBackAsUtf16) {
  const QString text = QStringLiteral("[Personal]\r\nYourName=山田 ♪\r\n\r\n[♪]\r\n曲=") + QString::fromUtf8("🎵") +
                       QChar(char16_t(0xDC01)) + QStringLiteral("\r\n\r\n");
  struct Case {
    const char* name;
    TIniEncoding encoding;
    QByteArray bytes;
  } cases[] = {
      {"little endian", TIniEncoding::Utf16LeWithBom,
       QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2)},
      {"big endian", TIniEncoding::Utf16BeWithBom, QByteArray("\xFE\xFF")},
  };
  for (const QChar c : text) {
    cases[1].bytes += char(c.unicode() >> 8);
    cases[1].bytes += char(c.unicode() & 0xFF);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(TIniFile::IsText(c.bytes));
    TIniFile ini;
    ini.SetBytes(c.bytes);
    EXPECT_EQ(ini.Encoding(), c.encoding);
    EXPECT_EQ(ini.ReadString(u"personal", u"yourname"), QStringLiteral("山田 ♪"));
    EXPECT_EQ(ini.ReadString(u"♪", u"曲"), QString::fromUtf8("🎵") + QChar(char16_t(0xDC01)));
    EXPECT_TRUE(ini.Unwritable().isEmpty());
    EXPECT_EQ(ini.Bytes(), c.bytes);
    // Changed through the file's lock: still UTF-16, the rest as it was.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Orlenta.env"));
    {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(c.bytes);
    }
    QString error;
    ASSERT_TRUE(Worked(TIniFile::Update(path, [](TIniFile& f) { f.WriteString(u"Personal", u"MailAddr", QStringLiteral("a@b")); }), &error))
        << error.toStdString();
    TIniFile back(path);
    ASSERT_TRUE(Worked(back.Load(), &error)) << error.toStdString();
    EXPECT_EQ(back.Encoding(), c.encoding);
    EXPECT_EQ(back.Text(), QStringLiteral("[Personal]\r\nYourName=山田 ♪\r\nMailAddr=a@b\r\n\r\n[♪]\r\n曲=") +
                               QString::fromUtf8("🎵") + QChar(char16_t(0xDC01)) + QStringLiteral("\r\n\r\n"));
  }
}

// Bytes that are no text are refused by Load() and never written over by
// Update(); text in any of the encodings read is accepted.
TEST(SettingsIniFile, FilesThatAreNoTextAreRefusedAndKept) {
  const QString name = QStringLiteral("[Personal]\r\nYourName=x\r\n");
  const QByteArray utf16le = QByteArray(reinterpret_cast<const char*>(name.utf16()), name.size() * 2);
  struct Case {
    const char* name;
    QByteArray bytes;
    bool text;
  } cases[] = {
      {"code page 932", "[Personal]\r\nYourName=\x8e\x52\x93\x63\r\n", true},
      {"empty", "", true},
      {"UTF-8 with its mark", "\xEF\xBB\xBF[Personal]\r\nYourName=x\r\n", true},
      {"UTF-16 with its mark", "\xFF\xFE" + utf16le, true},
      {"a picture", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), false},
      {"a NUL inside a settings file", QByteArray("[Personal]\r\nYour\0Name=x\r\n", 25), false},
      {"UTF-8 with its mark and a NUL", QByteArray("\xEF\xBB\xBF[P]\r\n\0", 9), false},
      {"UTF-16 without its mark", utf16le, false},
      {"UTF-16 cut in the middle of a unit", "\xFF\xFE" + utf16le.chopped(1), false},
      {"UTF-16 with a NUL", "\xFE\xFF" + QByteArray("\0[\0\0", 4), false},
      {"UTF-32 with its mark", QByteArray("\xFF\xFE\0\0[\0\0\0", 8), false},
  };
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("a.ini"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TIniFile::IsText(c.bytes), c.text);
    {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(c.bytes);
    }
    TIniFile ini(path);
    QString error;
    const TIniRead read = ini.Load();
    const QString& reason = read.reason;
    EXPECT_EQ(read.ok, c.text);
    EXPECT_EQ(ini.NotText(), !c.text);
    const bool written = Worked(TIniFile::Update(path, [](TIniFile& f) { f.WriteString(u"Personal", u"YourName", QStringLiteral("y")); }), &error);
    EXPECT_EQ(written, c.text);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    if (c.text) continue;
    EXPECT_TRUE(reason.contains(QStringLiteral("テキストとして読めません"))) << reason.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("上書きしませんでした"))) << error.toStdString();
    EXPECT_EQ(file.readAll(), c.bytes);
  }
}

}  // namespace
