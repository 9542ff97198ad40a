#include "core/RestoreTrial.h"

#include "core/ClientStatements.h"
#include "core/TransStatements.h"
#include "platform/Database.h"
#include "platform/DbError.h"
#include "platform/Recordset.h"

#include <functional>

namespace {

// One write of the trial: what it is, said to the user when it fails.
struct Failed {
    QString what;
    QString reason;
};

void step(const QString& what, const std::function<void()>& write)
{
    try {
        write();
    } catch (const DbError& e) {
        throw Failed{what, e.description()};
    }
}

void mustStay(const QString& what, bool stays, const QString& missing)
{
    if (!stays)
        throw Failed{what, missing};
}

bool rowIs(Database& db, const QString& sql, qint64 id)
{
    return !db.query(sql, {id}).eof();
}

void tryWrites(Database& db)
{
    const QString client = QStringLiteral("a client cannot be saved in it");
    const QString deposit = QStringLiteral("a deposit cannot be saved in it");
    const QString check = QStringLiteral("a check cannot be saved in it");
    const QString edit = QStringLiteral("an entry cannot be edited in it");
    const QString removal = QStringLiteral("an entry cannot be deleted in it");
    const QString gone = QStringLiteral("the new row does not stay in the file");

    // A client as the client window adds one, with a first deposit.
    ClientStatements::Fields person;
    person.dateOpened = QDate(2000, 1, 3);
    person.fileNo = QStringLiteral("Trial-1");
    person.name = QStringLiteral("O'Trial, Pat");
    person.caseDetail = QStringLiteral("Trial");
    person.addressLine1 = person.addressLine2 = person.addressLine3 = person.city = QStringLiteral(" ");
    person.state = person.zipCode = person.phone = QStringLiteral("");
    qint64 clientId = 0;
    step(client, [&] { clientId = ClientStatements::insertClient(db, person); });
    mustStay(client, rowIs(db, QStringLiteral("SELECT ClientID FROM Client WHERE ClientID = ?"), clientId), gone);

    TransStatements::Fields entry;
    entry.clientId = clientId;
    entry.date = QDate(2000, 1, 3);
    entry.fileNo = QStringLiteral("Trial-1");
    entry.clientName = QStringLiteral("O'Trial, Pat");
    entry.details = QStringLiteral("Trial");
    entry.amount = Currency::fromUnits(1250000);
    qint64 depositId = 0;
    step(deposit, [&] { depositId = TransStatements::insertDeposit(db, entry); });
    const QString byId = QStringLiteral("SELECT TransID FROM Trans WHERE TransID = ?");
    mustStay(deposit, rowIs(db, byId, depositId), gone);

    TransStatements::Fields written = entry;
    written.chkNo = QStringLiteral("1001");
    written.payTo = QStringLiteral("Court Clerk");
    written.amount = Currency::fromUnits(250000);
    qint64 checkId = 0;
    step(check, [&] { checkId = TransStatements::insertCheck(db, written); });
    mustStay(check, rowIs(db, byId, checkId), gone);

    entry.amount = Currency::fromUnits(1350000);
    written.amount = Currency::fromUnits(150000);
    int changed = 0;
    step(edit, [&] {
        changed =
            TransStatements::updateDeposit(db, depositId, entry) + TransStatements::updateCheck(db, checkId, written);
    });
    mustStay(edit, changed == 2, QStringLiteral("the edited rows were not changed"));

    step(removal, [&] {
        changed = TransStatements::deleteEntry(db, checkId) + TransStatements::deleteEntry(db, depositId);
        changed += TransStatements::deleteClient(db, clientId);
    });
    mustStay(removal, changed == 3, QStringLiteral("the rows were not deleted"));
}

} // namespace

namespace RestoreTrial {

QString failure(const QString& path)
{
    std::unique_ptr<Database> db;
    try {
        db = Database::open(path);
        db->begin();
    } catch (const DbError& e) {
        return QStringLiteral("it cannot be written (%1)").arg(e.description());
    }
    QString why;
    try {
        tryWrites(*db);
    } catch (const Failed& f) {
        why = QStringLiteral("%1 (%2)").arg(f.what, f.reason);
    }
    try {
        db->rollback();
    } catch (const DbError& e) {
        if (why.isEmpty())
            why = QStringLiteral("its trial writes could not be undone (%1)").arg(e.description());
    }
    return why;
}

} // namespace RestoreTrial
