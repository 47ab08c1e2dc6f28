#include "editor/Settings.h"

#include "common/AppDir.h"
#include "common/FileIO.h"
#include "common/HistoryLists.h"
#include "editor/ColoringFile.h"
#include "editor/IniFile.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kPersonal = QStringLiteral("Personal");
const QString kEnumlog = QStringLiteral("Enumlog");
const QString kColoring = QStringLiteral("Coloring");
const QString kZelmoEnv = QStringLiteral("ZelmoENV");
const QString kEditor = QStringLiteral("Editor");

QString MemberKey(int n) { return QStringLiteral("MC") + QString::number(n); }

// A value outside the range the program can use (a hand-edited file, an
// older version's leftovers) gives the default: these numbers index tables.
int InRange(int value, int low, int high, int defaultValue) {
  return value >= low && value <= high ? value : defaultValue;
}

}  // namespace

QString TOrlentaSettings::FileBaseName() { return QStringLiteral("Orlenta.env"); }

QString TOrlentaSettings::DefaultPath() { return AppDir() + FileBaseName(); }

TOrlentaSettings::TOrlentaSettings() : Histories(&HistoryLists()) {}

THistoryLists& TOrlentaSettings::Lists() const { return Histories ? *Histories : HistoryLists(); }

void TOrlentaSettings::SetDefaults() {
  THistoryLists* histories = Histories;
  *this = TOrlentaSettings();
  Histories = histories;
  Lists().Clear();
}

TResult TOrlentaSettings::Load(const QString& path) {
  TIniFile ini(path);
  const TIniRead read = ini.Load();
  ReadFrom(ini);  // an unreadable file leaves the INI empty: all defaults
  unreadablePath_ = read ? QString() : QFileInfo(path).absoluteFilePath();
  unreadableReason_ = read ? QString() : read.reason;
  if (read) return {};
  return TResult::Fail(QStringLiteral("設定ファイル「%1」を読み込めません。\r\n%2\r\n"
                                      "今回は既定の設定を使います。このファイルは上書きしません。")
                           .arg(QDir::toNativeSeparators(path), read.reason));
}

void TOrlentaSettings::ReadFrom(const TIniFile& ini) {
  YourName = ini.ReadString(kPersonal, u"YourName");
  MailAddr = ini.ReadString(kPersonal, u"MailAddr");
  HomePage = ini.ReadString(kPersonal, u"HomePage");

  FileHistory = ini.ReadStrings(kEnumlog, u"FileHistory");
  THistoryLists& lists = Lists();
  for (int i = 0; i < THistoryLists::Count; ++i) lists[i] = ini.ReadStrings(kEnumlog, QString::number(i));

  Coloring = ini.ReadBool(kColoring, u"Coloring", false);
  const TCategoryColors categories = DefaultCategoryColors();
  for (int i = 0; i < kCategoryCount; ++i)
    CategoryColors[size_t(i)] = ini.ReadInteger(kColoring, QString::number(i), categories[size_t(i)]);
  const TMemberColors members = DefaultMemberColors();
  MemberColors[0] = 0;
  for (int n = 1; n <= kMemberColorCount; ++n)
    MemberColors[size_t(n)] = ini.ReadInteger(kColoring, MemberKey(n), members[size_t(n)]);

  CommandStr = ini.ReadString(kZelmoEnv, u"CommandStr", DefaultCommandStr());
  CustomPlayer = ini.ReadString(kZelmoEnv, u"CustomPlayer");
  ZelmoCostom = ini.ReadStrings(kZelmoEnv, u"ZelmoCostom");
  Players = ini.ReadStrings(kZelmoEnv, u"Players");
  NoteTypes = InRange(ini.ReadInteger(kZelmoEnv, u"NoteTypes", 0), 0, 2, 0);
  Devicenum = InRange(ini.ReadInteger(kZelmoEnv, u"Devicenum", -1), -1, INT32_MAX, -1);
  Keymap = InRange(ini.ReadInteger(kZelmoEnv, u"Keymap", 0), 0, 1, 0);
  MidiInput = ini.ReadString(kZelmoEnv, u"MidiInput");
  SeparatorChar = ini.ReadString(kZelmoEnv, u"SeparatorChar", QStringLiteral("|"));

  EditorFontName = ini.ReadString(kEditor, u"FontName");
  EditorFontSize = InRange(ini.ReadInteger(kEditor, u"FontSize", 0), kMinFontSize, kMaxFontSize, 0);
  const int text = ini.ReadInteger(kEditor, u"TextColor", kWindowTextColor);
  EditorTextColor = IsColorValue(text) ? text : kWindowTextColor;
  const int back = ini.ReadInteger(kEditor, u"BackColor", kWindowColor);
  EditorBackColor = IsColorValue(back) ? back : kWindowColor;
  LineNumbers = ini.ReadBool(kEditor, u"LineNumbers", false);
  BracketMatch = ini.ReadBool(kEditor, u"BracketMatch", false);
}

