#include "FileIO.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>


namespace {

void SetError(QString* errorMessage, const QString& text) {
  if (errorMessage) *errorMessage = text;
}

QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

// Why a file in |info|'s folder could not be created, as far as we can tell
// before trying.
QString WriteRefusal(const QFileInfo& info) {
  const QString path = Native(info.filePath());
  if (info.isDir())
    return QStringLiteral("「%1」はフォルダです。\r\nファイル名を指定してください。").arg(path);
  const QFileInfo folder(info.absolutePath());
  if (!folder.exists())
    return QStringLiteral("「%1」に保存できません。\r\nフォルダ「%2」が見つかりません。")
        .arg(path, Native(folder.filePath()));
  if (!folder.isDir())
    return QStringLiteral("「%1」に保存できません。\r\n「%2」はフォルダではありません。")
        .arg(path, Native(folder.filePath()));
  // A device or a pipe would be replaced by a plain file (or block).
  if (info.exists() && !info.isFile())
    return QStringLiteral("「%1」は通常のファイルではないため、保存できません。").arg(path);
  if (info.exists() && !info.isWritable())
    return QStringLiteral("「%1」は読み取り専用のため、保存できません。").arg(path);
  return QString();
}

}  // namespace

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* errorMessage) {
  if (path.isEmpty()) {
    SetError(errorMessage, QStringLiteral("保存先のファイル名が指定されていません。"));
    return false;
  }
  const QFileInfo info(path);
  const QString refusal = WriteRefusal(info);
  if (!refusal.isEmpty()) {
    SetError(errorMessage, refusal);
    return false;
  }
  QSaveFile file(path);
  // No fallback to writing the file in place: a half-written document is
  // worse than a refused save.
  file.setDirectWriteFallback(false);
  if (!file.open(QIODevice::WriteOnly)) {
    SetError(errorMessage,
             QStringLiteral("「%1」に保存できません。\r\nフォルダに書き込む権限がないか、ファイルを作成できません。\r\n(%2)")
                 .arg(Native(path), file.errorString()));
    return false;
  }
  if (file.write(bytes) != bytes.size()) {
    const QString reason = file.errorString();
    file.cancelWriting();
    SetError(errorMessage,
             QStringLiteral("「%1」の書き込みに失敗しました。\r\nディスクの空き容量が不足している可能性があります。元のファイルは変更されていません。\r\n(%2)")
                 .arg(Native(path), reason));
    return false;
  }
  if (!file.commit()) {
    SetError(errorMessage,
             QStringLiteral("「%1」の書き込みに失敗しました。\r\nディスクの空き容量が不足している可能性があります。元のファイルは変更されていません。\r\n(%2)")
                 .arg(Native(path), file.errorString()));
    return false;
  }
  return true;
}

bool ReadFileBytes(const QString& path, QByteArray* bytes, QString* errorMessage) {
  if (path.isEmpty()) {
    SetError(errorMessage, QStringLiteral("ファイル名が指定されていません。"));
    return false;
  }
  const QFileInfo info(path);
  if (info.isDir()) {
    SetError(errorMessage,
             QStringLiteral("「%1」はフォルダです。\r\nファイルを指定してください。").arg(Native(path)));
    return false;
  }
  if (!info.exists()) {
    SetError(errorMessage, QStringLiteral("ファイル「%1」が見つかりません。").arg(Native(path)));
    return false;
  }
  // A pipe or a device would block or never end; only plain files are read.
  if (!info.isFile()) {
    SetError(errorMessage,
             QStringLiteral("「%1」は通常のファイルではないため、読み込めません。").arg(Native(path)));
    return false;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    SetError(errorMessage,
             QStringLiteral("ファイル「%1」を開けません。\r\n読み取りの権限がないか、他のプログラムが使用しています。\r\n(%2)")
                 .arg(Native(path), file.errorString()));
    return false;
  }
  // readAll() cannot tell a read error from an empty file; read in pieces so
  // a failing device (an I/O error on a damaged medium) is reported.
  QByteArray data;
  if (!file.isSequential() && file.size() > 0) data.reserve(file.size());
  char buffer[1 << 16];
  for (;;) {
    const qint64 got = file.read(buffer, sizeof buffer);
    if (got < 0) {
      SetError(errorMessage,
               QStringLiteral("ファイル「%1」の読み込み中にエラーが発生しました。\r\n(%2)")
                   .arg(Native(path), file.errorString()));
      return false;
    }
    if (got == 0) break;
    data.append(buffer, got);
  }
  if (bytes) *bytes = std::move(data);
  return true;
}
