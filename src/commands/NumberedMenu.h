#pragma once
// Menus built from string lists: file history, Zelmo option sets, external
// players and scripts.

#include <QList>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;

// One action per string of |list| (object name |namePrefix| + the index as two
// upper-case hexadecimal digits, data = the index, text = the string), with a
// separator before and/or after them when asked.  The actions are appended to
// |parent|; the returned list holds the item actions only (no separators).
QList<QAction*> BuildNumberedMenu(const QStringList& list, QMenu* parent, const QString& namePrefix,
                                  bool leadingSeparator, bool trailingSeparator,
                                  const std::function<void(int index)>& onClick);

// "&%1x). %s": the index as upper-case hexadecimal (one digit below 16).
QString NumberedCaption(int index, const QString& text);
// "&%d). %s": the script menu numbers in decimal.
QString DecimalCaption(int index, const QString& text);
