/*
 * Serves callers with small database jobs: archiving or activating a client, looking up single
 * values, filling combo boxes and turning field values into text; it also tests file paths.
 * Several functions come in pairs, where the form without a Database parameter takes the shared
 * connection and hands over to the other, which does the work. Failures are handled in three ways
 * that callers must tell apart: reported through ErrorTrap, swallowed with a default returned, or,
 * in FillComboFromQuery, thrown to the caller.
 */
#include "core/DataHelpers.h"

#include "core/AppReferences.h"
#include "core/ClientStatements.h"
#include "core/ErrorTrap.h"
#include "core/RowGone.h"
#include "core/SharedConnection.h"
#include "platform/Currency.h"
#include "platform/Database.h"
#include "platform/DbTransaction.h"
#include "platform/MsgBoxStyle.h"
#include "platform/Prompts.h"
#include "platform/RaisedError.h"
#include "platform/Recordset.h"

#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QFileInfo>

#include <optional>
#include <utility>
#include <vector>

namespace Module1 {

namespace {

// The three parts enter the SQL exactly as given, so they must be SQL text; values belong in the
// parameter list, matched to "?" marks in the clause.
QString selectText(const QString& fields, const QString& table, const QString& clause)
{
    return QStringLiteral("SELECT ") + fields + QStringLiteral(" FROM ") + table + u' ' + clause;
}

// A whole number from a field value: integers as they are, text and reals
// only when they hold a whole number. Anything else is a type mismatch.
qlonglong wholeNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return v.toLongLong();
    case QMetaType::Double: {
        const double d = v.toDouble();
        // The round trip through an integer drops any fraction: 3.0 compares equal and gives 3,
        // while 3.5 becomes 3, differs, and ends in the type mismatch (13).
        if (d == double(qlonglong(d)))
            return qlonglong(d);
        break;
    }
    case QMetaType::QString: {
        bool ok = false;
        // Blanks around the digits are accepted, so " 42 " gives 42; "4.0" and empty text do not
        // parse and end in error 13.
        const qlonglong n = v.toString().trimmed().toLongLong(&ok);
        if (ok)
            return n;
        break;
    }
    default:
        break;
    }
    throw ErrorTrap::vbError(13);
}

bool sharedConnectionOpen()
{
    // Both tests are needed: the object does not exist before the first SetConnection and stays,
    // closed, after CloseConnection.
    return DbConnection && DbConnection->isOpen();
}

} // namespace

// Only fetches the shared database, under its own trap, and leaves the work to the overload below.
// If that fetch fails, *gone is not written.
bool DeactivateClient(qint64 ClientID, bool Activate, const QDate& DateClosed, bool* gone)
{
    ErrorTrap trap = ErrorTrap::lineInParameters(
        QStringLiteral("Module1.DeactivateClient"),
        QStringLiteral("ClientID=") + QString::number(ClientID) + QStringLiteral(" Error Line: "));
    Database* db = nullptr;
    if (!trap.step(10, [&] { db = &Db(); }))
        return false;
    return DeactivateClient(*db, ClientID, Activate, DateClosed, gone);
}

// Runs the update in a transaction and returns true only when the commit step succeeded too. A
// false result with *gone set means the client's row no longer exists; false with *gone clear
// means a step failed.
bool DeactivateClient(Database& db, qint64 ClientID, bool Activate, const QDate& DateClosed, bool* gone)
{
    ErrorTrap trap = ErrorTrap::lineInParameters(
        QStringLiteral("Module1.DeactivateClient"),
        QStringLiteral("ClientID=") + QString::number(ClientID) + QStringLiteral(" Error Line: "));
    if (gone)
        *gone = false;
    // An optional lets the transaction begin inside a trapped step yet live on until the commit
    // step; leaving the function without a commit rolls it back.
    std::optional<DbTransaction> tx;
    if (!trap.step(20, [&] { tx.emplace(db); }))
        return false;
    int changed = 0;
    const bool written =
        trap.step(30, [&] { changed = ClientStatements::setActive(db, ClientID, Activate, DateClosed); });
    if (!written)
        return false; // the transaction rolls back as it goes
    if (changed == 0) {
        // Deleted after the list that showed it was read: nothing is written.
        tx.reset(); // rolled back
        // The transaction has already ended here, so none stays open while the message waits for
        // the user.
        if (gone)
            *gone = true;
        Prompts::msgBox(RowGone::message(RowGone::Client), Vb::OKOnly | Vb::Exclamation);
        return false;
    }
    return trap.step(40, [&] { tx->commit(); });
}

QString GetDefaultState(qint64 ID, int What)
{
    // A closed connection gives empty text without an error report, unlike a failing read.
    if (!sharedConnectionOpen())
        return QString();
    return GetDefaultState(DbConnection->db(), ID, What);
}

