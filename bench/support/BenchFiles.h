#pragma once
// The document a benchmark opens: written once into a temporary folder that
// goes with the program.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace bench {

// Off screen unless the caller chose a platform; call before QApplication.
inline void OffScreenByDefault() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Writes |bytes| to |name| in |dir|; answers the path, or an empty string
// when the file could not be written whole.
inline QString WriteDocument(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  const QString path = dir.filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) return {};
  return path;
}

}  // namespace bench
