#pragma once

#include "maintenance/cAttrib.h"

#include <QList>

// The attribute table of the version file reader, in its fixed order:
//   0 "NONE", 1 "WINDIR", 2 "WINSYS", 3 "APPPATH", 4 "TABLENAME".
// Entries are reached by position, 1 to Count().
class cAttribs {
public:
    static QString nameOf(qint32 attrib);   // "" for a number outside the table

    int Count() const { return int(m_items.size()); }
    const cAttrib& Item(int position) const { return m_items.at(position - 1); }
    // Adds the entry numbered `attrib`, named from the list above.
    void Add(qint32 attrib);
    void Clear() { m_items.clear(); }

private:
    QList<cAttrib> m_items;
};
