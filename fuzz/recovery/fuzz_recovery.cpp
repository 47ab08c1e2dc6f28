// Recovery files:
//  - any content unpacks; with the header, name and text are what follows
//    it, unpacked again after packing they stay; without it (damaged), all
//    of it is the text of an untitled document;
//  - a file name and text from the input, packed and unpacked: the same;
//  - the content as a file a gone program left: the store offers it as
//    unpacking says, once, and forgets it.
// Input: byte 0 the length of the file name, the name (UTF-8), then the
// content.

#include "FuzzInput.h"
#include "common/RecoveryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

const QByteArray kHeader = QByteArrayLiteral("Orlenta recovery 1\r\n");

bool Same(const TRecoveredText& a, const TRecoveredText& b) {
  return a.path == b.path && a.fileName == b.fileName && a.bytes == b.bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzInput in(data, size);
  const QString name = QString::fromUtf8(in.Bytes(200));
  const QByteArray content = in.Rest();

  const TRecoveredText text = TRecoveryStore::Unpack(QStringLiteral("/r.rcv"), content);
  FUZZ_CHECK(text.path == QStringLiteral("/r.rcv"));
  if (!content.startsWith(kHeader) || content.indexOf("\r\n", kHeader.size()) < 0) {
    FUZZ_CHECK(text.fileName.isEmpty() && text.bytes == content);
  } else {
    FUZZ_CHECK(content.endsWith(text.bytes));
    const TRecoveredText again = TRecoveryStore::Unpack(text.path, TRecoveryStore::Pack(text.fileName, text.bytes));
    FUZZ_CHECK(Same(again, text));
  }

  const TRecoveredText packed = TRecoveryStore::Unpack(QString(), TRecoveryStore::Pack(name, content));
  FUZZ_CHECK(packed.fileName == name && packed.bytes == content);

  // Left by a program that is gone: offered once, then forgotten.
  TRecoveryStore store(ScratchFolder().path());
  const QString path = QDir(ScratchFolder().path()).filePath(QStringLiteral("4242-gone.rcv"));
  {
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(content) == content.size());
  }
  const QList<TRecoveredText> found = store.Leftovers();
  FUZZ_CHECK(found.size() == 1);
  FUZZ_CHECK(Same(found[0], TRecoveryStore::Unpack(QFileInfo(path).absoluteFilePath(), content)));
  FUZZ_CHECK(store.Leftovers().isEmpty());
  store.Forget(found[0].path);
  FUZZ_CHECK(!QFile::exists(path));
  return 0;
}
