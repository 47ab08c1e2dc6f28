#include "dialogs/SongHeader.h"

#include "editor/IniFile.h"
#include "platform/VersionInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace SongHeader {

namespace {

const QString kSection = QString::fromLatin1(kBasicDataSection);

// ";" + "+" + thirty "-" + "+".
QString SeparatorLine() { return QStringLiteral(";+") + QString(30, u'-') + QStringLiteral("+"); }

}  // namespace

QString ShortDate(const QDate& date) {
  return QLocale(QLocale::Japanese, QLocale::Japan).toString(date, QLocale::ShortFormat);
}

QString NewDocumentText(const TSongData& d) {
  QString text;
  auto line = [&text](const QString& s) { text += s + QStringLiteral("\r\n"); };
  // The labels are padded with spaces to one width, so the colons align.
  auto field = [&line](const char* label, const QString& value) {
    if (!value.isEmpty()) line(QString::fromUtf8(label) + value);
  };
  if (d.OutPutHeader) {
    line(SeparatorLine());
    field(";曲名        ：", d.Title);
    field(";作曲者      ：", d.Composer);
    field(";作詞者      ：", d.Lylics);
    field(";編曲者      ：", d.Arranger);
    field(";ジャンル    ：", d.Genre);
    field(";メール      ：", d.MailAddress);
    field(";ホームページ：", d.URL);
    if (d.UseMakeDate) line(QStringLiteral(";作成日      ：") + ShortDate(d.MakeDate));
    if (d.EditerTag)
      line(QStringLiteral(";エディタ    ：%1 Version %2").arg(VersionInfo::ProductName(), VersionInfo::ProductVersion()));
    line(SeparatorLine());
  }
  line(QStringLiteral("*HEAD\"") + d.Title + QStringLiteral("\""));
  return text;
}

bool SaveBasicData(const QString& path, const TSongData& d, QString* errorMessage) {
  const TIniUpdate written = TIniFile::Update(
      path,
      [&d](TIniFile& ini) {
        ini.WriteString(kSection, u"Composer", d.Composer);
        ini.WriteString(kSection, u"Lylics", d.Lylics);
        ini.WriteString(kSection, u"Arranger", d.Arranger);
        ini.WriteString(kSection, u"Genre", d.Genre);
        ini.WriteString(kSection, u"MailAddress", d.MailAddress);
        ini.WriteString(kSection, u"URL", d.URL);
        ini.WriteString(kSection, u"UseMakeDate", d.UseMakeDate ? QStringLiteral("1") : QStringLiteral("0"));
        ini.WriteString(kSection, u"EditerTag", d.EditerTag ? QStringLiteral("1") : QStringLiteral("0"));
      });
  if (!written && errorMessage) *errorMessage = written.message;
  return written.ok;
}

bool LoadBasicData(const QString& path, TSongData* d, QString* errorMessage) {
  if (!QFileInfo(path).isFile()) {
    if (errorMessage)
      *errorMessage = QStringLiteral("「%1」が見つかりません。").arg(QDir::toNativeSeparators(path));
    return false;
  }
  TIniFile ini(path);
  if (const TIniRead read = ini.Load(); !read) {
    if (errorMessage) *errorMessage = read.message;
    return false;
  }
  d->Composer = ini.ReadString(kSection, u"Composer");
  d->Lylics = ini.ReadString(kSection, u"Lylics");
  d->Arranger = ini.ReadString(kSection, u"Arranger");
  d->Genre = ini.ReadString(kSection, u"Genre");
  d->MailAddress = ini.ReadString(kSection, u"MailAddress");
  d->URL = ini.ReadString(kSection, u"URL");
  d->UseMakeDate = ini.ReadBool(kSection, u"UseMakeDate", false);
  d->EditerTag = ini.ReadBool(kSection, u"EditerTag", false);
  return true;
}

}  // namespace SongHeader
