/*
 * Tries on a database file the kinds of write that the shared client and entry statements make,
 * inside one transaction that is rolled back at the end, and returns the first failure as a
 * phrase, or empty text when there is none. Each write runs in step(), which turns a database
 * error into a Failed. The number of rows changed then goes through mustStay() where the statement
 * gives one, and mustHold() reads the row back to compare it with what was written. The trial is
 * one chain: later steps use the ids, rows and field values left by earlier ones, so their order
 * matters.
 */
#include "core/RestoreTrial.h"

#include "core/ClientStatements.h"
#include "core/TransStatements.h"
#include "platform/Database.h"
#include "platform/DbError.h"
#include "platform/Recordset.h"

#include <QList>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

namespace {

// One write of the trial: what it is, said to the user when it fails.
struct Failed {
    // Names the action that failed; failure() puts the reason after it in brackets.
    QString what;
    QString reason;
};

// Only a DbError is turned into a Failed; any other exception passes through unchanged. As the
// Failed leaves tryWrites() at once, the first write that fails ends the trial.
void step(const QString& what, const std::function<void()>& write)
{
    try {
        write();
    } catch (const DbError& e) {
        throw Failed{what, e.description()};
    }
}

// For writes that raise no error and yet do not do their work: a trigger with RAISE(IGNORE), for
// example, drops a change silently, and only the count of changed rows shows it.
void mustStay(const QString& what, bool stays, const QString& missing)
{
    if (!stays)
        throw Failed{what, missing};
}

// One column of a row read back and the value the trial wrote there: text
// (compared exactly), a date, an amount, a yes/no, or a null QVariant for
// NULL.
struct Held {
    // Goes into the text of the SELECT as it stands, so it must be a plain column name from this
    // code.
    QString column;
    // Its type decides how mustHold() reads the stored value, so an amount must be given as a
    // Currency and a date as a QDate.
    QVariant value;
};

// The text serves both the message and the comparison in mustHold(): two values of one type that
// give the same text here count as equal.
QString shown(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>().format(u"0.00##");
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    // The quotes make a single space visible in the message.
    return u'\'' + v.toString() + u'\'';
}

// The row of `table` whose `key` is `id`, read back: it must be there and
// hold every value the trial wrote, as written (a trigger that changes it,
// a default or affinity that turns it into something else, would change
// every such save later).
void mustHold(Database& db, const QString& what, const QString& table, const QString& key, qint64 id,
              const QList<Held>& values)
{
    QStringList columns;
    for (const Held& h : values)
        columns.append(h.column);
    Recordset rs;
    step(what, [&] {
        // Only the id can be bound as a parameter; the column, table and key names become part of
        // the statement. The columns are listed in the order of `values`, so result column i
        // belongs to values.at(i) in the loop below.
        rs = db.query(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(columns.join(QStringLiteral(", ")), table, key), {id});
    });
    if (rs.eof())
        throw Failed{what, QStringLiteral("the new row does not stay in the file")};
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& want = values.at(i).value;
        QVariant stored;
        // A NULL in the file leaves `stored` as a null QVariant. Otherwise the raw value is
        // brought to the type of the wanted one where it can be: a 64-bit integer becomes an
        // amount or a yes/no, a readable date a QDate. What cannot be converted keeps its own type
        // and so fails the type test below.
        if (!rs.isNull(i)) {
            if (want.metaType() == QMetaType::fromType<Currency>())
                stored = rs.value(i).metaType().id() == QMetaType::LongLong
                    ? QVariant::fromValue(Currency::fromUnits(rs.value(i).toLongLong()))
                    : rs.value(i);
            else if (want.metaType().id() == QMetaType::QDate)
                stored = rs.date(i).isValid() ? QVariant(rs.date(i)) : rs.value(i);
            else if (want.metaType().id() == QMetaType::Bool)
                stored = rs.value(i).metaType().id() == QMetaType::LongLong ? QVariant(rs.value(i).toLongLong() != 0)
                                                                            : rs.value(i);
            else
                stored = rs.value(i);
        }
        // The types are compared as well as the texts, since text alone would hide a change of
        // type: a check number written as the text 1001 and read back as the integer 1001 gives
        // '1001' from shown() both times. A wanted NULL is met by NULL alone.
        const bool same = want.isNull()
            ? stored.isNull()
            : !stored.isNull() && stored.metaType() == want.metaType() && shown(stored) == shown(want);
        if (!same)
            throw Failed{what,
                         QStringLiteral("what it stores is not what was written: %1.%2 holds %3, not %4")
                             .arg(table, values.at(i).column, shown(stored), shown(want))};
    }
}

