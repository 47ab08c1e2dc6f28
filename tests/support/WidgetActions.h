#pragma once
// What tests do to widgets as a user would, written once: a click on a list
// row and the colour a text layout gives a character (working in a modal
// dialog: ModalDialog.h).

#include <gtest/gtest.h>

#include <QColor>
#include <QListWidget>
#include <QTest>
#include <QTextLayout>

// Clicks row |row| of |list| (scrolled into view first) as the user does.
inline void ClickRow(QListWidget* list, int row) {
  QListWidgetItem* item = list->item(row);
  ASSERT_NE(item, nullptr);
  list->scrollToItem(item);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
  ASSERT_EQ(list->currentRow(), row);
}

// The text colour |ranges| give character |i| (invalid where none covers it).
inline QColor ColourAt(const QList<QTextLayout::FormatRange>& ranges, int i) {
  for (const auto& r : ranges)
    if (i >= r.start && i < r.start + r.length) return r.format.foreground().color();
  return {};
}
