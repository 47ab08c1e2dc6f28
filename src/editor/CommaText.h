#pragma once
// The one-line form of a string list used by the settings file and the
// history combo boxes: items joined by commas, quoted where needed.

#include <QString>
#include <QStringList>
#include <QStringView>

// Items joined by ",".  An item that holds a comma, a double quote, a blank
// or a character with a code from 1 to 31 is written between double quotes
// with its double quotes doubled; other items (empty ones too) as they are.
// A list holding one empty item is written as two double quotes.
QString ToCommaText(const QStringList& items);

// Reads a comma text back: characters with codes 1 … 32 around items are
// skipped; a quoted item runs to its closing quote ("" inside stands for
// one); any other item runs up to the next comma or character with a code
// from 1 to 32, so an unquoted blank splits an item in two; a comma that
// ends the text adds one empty item.
QStringList FromCommaText(QStringView text);
