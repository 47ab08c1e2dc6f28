#pragma once
// Walks a window with the Tab key as a keyboard user does: the focus starts
// on |start| and Tab moves it on.  Answers the control the focus reached at
// each move, one move per entry of |stops|; a focus inside one of the stops
// (the line edit of an editable combo box) counts as that stop, a focus
// elsewhere as null.  A press that stays in the same control (a label steps
// onto its link first) is not a move: Tab is pressed again.

#include "WaitForWindow.h"

#include <QApplication>
#include <QList>
#include <QTest>
#include <QWidget>

inline QList<QWidget*> TabWalk(QWidget& window, QWidget* start, const QList<QWidget*>& stops) {
  QList<QWidget*> visited;
  window.activateWindow();
  if (!WaitForWindowActive(&window)) return visited;
  start->setFocus();
  const auto stopAt = [&] {
    QWidget* at = QApplication::focusWidget();
    while (at && !stops.contains(at)) at = at->parentWidget();
    return at;
  };
  QWidget* was = start;
  for (qsizetype i = 0; i < stops.size(); ++i) {
    QWidget* at = was;
    for (int press = 0; press < 3 && at == was; ++press) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      at = stopAt();
    }
    visited << at;
    was = at;
  }
  return visited;
}
