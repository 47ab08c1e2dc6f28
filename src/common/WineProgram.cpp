#include "common/WineProgram.h"

#include <QStandardPaths>

QString WineProgram() {
  if (qEnvironmentVariableIsSet("ORLENTA_WINE")) return qEnvironmentVariable("ORLENTA_WINE");
  return QStandardPaths::findExecutable(QStringLiteral("wine"));
}
