#include "platform/Fonts.h"

#include <QFontDatabase>
#include <QHash>
#include <QStringList>

namespace {

QStringList StandIns(const QString& family) {
  if (family == FixedFontName())
    return {QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("Noto Sans CJK JP")};
  if (family == UiFontName())
    return {QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAGothic")};
  return {};
}

QString InstalledFamily(const QString& family) {
  static QHash<QString, QString> resolved;
  auto it = resolved.constFind(family);
  if (it != resolved.constEnd()) return *it;
  QString result = family;
  if (!QFontDatabase::hasFamily(family)) {
    for (const QString& standIn : StandIns(family))
      if (QFontDatabase::hasFamily(standIn)) {
        result = standIn;
        break;
      }
  }
  resolved.insert(family, result);
  return result;
}

}  // namespace

void InstallJapaneseFontSubstitutions() {
  for (const QString& family : {FixedFontName(), UiFontName()})
    QFont::insertSubstitutions(family, StandIns(family));
}

QFont JapaneseFont(const QString& family, int pixelSize) {
  QFont font(InstalledFamily(family));
  font.setPixelSize(pixelSize);
  if (family == FixedFontName()) font.setStyleHint(QFont::TypeWriter);
  return font;
}
