#pragma once
// Checks that every visible control under a window has an accessible name,
// as screen readers and the end-to-end checks find controls by it.  A
// combo box's own parts and plain layout containers are left out.

#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QWidget>

#include <gtest/gtest.h>

inline void ExpectAccessibleNames(QWidget& root) {
  for (QWidget* w : root.findChildren<QWidget*>()) {
    if (!w->isVisible() || qobject_cast<QComboBox*>(w->parentWidget())) continue;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    ASSERT_NE(face, nullptr);
    const QString name = face->text(QAccessible::Name);
    if (name.isEmpty() && !qobject_cast<QGroupBox*>(w) &&
        (face->role() == QAccessible::Grouping || face->role() == QAccessible::Client))
      continue;
    EXPECT_FALSE(name.isEmpty()) << w->metaObject()->className() << " " << w->objectName().toStdString();
  }
}
