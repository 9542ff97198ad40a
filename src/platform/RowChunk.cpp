/*
 * Reads single cells of the copied block, with the SQLite type code deciding how a cell's number
 * field is taken.
 */
#include "platform/RowChunk.h"

#include "platform/StoredValue.h"
#include "platform/TextPool.h"

#include <sqlite3.h>

#include <cstring>

double RowChunk::real(const Cell& c) const
{
    double d = 0;
    // The field holds the double's bits, so a cast would convert the integer's value instead.
    std::memcpy(&d, &c.number, sizeof d);
    return d;
}

bool RowChunk::isNull(int row, int col) const
{
    return cell(row, col).type == SQLITE_NULL;
}

QString RowChunk::text(int row, int col) const
{
    const Cell& c = cell(row, col);
    return StoredValue::textOf(c.type, c.number, c.type == SQLITE_FLOAT ? real(c) : 0.0, utf8(row, col));
}

QString RowChunk::text(int row, int col, TextPool& pool) const
{
    if (cell(row, col).type != SQLITE_TEXT)
        return text(row, col);
    return pool.text(utf8(row, col));
}

QByteArrayView RowChunk::utf8(int row, int col) const
{
    const Cell& c = cell(row, col);
    // For other types number is no offset into m_bytes. With offset 12 and size 3 the view covers
    // bytes 12 to 14.
    if (c.type != SQLITE_TEXT && c.type != SQLITE_BLOB)
        return QByteArrayView();
    return QByteArrayView(m_bytes.data() + c.number, c.size);
}

Currency RowChunk::currency(int row, int col) const
{
    const Cell& c = cell(row, col);
    const bool isText = c.type == SQLITE_TEXT || c.type == SQLITE_BLOB;
    const auto units = StoredValue::moneyUnits(c.type, c.number, c.type == SQLITE_FLOAT ? real(c) : 0.0,
                                               isText ? text(row, col) : QString());
    // value() gives an empty name when col has none, so the error can still be thrown.
    if (!units)
        throw StoredValue::mismatch(QStringLiteral("an amount of money"), m_names.value(col), m_sql);
    return Currency::fromUnits(*units);
}
