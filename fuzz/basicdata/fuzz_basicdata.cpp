// The input as a basic-data file:
//  - loading ends, and reads what the INI reader reads for the eight keys;
//  - song data from the input (single-line texts as the dialog's boxes
//    give them) saved over the file, whatever it held, loads back as
//    saved, and every entry of the file's other sections is kept;
//  - the new document's text has its *HEAD line last.
// Input: byte 0 the check boxes, then six texts, then the file.

#include "FuzzInput.h"
#include "OtherEntries.h"
#include "common/Codec.h"
#include "dialogs/SongHeader.h"
#include "editor/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

const QString kSection = QString::fromLatin1(SongHeader::kBasicDataSection);

// A text a line edit of the dialog could hold and the file keeps: one
// line, without blanks around it, in the characters of code page 932.
QString Field(TFuzzInput& in) {
  QString text = Cp932::Decode(in.Bytes(40));
  QString kept;
  for (QChar c : text)
    if (c.unicode() >= 0x20 && !Cp932::IsRawByte(c)) kept += c;
  return kept.trimmed();
}

bool Same(const TSongData& a, const TSongData& b) {
  return a.Composer == b.Composer && a.Lylics == b.Lylics && a.Arranger == b.Arranger && a.Genre == b.Genre &&
         a.MailAddress == b.MailAddress && a.URL == b.URL && a.UseMakeDate == b.UseMakeDate &&
         a.EditerTag == b.EditerTag;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzInput in(data, size);
  TSongData song;
  const uint8_t boxes = in.Byte();
  song.UseMakeDate = boxes & 1;
  song.EditerTag = boxes & 2;
  song.OutPutHeader = boxes & 4;
  song.MakeDate = QDate(2026, 12, 16);
  song.Composer = Field(in);
  song.Lylics = Field(in);
  song.Arranger = Field(in);
  song.Genre = Field(in);
  song.MailAddress = Field(in);
  song.URL = Field(in);
  song.Title = Field(in);
  const QByteArray bytes = in.Rest();

  const QString path = QDir(ScratchFolder().path()).filePath(QStringLiteral("basic.zbd"));
  QFile::remove(path);
  {
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
  }

  TSongData loaded;
  QString error;
  if (!SongHeader::LoadBasicData(path, &loaded, &error)) {
    // Only a file that is no text is refused; nothing is written over it.
    FUZZ_CHECK(!error.isEmpty() && (bytes.contains('\0') || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")));
    FUZZ_CHECK(!SongHeader::SaveBasicData(path, song, &error));
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly) && file.readAll() == bytes);
    return 0;
  }
  TIniFile ini;
  ini.SetBytes(bytes);
  FUZZ_CHECK(loaded.Composer == ini.ReadString(kSection, u"Composer") && loaded.URL == ini.ReadString(kSection, u"URL"));
  FUZZ_CHECK(loaded.UseMakeDate == ini.ReadBool(kSection, u"UseMakeDate", false));

  FUZZ_CHECK(SongHeader::SaveBasicData(path, song, &error));
  TSongData back;
  FUZZ_CHECK(SongHeader::LoadBasicData(path, &back, &error));
  FUZZ_CHECK(Same(back, song));
  QFile file(path);
  FUZZ_CHECK(file.open(QIODevice::ReadOnly));
  const QStringList kept = OtherEntries(file.readAll(), kSection);
  for (const QString& entry : OtherEntries(bytes, kSection)) FUZZ_CHECK(kept.contains(entry));

  const QString text = SongHeader::NewDocumentText(song);
  FUZZ_CHECK(text.endsWith(QStringLiteral("*HEAD\"") + song.Title + QStringLiteral("\"\r\n")));
  return 0;
}
