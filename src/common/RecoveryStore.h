#pragma once
// Where unsaved text waits in case the program does not end normally: one
// file per running program in the "Recovery" folder of AppDir, written
// atomically, holding the document's file name and its bytes as they would
// be saved.
//
// A running program holds a lock beside its file, so two programs never
// share a file, and a file whose lock is free (its program is gone: it
// crashed or was killed) is left over for the next start to offer.
//
// The folder and every file in it are the user's alone (0700 and 0600):
// they hold songs the user has not saved, whatever permissions the song's
// own file has.
//
// File layout: the line "Orlenta recovery 1", the document's file name
// (percent-encoded UTF-8, empty for an untitled document), each ending in
// CR LF, then the document's bytes.  A file without that header (damaged)
// is offered whole, as the text of an untitled document.

#include "common/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class TLockFile;

struct TRecoveredText {
  QString path;      // the recovery file
  QString fileName;  // the document's file name, empty when untitled
  QByteArray bytes;  // the document as it would have been saved
};

class TRecoveryStore {
 public:
  // |folder|: the recovery folder (created on first write).
  explicit TRecoveryStore(const QString& folder);
  ~TRecoveryStore();

  QString Folder() const { return folder_; }
  // This program's file (its name is chosen on first write).
  QString OwnPath() const { return ownPath_; }

  // Keeps |bytes| of the document named |fileName|; a failure (the previous
  // file, if any, stays) carries a Japanese message.
  TResult Write(const QString& fileName, const QByteArray& bytes);
  // Removes this program's file: the text was saved or given up.
  void Remove();

  // The files left by programs that are gone, newest first.  Each is locked
  // for this program until Forget, so another program starting now does
  // not offer it too.
  QList<TRecoveredText> Leftovers();
  // Removes a left-over file and its lock.
  void Forget(const QString& path);
  // Lets a left-over file go without removing it (another program takes it).
  void Release(const QString& path);

  static QByteArray Pack(const QString& fileName, const QByteArray& bytes);
  static TRecoveredText Unpack(const QString& path, const QByteArray& content);

 private:
  static QString LockPathFor(const QString& path);

  QString folder_;
  QString ownPath_;
  std::unique_ptr<TLockFile> ownLock_;
  QList<std::pair<QString, std::shared_ptr<TLockFile>>> claimed_;
};
