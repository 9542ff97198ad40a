#pragma once

#include "platform/Currency.h"

#include <QString>
#include <QVariant>

// The rows a list grid is filled from, read forward once from the row it
// stands on: what PopulateFlexGrid asks of a query's Recordset, for rows
// that are already held in memory (HeldRows). An implementation reads and
// converts its values as a Recordset does: the same texts, amounts and
// Yes/No values, and the same DbError for a value that is not of the kind
// asked for.
class GridRowSource {
public:
    virtual ~GridRowSource() = default;

    virtual bool eof() const = 0;
    virtual bool next() = 0;
    // Rows from the current one to the last, when known; -1 otherwise.
    virtual int rowsLeft() const { return -1; }

    virtual int fieldCount() const = 0;
    virtual QString fieldName(int index) const = 0;
    virtual int fieldIndex(const QString& name) const = 0; // ignoring case; -1 if none
    // As Recordset::declaredType: upper-cased, "" for an expression.
    virtual QString declaredType(int index) const = 0;
    // The text of the query the rows came from, as Recordset::source.
    virtual QString source() const = 0;

    virtual QVariant value(int index) const = 0;
    virtual bool isNull(int index) const = 0;
    virtual QString text(int index) const = 0;
    virtual Currency currency(int index) const = 0;
    virtual bool boolean(int index) const = 0;
};
