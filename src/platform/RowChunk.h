#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

#include "platform/Currency.h"

class TextPool;

// Rows of a query copied as SQLite holds them (whole numbers and reals as
// numbers, texts as their UTF-8 bytes) into one block, so that they can be
// read on another thread while the query goes on (see ChunkedRead). A value
// reads here as Recordset reads it; rows and fields count from 0.
class RowChunk {
public:
    int rows() const { return m_rows; }
    int columns() const { return m_columns; }

    bool isNull(int row, int col) const;
    // NULL -> "", numbers as their decimal text.
    QString text(int row, int col) const;
    // The same, made through `pool` (see Recordset::text).
    QString text(int row, int col, TextPool& pool) const;
    // A text's UTF-8 bytes, valid while the chunk lives; empty for a value
    // that is not a text.
    QByteArrayView utf8(int row, int col) const;
    // NULL -> 0; a value that is not a whole number of 1/10000 units throws
    // DbError (TypeMismatch), as Recordset::currency does.
    Currency currency(int row, int col) const;

private:
    friend class Recordset;
    friend class ChunkedRead;

    struct Cell {
        qint64 number = 0; // a whole number, a real's bits, or a text's offset in m_bytes
        int type = 0;      // SQLite's type code
        int size = 0;      // a text's length in bytes
    };
    const Cell& cell(int row, int col) const { return m_cells[size_t(row) * size_t(m_columns) + size_t(col)]; }
    double real(const Cell& c) const;

    std::vector<Cell> m_cells;
    std::string m_bytes;
    int m_columns = 0;
    int m_rows = 0;
    QStringList m_names; // for the error of a value of the wrong kind
    QString m_sql;
};
