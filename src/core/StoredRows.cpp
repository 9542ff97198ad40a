/*
 * Copies a query's rows into blocks of small cells and gives single values back on request. read()
 * walks the recordset once, storing whole numbers and reals inside the cell and handing the bytes
 * of texts and blobs to keepBytes, whose returned position goes into the cell's number. bytes()
 * and value() later follow that position, so both sides must agree on how it is packed.
 */
#include "core/StoredRows.h"

#include "platform/Recordset.h"

#include <algorithm>
#include <cstring>

StoredRows::Cell& StoredRows::addCell()
{
    // cell() finds a value by dividing its index by CellBlock, so a new block may start only when
    // the last one is full.
    if (m_cells.empty() || m_cells.back().size() == CellBlock) {
        m_cells.emplace_back();
        m_cells.back().reserve(CellBlock);
    }
    ++m_cellCount;
    return m_cells.back().emplace_back();
}

qint64 StoredRows::keepBytes(QByteArrayView bytes)
{
    // The test uses the block's own capacity, so an append never outgrows the space reserved for
    // it.
    if (m_bytes.empty() || m_bytes.back().size() + bytes.size() > m_bytes.back().capacity()) {
        m_bytes.emplace_back();
        m_bytes.back().reserve(std::max(ByteBlock, bytes.size()));
    }
    QByteArray& block = m_bytes.back();
    // The block's index goes into the upper 32 bits and the offset into the lower 32: a text put
    // at offset 100 of block 2 gets (2 << 32) | 100.
    const qint64 at = (qint64(m_bytes.size() - 1) << 32) | qint64(block.size());
    block.append(bytes.data(), bytes.size());
    return at;
}

StoredRows StoredRows::read(Recordset& rs, int columns)
{
    StoredRows rows;
    rows.m_columns = std::max(columns, 0);
    for (; !rs.eof(); rs.next()) {
        for (int i = 0; i < rows.m_columns; ++i) {
            Cell& c = rows.addCell();
            const QByteArrayView text = rs.storedUtf8(i);
            // An empty text with a non-null view is kept here as Text of length 0; only a null
            // view goes on to the typed read below.
            if (!text.isNull()) {
                c.kind = Kind::Text;
                c.length = qint32(text.size());
                c.number = rows.keepBytes(text);
                continue;
            }
            const QVariant v = rs.value(i);
            switch (v.typeId()) {
            case QMetaType::LongLong:
                c.kind = Kind::Integer;
                c.number = v.toLongLong();
                break;
            case QMetaType::Double: {
                c.kind = Kind::Real;
                const double d = v.toDouble();
                // Keeps the real's bits unconverted; value() copies them back the same way.
                std::memcpy(&c.number, &d, sizeof d);
                break;
            }
            case QMetaType::QByteArray: {
                const QByteArray blob = v.toByteArray();
                c.kind = Kind::Blob;
                c.length = qint32(blob.size());
                c.number = rows.keepBytes(blob);
                break;
            }
            default:
                c.kind = Kind::Null;
                break;
            }
        }
    }
    return rows;
}

QByteArrayView StoredRows::bytes(int row, int col) const
{
    const Cell& c = cell(row, col);
    if (c.kind != Kind::Text && c.kind != Kind::Blob)
        return {};
    // A stored empty text is an empty text, not a Null: never a null view.
    static const char none = 0;
    if (c.length == 0)
        return QByteArrayView(&none, 0);
    const QByteArray& block = m_bytes[size_t(c.number >> 32)];
    return QByteArrayView(block.constData() + (c.number & 0xffffffff), c.length);
}

QVariant StoredRows::value(int row, int col) const
{
    const Cell& c = cell(row, col);
    switch (c.kind) {
    case Kind::Integer:
        return QVariant(qlonglong(c.number));
    case Kind::Real: {
        double d = 0;
        std::memcpy(&d, &c.number, sizeof d);
        return QVariant(d);
    }
    case Kind::Text:
        return QVariant(QString::fromUtf8(bytes(row, col)));
    case Kind::Blob:
        // (An empty blob reads as a null byte array, as the database gives it.)
        return c.length == 0 ? QVariant(QByteArray()) : QVariant(QByteArray(bytes(row, col).data(), c.length));
    default:
        return QVariant();
    }
}
