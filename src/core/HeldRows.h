#pragma once

#include "core/GridRowSource.h"
#include "core/StoredRows.h"

#include <QStringList>

// Rows read earlier from a query and held compactly (StoredRows), offered
// to a grid fill as the query itself would offer them, from the first row
// on. The rows are not copied: they must outlive this object and stay
// unchanged while it is read (the field lists are kept).
//
//     HeldRows rows(fields, types, storedRows, sql);
//     Module1::PopulateFlexGrid(grid, rows, ...);
class HeldRows : public GridRowSource {
public:
    // rows: fields.size() values a row; types: the fields' declared types
    // (as Recordset::declaredType), one a field or none; sql: the query text
    // the values came from (the context of a conversion error).
    HeldRows(const QStringList& fields, const QStringList& types, const StoredRows& rows, const QString& sql);

    bool eof() const override;
    bool next() override;
    int rowsLeft() const override;
    // Stands on row `row`, counted from 0 (the row count or more: past the last).
    void moveTo(size_t row) { m_pos = row; }

    int fieldCount() const override;
    QString fieldName(int index) const override;
    int fieldIndex(const QString& name) const override;
    QString declaredType(int index) const override;
    QString source() const override { return m_sql; }

    QVariant value(int index) const override;
    bool isNull(int index) const override;
    QString text(int index) const override;
    Currency currency(int index) const override;
    bool boolean(int index) const override;

private:
    // The current row's value; throws as a Recordset does for a field it
    // does not have or a read past the last row.
    QVariant at(int index) const;
    void checkIndex(int index) const; // throws ItemNotFound
    qint64 integer(int index) const;

    QStringList m_fields;
    QStringList m_types;
    const StoredRows* m_stored = nullptr;
    size_t m_count = 0; // rows
    QString m_sql;
    size_t m_pos = 0;
};
