#pragma once
// Checks that every visible control under a window has an accessible name,
// as screen readers and the end-to-end checks find controls by it.  A
// combo box's own parts and plain layout containers are left out.

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextEdit>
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

// The name a label gives the box it labels: its caption without the
// mnemonic and a closing colon ("作曲者(&C)" → "作曲者", "色(&O)：" → "色").
inline QString LabelCaptionAsName(QString caption) {
  caption.remove(QRegularExpression(QStringLiteral("\\(&[^&]\\)")));
  caption.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
  caption = caption.trimmed();
  while (caption.endsWith(u'：') || caption.endsWith(u':')) caption.chop(1);
  return caption.trimmed();
}

// The label in |box|'s window whose buddy is |box|, or null.
inline QLabel* LabelOf(QWidget& box) {
  for (QLabel* label : box.window()->findChildren<QLabel*>())
    if (label->buddy() == &box) return label;
  return nullptr;
}

// The boxes a user types into: line edits (not a combo box's or a spin
// box's own), editable combo boxes, text areas, spin and date boxes; none
// read-only.
inline bool IsEditableBox(QWidget& w) {
  if (auto* edit = qobject_cast<QLineEdit*>(&w))
    return !edit->isReadOnly() && !qobject_cast<QComboBox*>(w.parentWidget()) &&
           !qobject_cast<QAbstractSpinBox*>(w.parentWidget());
  if (auto* combo = qobject_cast<QComboBox*>(&w)) return combo->isEditable();
  if (auto* area = qobject_cast<QPlainTextEdit*>(&w)) return !area->isReadOnly();
  if (auto* area = qobject_cast<QTextEdit*>(&w)) return !area->isReadOnly();
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(&w)) return !spin->isReadOnly();
  return false;
}

// Changes what |box| shows, so that a name taken from the contents would
// change with it; Undo puts the box back as it was.
class TBoxContentChange {
 public:
  explicit TBoxContentChange(QWidget& box) : box_(box) {
    const QString probe = QStringLiteral("名前ではない中身");
    if (auto* edit = qobject_cast<QLineEdit*>(&box)) {
      old_ = edit->text();
      edit->setText(probe);
    } else if (auto* combo = qobject_cast<QComboBox*>(&box)) {
      old_ = combo->currentText();
      combo->setEditText(probe);
    } else if (auto* area = qobject_cast<QPlainTextEdit*>(&box)) {
      old_ = area->toPlainText();
      area->setPlainText(probe);
    } else if (auto* area = qobject_cast<QTextEdit*>(&box)) {
      old_ = area->toPlainText();
      area->setPlainText(probe);
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(&box)) {
      const QString before = spin->text();
      stepped_ = 1;
      spin->stepBy(stepped_);
      if (spin->text() == before) spin->stepBy(stepped_ = -1);  // at its maximum
    }
  }
  void Undo() {
    if (auto* edit = qobject_cast<QLineEdit*>(&box_)) edit->setText(old_);
    else if (auto* combo = qobject_cast<QComboBox*>(&box_)) combo->setEditText(old_);
    else if (auto* area = qobject_cast<QPlainTextEdit*>(&box_)) area->setPlainText(old_);
    else if (auto* area = qobject_cast<QTextEdit*>(&box_)) area->setPlainText(old_);
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(&box_)) spin->stepBy(-stepped_);
  }

 private:
  QWidget& box_;
  QString old_;
  int stepped_ = 0;
};

// Every visible editable box under |root| is named, as a screen reader asks
// through the accessible interface: by its label's caption when a label
// names it, never by nothing, and the same name whatever the box holds.
// Returns how many boxes were checked, so a caller can tell the walk saw
// the boxes it meant to.
inline int ExpectEditBoxesNamedByLabels(QWidget& root) {
  int checked = 0;
  for (QWidget* w : root.findChildren<QWidget*>()) {
    if (!w->isVisible() || !IsEditableBox(*w)) continue;
    ++checked;
    const std::string what = std::string(w->metaObject()->className()) + " " + w->objectName().toStdString();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    if (!face) {
      ADD_FAILURE() << what << ": no accessible interface";
      continue;
    }
    const QString name = face->text(QAccessible::Name);
    EXPECT_FALSE(name.isEmpty()) << what;
    if (QLabel* label = LabelOf(*w)) {
      EXPECT_EQ(name, LabelCaptionAsName(label->text())) << what;
    }
    TBoxContentChange change(*w);
    EXPECT_EQ(face->text(QAccessible::Name), name) << what << ": the name follows the contents";
    change.Undo();
  }
  return checked;
}
