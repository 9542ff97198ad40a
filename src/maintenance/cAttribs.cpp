/*
 * Names attributes by their index in a fixed array; a number outside it still gets an entry, but
 * with an empty name.
 */
#include "maintenance/cAttribs.h"

#include <array>

namespace {
constexpr std::array<const char*, 5> kNames = {"NONE", "WINDIR", "WINSYS", "APPPATH", "TABLENAME"};
} // namespace

QString cAttribs::nameOf(qint32 attrib)
{
    if (attrib < 0 || attrib >= qint32(kNames.size()))
        return {};
    return QString::fromLatin1(kNames[std::size_t(attrib)]);
}

void cAttribs::Add(qint32 attrib)
{
    cAttrib entry;
    entry.Attrib = attrib;
    entry.SetAttribName(nameOf(attrib));
    m_items.append(entry);
}
