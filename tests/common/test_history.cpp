// How items enter the recently-used lists, and the process-wide lists.

#include "common/History.h"
#include "common/HistoryLists.h"

#include <gtest/gtest.h>

namespace {

QStringList L(std::initializer_list<const char*> items) {
  QStringList out;
  for (const char* s : items) out << QString::fromUtf8(s);
  return out;
}

TEST(CommonAddToHistory, OrderRules) {
  struct Case {
    const char* name;
    QStringList before;
    const char* item;
    bool moveToFront;
    int limit;
    QStringList after;
    bool changed;
  } cases[] = {
      {"empty item ignored", L({"a"}), "", true, 10, L({"a"}), false},
      {"new item appended at the end", L({"a", "b"}), "c", false, 10, L({"a", "b", "c"}), true},
      {"new item appended even with moveToFront", L({"a", "b"}), "c", true, 10, L({"a", "b", "c"}), true},
      {"known item stays put", L({"a", "b", "c"}), "c", false, 10, L({"a", "b", "c"}), false},
      {"known item moves to front", L({"a", "b", "c"}), "c", true, 10, L({"c", "a", "b"}), true},
      {"letter case ignored, stored spelling kept", L({"a", "Song.zmo"}), "SONG.ZMO", true, 10,
       L({"Song.zmo", "a"}), true},
      {"case-only duplicate not appended", L({"Song.zmo"}), "song.ZMO", false, 10, L({"Song.zmo"}), false},
      {"front item with moveToFront", L({"a", "b"}), "a", true, 10, L({"a", "b"}), false},
      {"double-byte text compared whole", L({"あいう"}), "あいう", false, 10, L({"あいう"}), false},
      {"limit 0 never caps", L({"a", "b", "c"}), "d", false, 0, L({"a", "b", "c", "d"}), true},
      {"cap drops the earliest entry, keeps the new one", L({"a", "b", "c"}), "d", false, 3,
       L({"b", "c", "d"}), true},
      {"overlong list cut when something is added", L({"a", "b", "c", "d", "e"}), "f", false, 3,
       L({"d", "e", "f"}), true},
      {"moved entry survives trimming", L({"a", "b", "c", "d"}), "d", true, 3, L({"d", "b", "c"}), true},
      {"overlong list left alone when nothing is added", L({"a", "b", "c", "d"}), "b", false, 2,
       L({"a", "b", "c", "d"}), false},
      {"limit 1 keeps only the newest", L({"a"}), "b", false, 1, L({"b"}), true},
  };
  for (const Case& c : cases) {
    QStringList list = c.before;
    EXPECT_EQ(AddToHistory(list, QString::fromUtf8(c.item), c.moveToFront, c.limit), c.changed) << c.name;
    EXPECT_EQ(list, c.after) << c.name;
  }
}

TEST(CommonAddToHistory, FileHistoryScenario) {
  // Open eleven files with the usual limit of 10, then save one under a name
  // already listed: the newest file is never the one that disappears.
  QStringList files;
  for (int i = 0; i < 11; ++i) AddToHistory(files, QStringLiteral("/m/%1.zmo").arg(i), false, 10);
  ASSERT_EQ(files.size(), 10);
  EXPECT_EQ(files.front(), QStringLiteral("/m/1.zmo"));
  EXPECT_EQ(files.back(), QStringLiteral("/m/10.zmo"));
  AddToHistory(files, QStringLiteral("/M/5.ZMO"), true, 10);
  EXPECT_EQ(files.front(), QStringLiteral("/m/5.zmo"));
  EXPECT_EQ(files.size(), 10);
}

TEST(CommonHistoryLists, SevenListsSharedByIndex) {
  THistoryLists& lists = HistoryLists();
  lists.Clear();
  EXPECT_EQ(&lists, &HistoryLists());
  for (int i = 0; i < THistoryLists::Count; ++i) {
    lists[i] << QStringLiteral("item %1").arg(i);
    ASSERT_NE(lists.At(i), nullptr);
  }
  for (int i = 0; i < THistoryLists::Count; ++i)
    EXPECT_EQ(HistoryLists()[i], QStringList{QStringLiteral("item %1").arg(i)});
  lists.Clear();
  EXPECT_TRUE(HistoryLists()[3].isEmpty());
}

TEST(CommonHistoryLists, OutOfRangeTagsNeverTouchTheStoredLists) {
  THistoryLists lists;
  for (int bad : {-1, 7, 100}) {
    EXPECT_EQ(lists.At(bad), nullptr);
    lists[bad] << QStringLiteral("stray");
    EXPECT_TRUE(std::as_const(lists)[bad].isEmpty());
  }
  for (int i = 0; i < THistoryLists::Count; ++i) EXPECT_TRUE(lists[i].isEmpty()) << i;
}

}  // namespace
