#pragma once
// Text boxes as this program wants them: they keep whole texts, and screen
// readers name them by their labels.

class QComboBox;
class QLabel;
class QLineEdit;
class QString;
class QWidget;

// A label's caption as a name: "作曲者(&C)" → "作曲者", "色(&O)：" → "色",
// "A&&B" → "A&B".
QString CaptionAsName(const QString& caption);

// Makes |label| the label of |box|: its buddy (so the label's Alt+key
// reaches the box) and, through its caption, the box's accessible name.  An
// editable combo box's own line edit gets the name too, as it holds the
// focus a screen reader follows.
void NameByLabel(QLabel& label, QWidget& box);

// Lifts QLineEdit's default limit of 32 767 characters, which cuts a longer
// pasted or set text without a word.  For an editable combo box, its line
// edit (call again after replacing the line edit).
void KeepWholeText(QLineEdit& edit);
void KeepWholeText(QComboBox& combo);
