#include "platform/ComboAccessible.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>

TComboAccessible::TComboAccessible(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

QComboBox* TComboAccessible::Combo() const { return static_cast<QComboBox*>(widget()); }

QString TComboAccessible::Value() const {
  QComboBox* combo = Combo();
  return combo->isEditable() && combo->lineEdit() ? combo->lineEdit()->text() : combo->currentText();
}

QString TComboAccessible::text(QAccessible::Text t) const {
  switch (t) {
    case QAccessible::Name: {
      // The accessible name, else the caption of a label naming this box.
      const QString name = QAccessibleWidget::text(t);
      return name.isEmpty() ? Value() : name;
    }
    case QAccessible::Value:
      return Value();
    case QAccessible::Accelerator:
      return QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
    default:
      return QAccessibleWidget::text(t);
  }
}

QAccessible::State TComboAccessible::state() const {
  QAccessible::State s = QAccessibleWidget::state();
  QComboBox* combo = Combo();
  s.expandable = true;
  s.expanded = combo->view() && combo->view()->isVisible();
  s.editable = combo->isEditable();
  return s;
}

// Child 0 is the drop-down list, child 1 the line edit of an editable box.
int TComboAccessible::childCount() const { return Combo()->isEditable() ? 2 : 1; }

QAccessibleInterface* TComboAccessible::child(int index) const {
  QComboBox* combo = Combo();
  if (index == 0 && combo->view()) return QAccessible::queryAccessibleInterface(combo->view());
  if (index == 1 && combo->isEditable() && combo->lineEdit())
    return QAccessible::queryAccessibleInterface(combo->lineEdit());
  return nullptr;
}

int TComboAccessible::indexOfChild(const QAccessibleInterface* child) const {
  if (!child) return -1;
  QComboBox* combo = Combo();
  if (combo->view() == child->object()) return 0;
  if (combo->isEditable() && combo->lineEdit() == child->object()) return 1;
  return -1;
}

QAccessibleInterface* TComboAccessible::childAt(int x, int y) const {
  QComboBox* combo = Combo();
  QLineEdit* edit = combo->isEditable() ? combo->lineEdit() : nullptr;
  if (edit && QRect(edit->mapToGlobal(QPoint(0, 0)), edit->size()).contains(x, y)) return child(1);
  return nullptr;
}

QAccessibleInterface* TComboAccessible::focusChild() const {
  // An editable box is the focus proxy of its line edit, which so never
  // has the focus itself; the line edit is where typing goes.
  return Combo()->isEditable() ? child(1) : nullptr;
}

QStringList TComboAccessible::actionNames() const {
  return {QAccessibleActionInterface::showMenuAction(), QAccessibleActionInterface::pressAction()};
}

void TComboAccessible::doAction(const QString& actionName) {
  if (actionName != showMenuAction() && actionName != pressAction()) return;
  QComboBox* combo = Combo();
  if (combo->view() && combo->view()->isVisible()) combo->hidePopup();
  else combo->showPopup();
}

QStringList TComboAccessible::keyBindingsForAction(const QString&) const { return {}; }

namespace {

QAccessibleInterface* Factory(const QString&, QObject* object) {
  if (auto* combo = qobject_cast<QComboBox*>(object)) return new TComboAccessible(combo);
  return nullptr;
}

}  // namespace

void InstallComboAccessible() {
  static const bool installed = [] {
    QAccessible::installFactory(Factory);
    return true;
  }();
  (void)installed;
}
