#include "core/StoredRows.h"

#include "platform/Recordset.h"

#include <algorithm>
#include <cstring>
#include <string>

StoredRows StoredRows::read(Recordset& rs, int columns)
{
    StoredRows rows;
    rows.m_columns = std::max(columns, 0);
    std::string bytes; // grows by doubling; copied into the kept buffer once
    for (; !rs.eof(); rs.next()) {
        for (int i = 0; i < rows.m_columns; ++i) {
            Cell& c = rows.m_cells.emplace_back();
            const QByteArrayView text = rs.storedUtf8(i);
            if (!text.isNull()) {
                c.kind = Kind::Text;
                c.length = qint32(text.size());
                c.number = qint64(bytes.size());
                bytes.append(text.data(), size_t(text.size()));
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
                std::memcpy(&c.number, &d, sizeof d);
                break;
            }
            case QMetaType::QByteArray: {
                const QByteArray blob = v.toByteArray();
                c.kind = Kind::Blob;
                c.length = qint32(blob.size());
                c.number = qint64(bytes.size());
                bytes.append(blob.constData(), size_t(blob.size()));
                break;
            }
            default:
                c.kind = Kind::Null;
                break;
            }
        }
    }
    rows.m_cells.shrink_to_fit();
    rows.m_bytes = QByteArray(bytes.data(), qsizetype(bytes.size()));
    return rows;
}

QByteArrayView StoredRows::bytes(int row, int col) const
{
    const Cell& c = cell(row, col);
    if (c.kind != Kind::Text && c.kind != Kind::Blob)
        return {};
    // A stored empty text is an empty text, not a Null: never a null view.
    static const char none = 0;
    return c.length == 0 ? QByteArrayView(&none, 0) : QByteArrayView(m_bytes.constData() + c.number, c.length);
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
