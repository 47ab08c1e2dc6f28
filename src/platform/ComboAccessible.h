#pragma once
// The accessible interface of every combo box in the program.  Qt's own
// one, on Linux, reports a combo box's current text as its name (leaving
// the label to a relation that not every reader follows), so a box labelled
// "作曲者" is announced as whatever was typed into it.  Here the name is
// the box's accessible name (or its label's caption) and the text is its
// value, as on the other platforms; a box with neither keeps its text as
// name, so it is never announced as nothing.

#include <QAccessibleWidget>

class QComboBox;

class TComboAccessible : public QAccessibleWidget {
 public:
  explicit TComboAccessible(QComboBox* combo);

  QString text(QAccessible::Text t) const override;
  QAccessible::State state() const override;
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QAccessibleInterface* focusChild() const override;
  QStringList actionNames() const override;
  void doAction(const QString& actionName) override;
  QStringList keyBindingsForAction(const QString& actionName) const override;

 private:
  QComboBox* Combo() const;
  QString Value() const;
};

// Puts TComboAccessible in place of Qt's interface for every combo box
// (once per process; later calls do nothing).
void InstallComboAccessible();
