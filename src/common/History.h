#pragma once
// The recently-used lists of the program (file history, the histories of the
// combo boxes): how an item enters a list.

#include <QString>
#include <QStringList>

// Adds |item| to |list|:
//  - an empty item is ignored;
//  - an item not yet in the list (compared without regard to letter case)
//    is appended at the end;
//  - an item already in the list is moved to the front only when
//    |moveToFront| is set, otherwise the list is left as it is.
// |limit| > 0 caps the list: when an addition makes it longer than |limit|,
// entries are dropped from the front (the earliest appended ones), but the
// entry just added or moved is never dropped.  |limit| <= 0 means no cap.
// A list that is already longer than |limit| is shortened only when
// something is added to it.  Returns true when the list changed.
bool AddToHistory(QStringList& list, const QString& item, bool moveToFront, int limit);