// What the statements wrote into a client's row (the closing date only
// where it was written: archiving with a date, activating).
QList<Held> clientRow(const ClientStatements::Fields& c, bool active, const std::optional<QVariant>& dateClosed = {})
{
    QList<Held> row{{QStringLiteral("FileNo"), c.fileNo},
                    {QStringLiteral("FName"), c.name},
                    {QStringLiteral("Attorney"), c.attorney},
                    {QStringLiteral("CaseDetail"), c.caseDetail},
                    {QStringLiteral("AddressLine1"), c.addressLine1},
                    {QStringLiteral("City"), c.city},
                    {QStringLiteral("State"), c.state},
                    {QStringLiteral("ZipCode"), c.zipCode},
                    {QStringLiteral("Phone"), c.phone},
                    {QStringLiteral("DateOpened"), c.dateOpened},
                    {QStringLiteral("Active"), active}};
    // There are three cases: no argument leaves DateClosed unchecked, a null QVariant demands NULL
    // in the column, and a date demands that date.
    if (dateClosed)
        row.append({QStringLiteral("DateClosed"), *dateClosed});
    return row;
}

// What the statements wrote into an entry's row: a deposit's amount in
// Deposit, a check's number, payee and amount (Debit).
QList<Held> entryRow(const TransStatements::Fields& e, bool isCheck, const QString& status)
{
    // The status is a parameter because it is written by statements of its own and is not taken
    // from the entry's fields here.
    QList<Held> row{{QStringLiteral("ClientID"), e.clientId}, {QStringLiteral("TransDate"), e.date},
                    {QStringLiteral("FileNo"), e.fileNo},     {QStringLiteral("CName"), e.clientName},
                    {QStringLiteral("Details"), e.details},   {QStringLiteral("Status"), status}};
    if (isCheck) {
        row.append({QStringLiteral("ChkNo"), e.chkNo});
        row.append({QStringLiteral("PayTo"), e.payTo});
        row.append({QStringLiteral("Debit"), QVariant::fromValue(e.amount)});
    } else {
        row.append({QStringLiteral("Deposit"), QVariant::fromValue(e.amount)});
    }
    return row;
}

