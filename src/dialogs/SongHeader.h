#pragma once
// What the new-file dialog collects about a song, the document it starts
// (the comment header and the *HEAD line), and the basic-data file (".zbd")
// that keeps an author's song data between songs.

#include <QDate>
#include <QString>

struct TSongData {
  QString Title;
  QString Composer;
  QString Lylics;
  QString Arranger;
  QString Genre;
  QString MailAddress;
  QString URL;
  bool OutPutHeader = true;
  bool UseMakeDate = false;
  QDate MakeDate;
  bool EditerTag = false;
};

namespace SongHeader {

// The date as the Japanese short date format writes it ("2026/12/15").
QString ShortDate(const QDate& date);

// The new document: the header lines whose conditions hold (when the
// header is on), then the *HEAD line with the title, each ending in CR LF.
QString NewDocumentText(const TSongData& data);

// The basic-data file: section "zbdbasicdata", keys Composer, Lylics,
// Arranger, Genre, MailAddress, URL, UseMakeDate, EditerTag.  The title,
// the header switch and the date are not kept.
inline constexpr char kBasicDataSection[] = "zbdbasicdata";

// Writes the eight keys into |path| (created when missing), keeping every
// other section and key the file holds; atomic.  False with a Japanese
// message when the file cannot be read or written (it is then unchanged).
bool SaveBasicData(const QString& path, const TSongData& data, QString* errorMessage);
// Reads the eight keys into |data| (a missing key gives an empty text or a
// clear check box).  False with a Japanese message, |data| untouched, when
// the file is missing or cannot be read.
bool LoadBasicData(const QString& path, TSongData* data, QString* errorMessage);

}  // namespace SongHeader
