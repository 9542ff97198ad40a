/*
 * Names tags by their index in a fixed array; adding the same number twice makes two entries.
 */
#include "maintenance/cTags.h"

#include <array>

namespace {
constexpr std::array<const char*, 4> kNames = {"NONE", "SETUP", "UPDATEFILE", "UPDATETABLE"};
} // namespace

QString cTags::nameOf(qint32 tag)
{
    if (tag < 0 || tag >= qint32(kNames.size()))
        return {};
    return QString::fromLatin1(kNames[std::size_t(tag)]);
}

void cTags::Add(qint32 tag)
{
    cTAg entry;
    entry.tag = tag;
    entry.SetTagName(nameOf(tag));
    m_items.append(entry);
}
