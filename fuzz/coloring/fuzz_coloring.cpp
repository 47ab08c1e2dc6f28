// The input as a colouring file:
//  - loading ends; what it sets are colour values (a missing key: black),
//    and it never touches the colours the file does not hold; a failed load
//    says why;
//  - a set loaded, saved to a new file and loaded again is the same;
//  - a set from the input saved over the file, whatever the file held, loads
//    back as saved, and the entries of the file's other sections are kept.
// Input: byte 0 seeds the colours to save, the rest is the file.

#include "FuzzInput.h"
#include "OtherEntries.h"
#include "common/Codec.h"
#include "editor/ColoringFile.h"
#include "editor/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

void Write(const QString& path, const QByteArray& bytes) {
  QFile::remove(path);
  QFile file(path);
  FUZZ_CHECK(file.open(QIODevice::WriteOnly));
  FUZZ_CHECK(file.write(bytes) == bytes.size());
}

bool SameStored(const TColoringSet& a, const TColoringSet& b) {
  for (int i = 0; i < TColoringFile::kStoredColors; ++i)
    if (a.Colors[size_t(i)] != b.Colors[size_t(i)]) return false;
  for (int n = 1; n <= kMemberColorCount; ++n)
    if (a.Members[size_t(n)] != b.Members[size_t(n)]) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzInput in(data, size);
  unsigned seed = in.Byte();
  const QByteArray bytes = in.Rest();
  const QString path = QDir(ScratchFolder().path()).filePath(QStringLiteral("colors.zcl"));
  const QString fresh = QDir(ScratchFolder().path()).filePath(QStringLiteral("fresh.zcl"));
  Write(path, bytes);

  constexpr int kUntouched = -7;
  TColoringSet loaded;
  loaded.Colors.fill(kUntouched);
  loaded.Members.fill(kUntouched);
  if (const TResult read = TColoringFile::Load(path, loaded); read) {
    FUZZ_CHECK(read.message.isEmpty());
    for (int i = 0; i < TColoringFile::kStoredColors; ++i) FUZZ_CHECK(IsColorValue(loaded.Colors[size_t(i)]));
    for (int n = 1; n <= kMemberColorCount; ++n) FUZZ_CHECK(IsColorValue(loaded.Members[size_t(n)]));
    QFile::remove(fresh);
    FUZZ_CHECK(TColoringFile::Save(fresh, loaded).ok);
    TColoringSet again = loaded;
    FUZZ_CHECK(TColoringFile::Load(fresh, again).ok && SameStored(again, loaded));
  } else {
    FUZZ_CHECK(!read.message.isEmpty() && read.kind == TPromptKind::Error);
  }
  for (size_t i = TColoringFile::kStoredColors; i < loaded.Colors.size(); ++i) FUZZ_CHECK(loaded.Colors[i] == kUntouched);
  FUZZ_CHECK(loaded.Members[0] == kUntouched);

  // Saved over whatever the file holds.
  TColoringSet saved;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % 3 == 0 ? int(0x80000000u | (seed & 0x1F)) : int((seed >> 4) & 0xFFFFFF);
  };
  for (int& c : saved.Colors) c = next();
  for (int& c : saved.Members) c = next();
  for (int& c : saved.Colors) c = IsColorValue(c) ? c : 0;
  for (int& c : saved.Members) c = IsColorValue(c) ? c : 0;
  if (!TColoringFile::Save(path, saved)) return 0;
  TColoringSet back;
  FUZZ_CHECK(TColoringFile::Load(path, back).ok);
  FUZZ_CHECK(SameStored(back, saved));
  QFile file(path);
  FUZZ_CHECK(file.open(QIODevice::ReadOnly));
  const QStringList kept = OtherEntries(file.readAll(), TColoringFile::SectionName());
  for (const QString& entry : OtherEntries(bytes, TColoringFile::SectionName())) FUZZ_CHECK(kept.contains(entry));
  return 0;
}