QString GetDefaultState(Database& db, qint64 ID, int What)
{
    ErrorTrap trap(QStringLiteral("Module1.GetDefaultState Error Line:"));
    QString result;
    trap.step(10, [&] {
        Recordset rs = db.query(QStringLiteral("SELECT StateID, StateName FROM States WHERE ID = ?"), {ID});
        if (rs.eof())
            return;
        // What is used directly as the column index, 0 for StateID and 1 for StateName, so the
        // order of the columns in the SELECT must not change.
        if (What != 0 && What != 1)
            return;
        const QVariant v = rs.value(What);
        // A Null field counts as an error (94) inside the step, so result stays empty; a missing
        // row or another What gives empty text with no error.
        if (v.isNull())
            throw ErrorTrap::vbError(94);
        result = NullToText(v);
    });
    return result;
}

bool CheckFileExists(const QString& FilePath)
{
    ErrorTrap trap = ErrorTrap::lineInParameters(QStringLiteral("Module1.CheckFileExists"),
                                                 QStringLiteral("FilePath=") + FilePath + QStringLiteral("Error Line: "));
    // The last argument is the answer when the test itself fails. A folder, like an empty path,
    // counts as no file.
    return trap.value(
        10,
        [&] {
            if (FilePath.isEmpty())
                return false;
            const QFileInfo info(FilePath);
            return info.exists() && !info.isDir();
        },
        false);
}

// Doubles each single quote for text placed between single quotes in SQL: O'Brien becomes
// O''Brien. Bound parameters must not go through it, or the doubled quote would become part of the
// value.
QString EscapeQuotes(const QString& s)
{
    QString out = s;
    out.replace(u'\'', QStringLiteral("''"));
    return out;
}

void FillComboFromQuery(QComboBox& cbo, const QString& Fields, const QString& Table, const QString& Clause,
                        const QVariantList& params, const QString& NullText, bool KeepItems, bool WithItemData)
{
    // No trap and no test for an open connection here, so an error reaches the caller.
    FillComboFromQuery(Db(), cbo, Fields, Table, Clause, params, NullText, KeepItems, WithItemData);
}

void FillComboFromQuery(Database& db, QComboBox& cbo, const QString& Fields, const QString& Table,
                        const QString& Clause, const QVariantList& params, const QString& NullText,
                        bool KeepItems, bool WithItemData)
{
    // Rows are gathered before the combo box is touched, so a failing query or a bad item value
    // leaves its present items as they were.
    std::vector<std::pair<QString, QVariant>> entries;
    for (Recordset rs = db.query(selectText(Fields, Table, Clause), params); !rs.eof(); rs.next()) {
        QVariant data;
        if (WithItemData) {
            // The second column supplies the item data, so WithItemData needs at least two fields;
            // otherwise error 9 at the first row. An empty result does not get this far.
            if (rs.fieldCount() < 2)
                throw ErrorTrap::vbError(9);
            data = QVariant::fromValue(wholeNumber(rs.value(1)));
        }
        entries.emplace_back(NullToText(rs.value(0), NullText), data);
    }
    // With KeepItems the new rows are added after the items already there.
    if (!KeepItems)
        cbo.clear();
    for (const auto& [text, data] : entries)
        cbo.addItem(text, data);
}

QString NullToText(const QVariant& value, const QString& Default)
{
    if (!value.isValid() || value.isNull())
        return Default;
    // Handled apart because QVariant's own text for a Bool is lower case.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (value.typeId() == qMetaTypeId<Currency>())
        return value.value<Currency>().toString();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(Qt::ISODate);
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // 15 significant digits hide binary rounding: 0.1 + 0.2 gives "0.3", not 0.30000000000000004.
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

QString LookupValue(const QString& Fields, const QString& Table, const QString& Clause, const QVariantList& params,
                    const QString& Default)
{
    if (!sharedConnectionOpen())
        return Default;
    return LookupValue(DbConnection->db(), Fields, Table, Clause, params, Default);
}

// Gives the first column of the first row. No row, a Null field and a failing query all give
// Default, and errors are not reported, so a caller cannot tell these cases apart.
QString LookupValue(Database& db, const QString& Fields, const QString& Table, const QString& Clause,
                    const QVariantList& params, const QString& Default)
{
    QString result = Default;
    ErrorTrap::ignore([&] {
        Recordset rs = db.query(selectText(Fields, Table, Clause), params);
        if (!rs.eof())
            result = NullToText(rs.value(0), Default);
    });
    return result;
}

// Applies the same test as CheckFileExists, but an error is swallowed and gives false instead of
// being reported.
bool IsExistingFile(const QString& path)
{
    bool result = false;
    ErrorTrap::ignore([&] {
        if (path.isEmpty())
            return;
        const QFileInfo info(path);
        result = info.exists() && !info.isDir();
    });
    return result;
}

} // namespace Module1
