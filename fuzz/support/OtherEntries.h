#pragma once
// What a settings-style file holds besides the section a program writes:
// the writer must keep every such entry.  Shared by the fuzz targets of the
// files that write one section into a file of the user's.

#include "common/Codec.h"
#include "editor/IniFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// A text the file keeps as it was: code page 932 can hold it and no byte
// of it failed to decode.
inline bool KeptAsText(const QString& text) {
  if (!Cp932::CanEncode(text)) return false;
  for (QChar c : text)
    if (Cp932::IsRawByte(c)) return false;
  return true;
}

// Every entry outside |ownSection|, as "[section] key=value".  Entries with
// bytes that did not decode are left out: trimming may pair such a byte
// with the next one when the file is written again.
inline QStringList OtherEntries(const QByteArray& bytes, const QString& ownSection) {
  TIniFile ini;
  ini.SetBytes(bytes);
  const bool utf8 = ini.Encoding() == TIniEncoding::Utf8WithBom;
  QStringList out;
  for (const QString& section : ini.Sections()) {
    if (section.compare(ownSection, Qt::CaseInsensitive) == 0) continue;
    for (const QString& key : ini.Keys(section)) {
      const QString value = ini.ReadString(section, key);
      if (utf8 || (KeptAsText(section) && KeptAsText(key) && KeptAsText(value)))
        out << u'[' + section + QStringLiteral("] ") + key + u'=' + value;
    }
  }
  return out;
}