void TOrlentaSettings::WriteTo(TIniFile& ini) const {
  ini.WriteString(kPersonal, u"YourName", YourName);
  ini.WriteString(kPersonal, u"MailAddr", MailAddr);
  ini.WriteString(kPersonal, u"HomePage", HomePage);

  ini.WriteStrings(kEnumlog, u"FileHistory", FileHistory);
  const THistoryLists& lists = Lists();
  for (int i = 0; i < THistoryLists::Count; ++i) ini.WriteStrings(kEnumlog, QString::number(i), lists[i]);

  ini.WriteBool(kColoring, u"Coloring", Coloring);
  for (int i = 0; i < kCategoryCount; ++i) ini.WriteInteger(kColoring, QString::number(i), CategoryColors[size_t(i)]);
  for (int n = 1; n <= kMemberColorCount; ++n) ini.WriteInteger(kColoring, MemberKey(n), MemberColors[size_t(n)]);

  ini.WriteString(kZelmoEnv, u"CommandStr", CommandStr);
  ini.WriteString(kZelmoEnv, u"CustomPlayer", CustomPlayer);
  ini.WriteStrings(kZelmoEnv, u"ZelmoCostom", ZelmoCostom);
  ini.WriteStrings(kZelmoEnv, u"Players", Players);
  ini.WriteInteger(kZelmoEnv, u"NoteTypes", NoteTypes);
  ini.WriteInteger(kZelmoEnv, u"Devicenum", Devicenum);
  ini.WriteInteger(kZelmoEnv, u"Keymap", Keymap);
  ini.WriteString(kZelmoEnv, u"MidiInput", MidiInput);
  ini.WriteString(kZelmoEnv, u"SeparatorChar", SeparatorChar);

  ini.WriteString(kEditor, u"FontName", EditorFontName);
  ini.WriteInteger(kEditor, u"FontSize", EditorFontSize);
  // As colouring files write colours: a system colour reads better in hex.
  ini.WriteString(kEditor, u"TextColor", TColoringFile::FormatColor(EditorTextColor));
  ini.WriteString(kEditor, u"BackColor", TColoringFile::FormatColor(EditorBackColor));
  ini.WriteBool(kEditor, u"LineNumbers", LineNumbers);
  ini.WriteBool(kEditor, u"BracketMatch", BracketMatch);
}

TResult TOrlentaSettings::Save(const QString& path) const {
  const QString shown = QDir::toNativeSeparators(path);
  if (!unreadablePath_.isEmpty() && unreadablePath_ == QFileInfo(path).absoluteFilePath()) {
    // Even if it reads now: the values in memory are defaults, not the
    // user's settings, and would replace them.
    return TResult::Fail(QStringLiteral("設定ファイル「%1」は起動時に読み込めなかったため、上書きしませんでした。\r\n%2\r\n"
                                        "この間に変更した設定は保存されていません。")
                             .arg(shown, unreadableReason_));
  }
  // The per-user folder does not exist before the first save; it and the
  // file are the user's alone (the writer keeps an existing file's mode).
  MakePrivateFolder(QFileInfo(path).absolutePath());
  CreatePrivateFileIfMissing(path);
  const TIniUpdate written = TIniFile::Update(path, [this](TIniFile& ini) { WriteTo(ini); });
  if (!written) return TResult::Fail(QStringLiteral("設定を保存できませんでした。\r\n%1").arg(written.message));
  if (!written.unwritable.isEmpty() && !toldUnwritable_) {
    toldUnwritable_ = true;
    return TResult::Ok(QStringLiteral("設定ファイル「%1」はシフトJIS（コードページ932）で保存されるため、"
                                      "次の設定に含まれる一部の文字を書き込めず、「?」に置き換えました。\r\n%2")
                           .arg(shown, written.unwritable.join(QStringLiteral("\r\n"))),
                       TPromptKind::Warning);
  }
  return {};
}
