#include "common/RecoveryStore.h"

#include "common/FileIO.h"
#include "common/LockFile.h"
#include "common/PathBytes.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>

namespace {

const QByteArray kHeader = QByteArrayLiteral("Orlenta recovery 1\r\n");
const QString kSuffix = QStringLiteral(".rcv");

}  // namespace

TRecoveryStore::TRecoveryStore(const QString& folder) : folder_(folder) {}

TRecoveryStore::~TRecoveryStore() = default;

QString TRecoveryStore::LockPathFor(const QString& path) { return path + QStringLiteral(".lock"); }

QByteArray TRecoveryStore::Pack(const QString& fileName, const QByteArray& bytes) {
  QByteArray content = kHeader;
  // The name's bytes, so a name that is not UTF-8 comes back as it was.
  content += PathBytes::Encode(fileName).toPercentEncoding("/ :.\\");
  content += "\r\n";
  content += bytes;
  return content;
}

TRecoveredText TRecoveryStore::Unpack(const QString& path, const QByteArray& content) {
  TRecoveredText text;
  text.path = path;
  const qsizetype nameEnd = content.indexOf("\r\n", kHeader.size());
  if (!content.startsWith(kHeader) || nameEnd < 0) {
    text.bytes = content;  // damaged: all of it is text
    return text;
  }
  text.fileName = PathBytes::Decode(QByteArray::fromPercentEncoding(content.mid(kHeader.size(), nameEnd - kHeader.size())));
  text.bytes = content.mid(nameEnd + 2);
  return text;
}

TResult TRecoveryStore::Write(const QString& fileName, const QByteArray& bytes) {
  if (ownPath_.isEmpty()) {
    // An older version made the folder readable by everyone.
    if (!MakePrivateFolder(folder_, true)) {
      return TResult::Fail(WhyNothingCanBeWrittenIn(folder_));
    }
    const QString path = QDir(folder_).filePath(
        QStringLiteral("%1-%2%3")
            .arg(QCoreApplication::applicationPid())
            .arg(QUuid::createUuid().toString(QUuid::Id128).left(12), kSuffix));
    auto lock = std::make_unique<TLockFile>(LockPathFor(path));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
      return TResult::Fail(WhyNothingCanBeWrittenIn(folder_));
    }
    ownPath_ = path;
    ownLock_ = std::move(lock);
  }
  return WriteFileAtomically(ownPath_, Pack(fileName, bytes), TNewFileAccess::OwnerOnly);
}

void TRecoveryStore::Remove() {
  if (ownPath_.isEmpty()) return;
  QFile::remove(ownPath_);
  ownLock_.reset();  // unlocking removes the lock file
  ownPath_.clear();
}

QList<TRecoveredText> TRecoveryStore::Leftovers() {
  QList<TRecoveredText> found;
  QFileInfoList files = QDir(folder_).entryInfoList({QStringLiteral("*") + kSuffix}, QDir::Files);
  std::sort(files.begin(), files.end(),
            [](const QFileInfo& a, const QFileInfo& b) { return a.lastModified() > b.lastModified(); });
  for (const QFileInfo& info : files) {
    const QString path = info.absoluteFilePath();
    if (path == ownPath_) continue;
    if (std::any_of(claimed_.begin(), claimed_.end(), [&](const auto& c) { return c.first == path; })) continue;
    // A lock held by a running program stays; one whose program is gone
    // is stale and taken over.
    // (Not by age: a program keeps its lock for as long as it runs.)
    auto lock = std::make_shared<TLockFile>(LockPathFor(path));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) continue;
    const TFileBytes content = ReadFileBytes(path);
    if (!content) continue;
    claimed_.append({path, lock});
    found.append(Unpack(path, content.value));
  }
  return found;
}

void TRecoveryStore::Forget(const QString& path) {
  QFile::remove(path);
  Release(path);
}

void TRecoveryStore::Release(const QString& path) {
  claimed_.erase(std::remove_if(claimed_.begin(), claimed_.end(), [&](const auto& c) { return c.first == path; }),
                 claimed_.end());
}
