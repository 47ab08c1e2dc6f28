// History lists:
//  - a run of additions (items in several letter cases, moved to the front
//    or not, under caps of any size) changes a list as a plain model of
//    the rules does, and reports whether it changed;
//  - the seven lists and the file history, with items of any text (commas,
//    quotes, blanks, line breaks, empty items), written into the settings
//    file and read back are the same lists;
//  - a list index outside 0 … 6 reaches a scratch list, never a kept one.
// Input: byte 0 the number of additions, the additions, then the items.

#include "FuzzInput.h"
#include "common/Codec.h"
#include "common/History.h"
#include "common/HistoryLists.h"
#include "editor/IniFile.h"
#include "editor/Settings.h"

namespace {

const QString kItems[] = {QString(), QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("b"),
                          QStringLiteral("ab"), QStringLiteral("AB"), QStringLiteral("é"), QStringLiteral("É"),
                          QStringLiteral("ａ"), QStringLiteral("Ａ"), QStringLiteral("曲")};

bool Equal(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The rules, read plainly.
bool Model(QStringList& list, const QString& item, bool moveToFront, int limit) {
  if (item.isEmpty()) return false;
  qsizetype found = -1;
  for (qsizetype i = 0; i < list.size() && found < 0; ++i)
    if (Equal(list[i], item)) found = i;
  if (found < 0) list.append(item);
  else if (moveToFront && found > 0) list.move(found, 0);
  else return false;
  if (limit > 0) {
    QStringList kept;
    qsizetype drop = list.size() - limit;
    for (const QString& entry : list) {
      if (drop > 0 && !Equal(entry, item)) {
        --drop;
        continue;
      }
      kept << entry;
    }
    list = kept;
  }
  return true;
}

// A text the settings file holds: code page 932 characters, no NUL, and
// not the two controls it stores line breaks as.
QString Item(TFuzzInput& in) {
  QString text;
  for (QChar c : Cp932::Decode(in.Bytes(24)))
    if (c.unicode() != 0 && c.unicode() != 0x1D && c.unicode() != 0x1E && !Cp932::IsRawByte(c)) text += c;
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzInput in(data, size);

  QStringList list, model;
  bool duplicates = false;
  for (int n = in.Byte() % 32; n > 0; --n) {
    const uint8_t b = in.Byte();
    const QString& item = kItems[b % std::size(kItems)];
    const bool front = b & 0x80;
    const int limit = int(in.Int(-1, 5));
    if ((b & 0x40) && !item.isEmpty()) {  // a list read from a file may hold anything
      list << item;
      model << item;
      duplicates = true;
      continue;
    }
    const bool changed = AddToHistory(list, item, front, limit);
    FUZZ_CHECK(changed == Model(model, item, front, limit));
    FUZZ_CHECK(list == model);
    if (changed && !duplicates && limit > 0) FUZZ_CHECK(list.size() <= limit);
    if (changed) FUZZ_CHECK(list.contains(item, Qt::CaseInsensitive));
  }

  THistoryLists lists;
  TOrlentaSettings settings;
  settings.Histories = &lists;
  for (int i = 0; i < THistoryLists::Count && !in.Empty(); ++i)
    for (int n = in.Byte() % 5; n > 0; --n) lists[i] << Item(in);
  for (int n = in.Byte() % 5; n > 0; --n) settings.FileHistory << Item(in);
  TIniFile ini;
  settings.WriteTo(ini);
  FUZZ_CHECK(ini.Unwritable().isEmpty());
  TIniFile reread;
  reread.SetBytes(ini.Bytes());
  THistoryLists readLists;
  TOrlentaSettings read;
  read.Histories = &readLists;
  read.ReadFrom(reread);
  for (int i = 0; i < THistoryLists::Count; ++i) FUZZ_CHECK(readLists[i] == lists[i]);
  FUZZ_CHECK(read.FileHistory == settings.FileHistory);

  const int index = int(int8_t(in.Byte()));
  FUZZ_CHECK((lists.At(index) != nullptr) == THistoryLists::IsValidIndex(index));
  if (!THistoryLists::IsValidIndex(index)) {
    THistoryLists before = lists;
    lists[index] << QStringLiteral("scratch");
    for (int i = 0; i < THistoryLists::Count; ++i) FUZZ_CHECK(lists[i] == before[i]);
    FUZZ_CHECK(std::as_const(lists)[index].isEmpty());
  }
  return 0;
}
