/*
 * Builds and runs the SQL that adds, edits, archives and marks rows of the Client table. Insert
 * and edit draw on the same column list, made by columnsOf, and derive their SQL text and bound
 * values from it. Each function runs one statement on the caller's Database and starts no
 * transaction itself, so the caller decides what is committed together.
 */
#include "core/ClientStatements.h"

#include "platform/Database.h"

#include <QStringList>
#include <QVariantList>

namespace {

// The columns a save writes and their values, in the order the window has
// always assigned them; a later value for the same column replaces an
// earlier one.
struct Columns {
    QStringList names;
    QVariantList values;

    // Keeps names and values parallel: index i in both belongs to the same column, which is what
    // lines the placeholders up with their values. A replaced value keeps the column's first
    // position.
    void set(const QString& column, const QVariant& value)
    {
        const int at = names.indexOf(column);
        if (at >= 0) {
            values[at] = value;
        } else {
            names.append(column);
            values.append(value);
        }
    }
};

Columns columnsOf(const ClientStatements::Fields& client, bool adding)
{
    Columns c;
    c.set(QStringLiteral("DateOpened"), client.dateOpened);
    // Without a closing date an edit names neither Active nor DateClosed, so both keep what the
    // row holds.
    if (client.dateClosed) {
        c.set(QStringLiteral("Active"), false);
        c.set(QStringLiteral("DateClosed"), *client.dateClosed);
    }
    c.set(QStringLiteral("FileNo"), client.fileNo);
    c.set(QStringLiteral("Attorney"), client.attorney);
    c.set(QStringLiteral("FName"), client.name);
    c.set(QStringLiteral("MName"), QString(QLatin1String("")));
    c.set(QStringLiteral("LName"), QString(QLatin1String("")));
    c.set(QStringLiteral("CaseDetail"), client.caseDetail);
    c.set(QStringLiteral("AddressLine1"), client.addressLine1);
    c.set(QStringLiteral("AddressLine2"), client.addressLine2);
    c.set(QStringLiteral("AddressLine3"), client.addressLine3);
    c.set(QStringLiteral("City"), client.city);
    c.set(QStringLiteral("State"), client.state);
    c.set(QStringLiteral("ZipCode"), client.zipCode);
    c.set(QStringLiteral("Phone"), client.phone);
    // Comes after the closing date on purpose of order: when adding with a date picked, Active was
    // set to false above and becomes true here, while DateClosed stays in the list.
    if (adding) {
        c.set(QStringLiteral("Active"), true);
        c.set(QStringLiteral("Cleared"), QStringLiteral(" "));
    }
    return c;
}

} // namespace

qint64 ClientStatements::insertClient(Database& db, const Fields& client)
{
    const Columns c = columnsOf(client, true);
    QStringList marks;
    for (int i = 0; i < c.names.size(); ++i)
        marks.append(QStringLiteral("?"));
    db.execute(QStringLiteral("INSERT INTO Client (%1) VALUES (%2)")
                   .arg(c.names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
               c.values);
    // Must be read before anything else is inserted on this connection, or it would give another
    // row's id.
    return db.lastInsertId();
}

int ClientStatements::updateClient(Database& db, qint64 clientId, const Fields& client)
{
    Columns c = columnsOf(client, false);
    QStringList assignments;
    for (const QString& column : std::as_const(c.names))
        assignments.append(column + QStringLiteral(" = ?"));
    // The id goes last because its placeholder follows those of the SET list: with no closing date
    // there are 14 columns, so ClientID is the 15th value.
    c.values.append(clientId);
    return db.execute(
        QStringLiteral("UPDATE Client SET %1 WHERE ClientID = ?").arg(assignments.join(QStringLiteral(", "))),
        c.values);
}

int ClientStatements::setActive(Database& db, qint64 clientId, bool active, const QDate& dateClosed)
{
    // Activating ignores dateClosed and empties the stored date.
    if (active)
        return db.execute(QStringLiteral("UPDATE Client SET Active = ?, DateClosed = NULL WHERE ClientID = ?"),
                          {true, clientId});
    if (dateClosed.isValid())
        return db.execute(QStringLiteral("UPDATE Client SET Active = ?, DateClosed = ? WHERE ClientID = ?"),
                          {false, dateClosed, clientId});
    return db.execute(QStringLiteral("UPDATE Client SET Active = ? WHERE ClientID = ?"), {false, clientId});
}

int ClientStatements::markClearedFromEntries(Database& db, qint64 clientId)
{
    // COLLATE BINARY overrides a collation the column may have, so "nc" does not count. The id is
    // bound twice, for the subquery and for the outer WHERE.
    return db.execute(QStringLiteral("UPDATE Client SET Cleared = CASE WHEN EXISTS (SELECT 1 FROM Trans WHERE "
                                     "ClientID = ? AND Status = 'NC' COLLATE BINARY) THEN '*' ELSE ' ' END "
                                     "WHERE ClientID = ?"),
                      {clientId, clientId});
}

int ClientStatements::writeClearedMarker(Database& db, qint64 clientId, const QString& marker)
{
    // The Is Null test is needed because NULL <> 'x' is not true in SQL; without it a row with no
    // marker yet would be passed over.
    return db.execute(
        QStringLiteral("Update Client Set Cleared = ? Where ClientID = ? And (Cleared Is Null Or Cleared <> ?)"),
        {marker, clientId, marker});
}