// Throws Failed at the first write that does not hold, leaving the rows written so far in place,
// so the caller must have a transaction open and roll it back. `person`, `entry` and `written`
// mirror what the rows should hold, and must be changed along with each write or the next
// mustHold() compares with old values.
void tryWrites(Database& db)
{
    const QString client = QStringLiteral("a client cannot be saved in it");
    const QString deposit = QStringLiteral("a deposit cannot be saved in it");
    const QString check = QStringLiteral("a check cannot be saved in it");
    const QString edit = QStringLiteral("an entry cannot be edited in it");
    const QString clientEdit = QStringLiteral("a client cannot be edited in it");
    const QString names = QStringLiteral("a client's new file number cannot be written into its entries in it");
    const QString marks = QStringLiteral("an entry cannot be marked cleared or not cleared in it");
    const QString marker = QStringLiteral("a client's cleared marker cannot be written in it");
    const QString archive = QStringLiteral("a client cannot be deactivated in it");
    const QString activate = QStringLiteral("a client cannot be activated in it");
    const QString removal = QStringLiteral("an entry cannot be deleted in it");
    const QString clientTable = QStringLiteral("Client");
    const QString clientKey = QStringLiteral("ClientID");
    const QString transTable = QStringLiteral("Trans");
    const QString transKey = QStringLiteral("TransID");
    // Cleared is checked apart from the rest of the row because clientRow() does not include it.
    const auto clearedMarker = [&](const QString& what, qint64 id, const QString& value) {
        mustHold(db, what, clientTable, clientKey, id, {{QStringLiteral("Cleared"), value}});
    };

    // A client as the client window adds one, with a first deposit.
    ClientStatements::Fields person;
    person.dateOpened = QDate(2000, 1, 3);
    person.fileNo = QStringLiteral("Trial-1");
    person.attorney = QStringLiteral("Trial");
    // The apostrophe checks that a quote inside a text comes back unchanged.
    person.name = QStringLiteral("O'Trial, Pat");
    person.caseDetail = QStringLiteral("Trial");
    // A single space must come back as exactly that: a trigger that trims the city, for example,
    // would fail the trial.
    person.addressLine1 = person.addressLine2 = person.addressLine3 = person.city = QStringLiteral(" ");
    person.state = person.zipCode = person.phone = QStringLiteral("");
    qint64 clientId = 0;
    step(client, [&] { clientId = ClientStatements::insertClient(db, person); });
    mustHold(db, client, clientTable, clientKey, clientId, clientRow(person, true));
    clearedMarker(client, clientId, QStringLiteral(" "));

    TransStatements::Fields entry;
    entry.clientId = clientId;
    entry.date = QDate(2000, 1, 3);
    entry.fileNo = QStringLiteral("Trial-1");
    entry.clientName = QStringLiteral("O'Trial, Pat");
    entry.details = QStringLiteral("Trial");
    entry.amount = Currency::fromUnits(1250000);
    qint64 depositId = 0;
    step(deposit, [&] { depositId = TransStatements::insertDeposit(db, entry); });
    mustHold(db, deposit, transTable, transKey, depositId, entryRow(entry, false, QStringLiteral("NC")));
    // The marker is worked out from the client's entries. With one entry at NC it must become an
    // asterisk; further down, with both entries at C, it must go back to a space.
    step(marker, [&] { ClientStatements::markClearedFromEntries(db, clientId); });
    clearedMarker(marker, clientId, QStringLiteral("*"));

    // The check starts as a copy of the deposit, so both belong to the same client and carry the
    // same file number and name.
    TransStatements::Fields written = entry;
    written.chkNo = QStringLiteral("1001");
    written.payTo = QStringLiteral("Court Clerk");
    written.amount = Currency::fromUnits(250000);
    qint64 checkId = 0;
    step(check, [&] { checkId = TransStatements::insertCheck(db, written); });
    mustHold(db, check, transTable, transKey, checkId, entryRow(written, true, QStringLiteral("NC")));

    // Both amounts differ from those inserted (1250000 becomes 1350000, 250000 becomes 150000), so
    // an update that is undone or dropped shows when the rows are read back.
    entry.amount = Currency::fromUnits(1350000);
    written.amount = Currency::fromUnits(150000);
    int changed = 0;
    step(edit, [&] {
        changed =
            TransStatements::updateDeposit(db, depositId, entry) + TransStatements::updateCheck(db, checkId, written);
    });
    // One deposit and one check, one row each, make 2.
    mustStay(edit, changed == 2, QStringLiteral("the edited rows were not changed"));
    mustHold(db, edit, transTable, transKey, depositId, entryRow(entry, false, QStringLiteral("NC")));
    mustHold(db, edit, transTable, transKey, checkId, entryRow(written, true, QStringLiteral("NC")));

    // The client edited, its file number rewritten into its entries.
    person.fileNo = QStringLiteral("Trial-2");
    person.name = QStringLiteral("O'Trial, Sam");
    person.city = QStringLiteral("Boston");
    step(clientEdit, [&] { changed = ClientStatements::updateClient(db, clientId, person); });
    mustStay(clientEdit, changed == 1, QStringLiteral("the edited row was not changed"));
    mustHold(db, clientEdit, clientTable, clientKey, clientId, clientRow(person, true));
    // Entries hold their own copies of the client's file number and name, so the client's edit
    // alone leaves them at the old ones. Both the deposit and the check must change, hence 2.
    step(names, [&] { changed = TransStatements::copyClientNames(db, clientId, person.fileNo, person.name); });
    mustStay(names, changed == 2, QStringLiteral("the entries were not changed"));
    // Brings the expected values up to date; without this the checks below would still look for
    // Trial-1.
    entry.fileNo = written.fileNo = person.fileNo;
    entry.clientName = written.clientName = person.name;
    mustHold(db, names, transTable, transKey, depositId, entryRow(entry, false, QStringLiteral("NC")));
    mustHold(db, names, transTable, transKey, checkId, entryRow(written, true, QStringLiteral("NC")));

    // Both ways of marking, cleared and back, and the marker made from them.
    step(marks, [&] {
        // One call finds the entry by its id alone, the other by id and client. The step that
        // marks them back swaps the two, so each statement is tried on both the deposit and the
        // check.
        changed = TransStatements::markStatus(db, depositId, QStringLiteral("C"))
            + TransStatements::markStatusOfClient(db, checkId, clientId, QStringLiteral("C"));
    });
    mustStay(marks, changed == 2, QStringLiteral("the marked rows were not changed"));
    mustHold(db, marks, transTable, transKey, depositId, entryRow(entry, false, QStringLiteral("C")));
    mustHold(db, marks, transTable, transKey, checkId, entryRow(written, true, QStringLiteral("C")));
    step(marker, [&] { ClientStatements::markClearedFromEntries(db, clientId); });
    clearedMarker(marker, clientId, QStringLiteral(" "));
    step(marks, [&] {
        changed = TransStatements::markStatusOfClient(db, depositId, clientId, QStringLiteral("NC"))
            + TransStatements::markStatus(db, checkId, QStringLiteral("NC"));
    });
    mustStay(marks, changed == 2, QStringLiteral("the marked rows were not changed"));
    mustHold(db, marks, transTable, transKey, depositId, entryRow(entry, false, QStringLiteral("NC")));
    mustHold(db, marks, transTable, transKey, checkId, entryRow(written, true, QStringLiteral("NC")));
    // Here the marker is written directly and not worked out from the entries. It was a space
    // before, so finding the asterisk proves that this write took effect.
    step(marker, [&] { ClientStatements::writeClearedMarker(db, clientId, QStringLiteral("*")); });
    clearedMarker(marker, clientId, QStringLiteral("*"));

    // Archived with a closing date, without one, and activated again.
    const QDate closed(2000, 2, 1);
    step(archive, [&] { changed = ClientStatements::setActive(db, clientId, false, closed); });
    mustStay(archive, changed == 1, QStringLiteral("the client was not changed"));
    mustHold(db, archive, clientTable, clientKey, clientId, clientRow(person, false, QVariant(closed)));
    // Activating must also clear the closing date written just before: the null QVariant passed to
    // clientRow() below demands NULL in DateClosed.
    step(activate, [&] { changed = ClientStatements::setActive(db, clientId, true); });
    mustStay(activate, changed == 1, QStringLiteral("the client was not changed"));
    mustHold(db, activate, clientTable, clientKey, clientId, clientRow(person, true, QVariant()));
    step(archive, [&] { changed = ClientStatements::setActive(db, clientId, false); });
    mustStay(archive, changed == 1, QStringLiteral("the client was not changed"));
    mustHold(db, archive, clientTable, clientKey, clientId, clientRow(person, false, QVariant()));

    step(removal, [&] {
        // The client goes in a statement of its own because C++ does not fix the order in which
        // the two sides of a plus are evaluated. This way both entries are gone before their
        // client is deleted. The counts add up to 1 + 1 + 1 = 3.
        changed = TransStatements::deleteEntry(db, checkId) + TransStatements::deleteEntry(db, depositId);
        changed += TransStatements::deleteClient(db, clientId);
    });
    mustStay(removal, changed == 3, QStringLiteral("the rows were not deleted"));
}

} // namespace

namespace RestoreTrial {

// Opens the file for writing, and returns empty text only when every trial write held and the
// rollback went through.
QString failure(const QString& path)
{
    std::unique_ptr<Database> db;
    try {
        db = Database::open(path);
        db->begin();
    } catch (const DbError& e) {
        // The trial has not written anything at this point, so there is nothing to roll back.
        return QStringLiteral("it cannot be written (%1)").arg(e.description());
    }
    QString why;
    try {
        tryWrites(*db);
    } catch (const Failed& f) {
        // The reason is kept and not returned here, so that the rollback below also runs after a
        // failed trial.
        why = QStringLiteral("%1 (%2)").arg(f.what, f.reason);
    }
    try {
        db->rollback();
    } catch (const DbError& e) {
        // A failed rollback is reported only when the trial itself passed; otherwise the earlier
        // reason says more. After some errors, such as a trigger's RAISE(ROLLBACK), SQLite has
        // already ended the transaction, and a further rollback can fail for that reason alone.
        if (why.isEmpty())
            why = QStringLiteral("its trial writes could not be undone (%1)").arg(e.description());
    }
    return why;
}

} // namespace RestoreTrial
