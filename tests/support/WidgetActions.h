#pragma once
// What tests do to widgets as a user would, written once: a click on a list
// row, the colour a text layout gives a character, and working in a modal
// dialog while it is open.

#include "HangGuard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QListWidget>
#include <QTest>
#include <QTextLayout>
#include <QTimer>

#include <functional>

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

// Calls |open| (which shows a modal dialog and returns when it closes) and,
// once a dialog of type T is the active modal widget, hands it to |act|; a
// dialog |act| leaves open is cancelled.  Whether such a dialog showed.
template <class T>
bool WithModalDialog(const std::function<void()>& open, const std::function<void(T&)>& act) {
  THangGuard guard(std::chrono::seconds(60), "a modal dialog that does not close");
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
    if (!dialog) return;
    seen = true;
    act(*dialog);
    if (dialog->isVisible()) dialog->reject();
  });
  open();
  return seen;
}
