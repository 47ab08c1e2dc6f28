#include "scripthost/ScriptTemplate.h"

#include "common/Codec.h"

#include <QFile>

namespace ScriptTemplate {

QByteArray Bytes() {
  QFile file(QStringLiteral(":/scripthost/TEMPLATETEXT"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

QString Text() {
  QString text = Cp932::DecodeLines(Bytes());
  if (text.endsWith(u'\n')) text.chop(1);
  return text;
}

}  // namespace ScriptTemplate
