#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QVariant>
#include <cstdint>
#include <vector>

class Recordset;

// The rows of a query held compactly: each value as the database stored it
// (a whole number, a real, the bytes of a text or a blob, or Null), the
// texts' bytes one after another in blocks. A long list is read, kept and
// freed without a string or a list for each row; a value becomes a
// QVariant, exactly as Recordset::value gives it, only when it is asked for.
// The values and the bytes are kept in blocks of a fixed size as they are
// read (the count of rows is not known before): nothing read is copied again.
//
//     StoredRows rows = StoredRows::read(rs, rs.fieldCount());
//     QVariant name = rows.value(0, 1);
class StoredRows {
public:
    enum class Kind : std::uint8_t { Null, Integer, Real, Text, Blob };

    StoredRows() = default;
    // Every row from rs's current one to the end (rs is at eof() afterwards).
    static StoredRows read(Recordset& rs, int columns);

    int columns() const { return m_columns; }
    int count() const { return m_columns == 0 ? 0 : static_cast<int>(m_cellCount / size_t(m_columns)); }
    bool isEmpty() const { return m_cellCount == 0; }

    Kind kind(int row, int col) const { return cell(row, col).kind; }
    // A whole number's value (0 for any other kind).
    qint64 integer(int row, int col) const
    {
        const Cell& c = cell(row, col);
        return c.kind == Kind::Integer ? c.number : 0;
    }
    // A text's or a blob's bytes (null for any other kind).
    QByteArrayView bytes(int row, int col) const;
    // The value as Recordset::value gives it.
    QVariant value(int row, int col) const;

private:
    struct Cell {
        Kind kind = Kind::Null;
        qint32 length = 0;  // bytes of a text or blob
        qint64 number = 0;  // the whole number, the real's bits, or where the bytes lie
    };
    // Values a block holds, and the bytes a block of texts holds (a longer
    // text has a block of its own).
    static constexpr size_t CellBlock = 4096;
    static constexpr qsizetype ByteBlock = 256 * 1024;
    const Cell& cell(int row, int col) const
    {
        const size_t i = size_t(row) * size_t(m_columns) + size_t(col);
        return m_cells[i / CellBlock][i % CellBlock];
    }
    Cell& addCell();
    // Keeps `bytes`; the Cell's number that finds them again.
    qint64 keepBytes(QByteArrayView bytes);

    int m_columns = 0;
    size_t m_cellCount = 0;
    std::vector<std::vector<Cell>> m_cells; // blocks of CellBlock values (the last one filling)
    std::vector<QByteArray> m_bytes;        // blocks of texts' bytes
};
