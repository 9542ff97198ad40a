#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

class QComboBox;
class Database;

// One-line look-ups, filling a list from a query, archiving and activating a
// client, and two file tests. The database helpers work on the shared
// connection (Module1::Db()); an overload taking a Database is there for
// code and tests that hold their own.
//
// User values never enter the SQL text: a clause holds `?` markers and the
// values come in `params`, in order:
//
//     Module1::LookupValue("city || '|' || state",
//                          "tblZipcodes AS tbZ LEFT JOIN States AS st ON tbZ.state = st.StateID",
//                          "WHERE zipcode = ?", {zip});
namespace Module1 {

// Archives (activate false) or activates again (true) a client: sets
// Client.Active and, when activating, empties DateClosed; deactivating
// writes `DateClosed` with the flag when one is given, else leaves the
// stored date as it is. One transaction: a failure is reported (source
// "Module1.DeactivateClient", parameters "ClientID=<id> Error Line: <n>")
// and nothing is changed. True when the change was written. A client that
// is no longer stored (deleted after the list that showed it was read, as
// found inside the transaction) changes nothing: RowGone's message is said
// and false returned, with *gone (when given) set true.
bool DeactivateClient(qint64 ClientID, bool Activate, const QDate& DateClosed = QDate(), bool* gone = nullptr);
bool DeactivateClient(Database& db, qint64 ClientID, bool Activate, const QDate& DateClosed = QDate(),
                      bool* gone = nullptr);

// The StateID (What 0) or StateName (What 1) of the States row with ID `ID`.
// Empty text for any other What, for an id without a row, and when the
// shared connection is not open (nothing reported then). A failure is
// reported (source "Module1.GetDefaultState Error Line:") and gives empty
// text; a Null value is reported as error 94, which is logged without a box.
QString GetDefaultState(qint64 ID, int What);
QString GetDefaultState(Database& db, qint64 ID, int What);

// True when a file (not a folder) exists at `FilePath`. When the test itself
// fails, the failure is reported (source "Module1.CheckFileExists",
// parameters "FilePath=<path>Error Line: <n>") and the answer is false.
bool CheckFileExists(const QString& FilePath);

// `s` with every single quote doubled, nothing else changed. For the few
// places where a quoted literal must stand in SQL text; values go in as
// parameters everywhere else.
QString EscapeQuotes(const QString& s);

// Fills `cbo` from "SELECT <Fields> FROM <Table> <Clause>" with `params`:
// one entry per row in the order of the rows, the first field's text (a
// Null shows as NullText). Unless KeepItems, the old entries go first. With
// WithItemData each new entry's item data (Qt::UserRole) is the row's second
// field as a whole number (qlonglong); a second field that is Null or not a
// whole number is a failure (RaisedError 13, "Type mismatch").
//
// Failures are not trapped: they are thrown (DbError, RaisedError) to the
// caller, which reports them. The list is only touched when the whole query
// was read, so a failure leaves it as it was.
void FillComboFromQuery(QComboBox& cbo, const QString& Fields, const QString& Table, const QString& Clause,
                        const QVariantList& params = {}, const QString& NullText = QString(),
                        bool KeepItems = false, bool WithItemData = false);
void FillComboFromQuery(Database& db, QComboBox& cbo, const QString& Fields, const QString& Table,
                        const QString& Clause, const QVariantList& params = {},
                        const QString& NullText = QString(), bool KeepItems = false, bool WithItemData = false);

// The value as text: `Default` when it is Null (or invalid), else its text.
// Yes/No values read "True"/"False", Currency values their plain decimal text
// (Currency::toString), dates ISO text.
QString NullToText(const QVariant& value, const QString& Default = QString());

// The first field of the first row of "SELECT <Fields> FROM <Table> <Clause>"
// with `params`, through NullToText with `Default`; `Default` when there is
// no row. Silent: any failure (a missing table, a wrong clause, no open
// connection) gives `Default` and is reported nowhere.
//
// Money columns hold 1/10000 units: a sum of Debit or Deposit comes back as
// the text of the units (Currency::fromUnits reads it).
QString LookupValue(const QString& Fields, const QString& Table, const QString& Clause,
                    const QVariantList& params = {}, const QString& Default = QString());
QString LookupValue(Database& db, const QString& Fields, const QString& Table, const QString& Clause,
                    const QVariantList& params = {}, const QString& Default = QString());

// True when `path` exists and is not a folder. Silent: any failure is false.
bool IsExistingFile(const QString& path);

} // namespace Module1
