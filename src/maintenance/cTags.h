#pragma once

#include "maintenance/cTAg.h"

#include <QList>

// The tag table of the version file reader, in its fixed order:
//   0 "NONE", 1 "SETUP" (a new program version), 2 "UPDATEFILE" (a new
//   version of a file), 3 "UPDATETABLE".
// Entries are reached by position, 1 to Count().
class cTags {
public:
    static QString nameOf(qint32 tag);   // "" for a number outside the table

    int Count() const { return int(m_items.size()); }
    const cTAg& Item(int position) const { return m_items.at(position - 1); }
    // Adds the entry numbered `tag`, named from the list above.
    void Add(qint32 tag);
    void Clear() { m_items.clear(); }

private:
    QList<cTAg> m_items;
};
