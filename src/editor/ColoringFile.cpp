#include "editor/ColoringFile.h"

#include "editor/IniFile.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString MemberKey(int n) { return QStringLiteral("MC") + QString::number(n); }

QString Shown(const QString& path) { return QDir::toNativeSeparators(path); }

}  // namespace

QString TColoringFile::FormatColor(int color) {
  return QStringLiteral("$00") + QString::number(quint32(color), 16).toUpper().rightJustified(6, u'0');
}

TResult TColoringFile::Save(const QString& path, const TColoringSet& set) {
  TIniFile ini(path);
  // Whatever else the file holds is kept; a file we cannot read is not
  // replaced, since that would lose it.
  const TIniRead read = ini.Load();
  if (!read) return read;
  const QString section = SectionName();
  for (int i = 0; i < kStoredColors; ++i) ini.WriteString(section, QString::number(i), FormatColor(set.Colors[size_t(i)]));
  for (int n = 1; n <= kMemberColorCount; ++n) ini.WriteString(section, MemberKey(n), FormatColor(set.Members[size_t(n)]));
  const TResult written = ini.Save();
  if (!written) return TResult::Fail(QStringLiteral("色分けファイル「%1」を保存できませんでした。\r\n%2").arg(Shown(path), written.message));
  return {};
}

TResult TColoringFile::Load(const QString& path, TColoringSet& set) {
  TIniFile ini(path);
  if (!QFileInfo::exists(path)) return TResult::Fail(QStringLiteral("色分けファイル「%1」が見つかりません。").arg(Shown(path)));
  const TIniRead loaded = ini.Load();
  if (!loaded) {
    // A picture or an archive chosen by mistake: say what it is not.
    if (ini.NotText())
      return TResult::Fail(QStringLiteral("「%1」はOrlentaの色分けファイルではありません（テキストファイルではありません）。\r\n色は変更していません。")
                               .arg(Shown(path)));
    return loaded;
  }
  const QString section = SectionName();
  // Anything without the section (a picture chosen by mistake, another
  // program's INI file) would otherwise turn every colour black.
  if (!ini.SectionExists(section))
    return TResult::Fail(QStringLiteral("「%1」はOrlentaの色分けファイルではありません（[%2] セクションがありません）。\r\n色は変更していません。")
                             .arg(Shown(path), section));
  // One entry at a time, so that a bad value keeps what came before it.
  TResult result;
  auto read = [&](const QString& key, int& target) {
    if (!ini.ValueExists(section, key)) {
      target = 0;
      return true;
    }
    const QString text = ini.ReadString(section, key);
    const std::optional<int> value = TIniFile::ParseInteger(text);
    if (!value || !IsColorValue(*value)) {
      result = TResult::Fail(QStringLiteral("色分けファイル「%1」の「%2=%3」は色の値ではありません。\r\nここで読み込みを中止しました（それより前の項目は読み込まれています）。")
                                 .arg(Shown(path), key, text));
      return false;
    }
    target = *value;
    return true;
  };
  for (int i = 0; i < kStoredColors; ++i)
    if (!read(QString::number(i), set.Colors[size_t(i)])) return result;
  for (int n = 1; n <= kMemberColorCount; ++n)
    if (!read(MemberKey(n), set.Members[size_t(n)])) return result;
  return result;
}
