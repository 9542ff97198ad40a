/*
 * Fills a starting database with five clients and twelve items, and turns built reports into plain
 * texts that a test can compare. The constructor inserts the clients first, because each item
 * copies its file number and name from the client's row. rows() and captions() work on a copy of
 * the build's data and call readAll() before listing it. The balances in the header follow from
 * these rows, so a changed amount or status changes them too.
 */
#include "support/ReportFixture.h"

#include "platform/Currency.h"
#include "platform/Database.h"
#include "reports/ReportBuild.h"

#include <QDate>

ReportFixture::ReportFixture()
{
    Database& d = db();
    struct Client {
        const char* name;
        const char* fileNo;
        const char* address1;
        const char* address2;
        const char* city;
        const char* state;
        const char* zip;
        QDate opened;
        QDate closed;
        bool active;
        const char* mark;
    };
    // The order matters: the items below refer to clients by their place in this list, counted
    // from 1, so a new client belongs at the end. "Springfield" and "springfield" differ only in
    // case, and a case-sensitive comparison sees two cities.
    const Client clients[] = {
        {"Adams, Carol", "F-100", "12 Elm St", "Suite 4", "Springfield", "IL", "62701", QDate(2024, 1, 10), QDate(),
         true, " "},
        {"O'Brien, Sean", "F-200", "1 Harbor Way", "Floor 2", "Boston", "MA", "02108", QDate(2024, 1, 20), QDate(),
         true, " "},
        {"de la Cruz, Ana", "f-300", "5 Oak Ave", nullptr, "springfield", "IL", "62702", QDate(2024, 2, 1), QDate(),
         true, "*"},
        {"Zimmer, Ed", "F-400", "9 Pine Rd", nullptr, "Boston", "MA", "02109", QDate(2023, 6, 1),
         QDate(2024, 2, 28), false, "*"},
        {"Baker, Nora", "F-500", "3 Bay St", nullptr, "Salem", "MA", "01970", QDate(2024, 2, 15), QDate(), true,
         " "},
    };
    // The values are bound to placeholders, so the apostrophe in "O'Brien, Sean" needs no
    // escaping. A missing second address line is passed as an invalid QVariant, which sets it
    // apart from an empty text.
    for (const Client& c : clients)
        d.execute(QStringLiteral("INSERT INTO Client (FName, FileNo, AddressLine1, AddressLine2, City, State, ZipCode, "
                                 "DateOpened, DateClosed, Active, Cleared) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {QString::fromUtf8(c.name), QString::fromUtf8(c.fileNo), QString::fromUtf8(c.address1),
                   c.address2 ? QVariant(QString::fromUtf8(c.address2)) : QVariant(), QString::fromUtf8(c.city),
                   QString::fromUtf8(c.state), QString::fromUtf8(c.zip), c.opened, c.closed, c.active,
                   QString::fromUtf8(c.mark)});

    struct Item {
        int client;
        QDate date;
        const char* checkNo;
        const char* payee;
        const char* details;
        qint64 debitCents;
        qint64 depositCents;
        const char* status;
    };
    // Amounts are whole cents. Client 1 has 100000 - 25000 - 123450 = -48450, the -484.50 of the
    // header, and its "C" items alone give 75000, or 750.00. For client 2 the cleared sum is -7525
    // - 10000 = -17525, so the lower-case "c" counts as cleared.
    const Item items[] = {
        {1, QDate(2024, 2, 1), nullptr, nullptr, "Retainer", 0, 100000, "C"},
        {1, QDate(2024, 2, 5), "101", "Bank of Springfield", "Filing", 25000, 0, "C"},
        {2, QDate(2024, 2, 3), nullptr, nullptr, "Settlement", 0, 50000, "NC"},
        {2, QDate(2024, 2, 10), "201", "O'Malley Realty", "Appraisal", 7525, 0, "c"},
        {2, QDate(2024, 2, 12), "202", "Court Clerk", "Fees", 2000, 0, "NC"},
        {2, QDate(2024, 2, 12), "202", "Court Clerk", "Fees", 2000, 0, "NC"},
        {3, QDate(2024, 1, 15), nullptr, nullptr, "Escrow", 0, 200000, "C"},
        {3, QDate(2024, 2, 20), "301", "Title Co", "Closing", 250000, 0, "NC"},
        {4, QDate(2024, 2, 8), nullptr, nullptr, "Deposit", 0, 30000, "C"},
        {4, QDate(2024, 2, 9), "401", "Zimmer Refund", "Refund", 30000, 0, "C"},
        {2, QDate(2024, 2, 2), "203", "Bank of Boston", "Wire fee", 10000, 0, "C"},
        {1, QDate(2024, 3, 1), "1001", "Acme Supplies", "Supplies", 123450, 0, "NC"},
    };
    // The SELECT takes the number, file number and name from the client's own row. Seven
    // placeholders stand in its list and the eighth, the client number, in the WHERE, so the
    // client comes last in the values. A number without a client selects no row and inserts
    // nothing.
    for (const Item& i : items)
        d.execute(QStringLiteral("INSERT INTO Trans (ClientID, TransDate, ChkNo, FileNo, CName, PayTo, Details, Debit, "
                                 "Deposit, Status) SELECT ClientID, ?, ?, FileNo, FName, ?, ?, ?, ?, ? FROM Client "
                                 "WHERE ClientID = ?"),
                  {i.date, i.checkNo ? QVariant(QString::fromUtf8(i.checkNo)) : QVariant(),
                   i.payee ? QVariant(QString::fromUtf8(i.payee)) : QVariant(), QString::fromUtf8(i.details),
                   QVariant::fromValue(Currency::fromCents(i.debitCents)),
                   QVariant::fromValue(Currency::fromCents(i.depositCents)), QString::fromUtf8(i.status), i.client});
}

ReportSettings ReportFixture::settings(const QString& currency)
{
    ReportSettings s;
    s.currency = currency;
    s.dateFormat = QStringLiteral("M/d/yyyy");
    s.businessName = QStringLiteral("O'Brien & Partners");
    s.programName = QStringLiteral("Quorvale");
    s.webSite = QStringLiteral("www.quorvale.example");
    return s;
}

QStringList ReportFixture::rows(const ReportBuild& build, const QStringList& fields)
{
    QStringList out;
    // The build is const, so the reading is done on a copy.
    ReportData data = build.data;
    data.readAll();
    for (const ReportRow& row : data.rows) {
        QStringList values;
        for (const QString& f : fields)
            values << row.value(f, QStringLiteral("<none>"));
        out << values.join(u'|');
    }
    return out;
}

QStringList ReportFixture::captions(const ReportBuild& build)
{
    QStringList out;
    ReportData data = build.data;
    data.readAll();
    for (const ReportCaption& c : data.captions)
        out << c.section + u'.' + c.control + u'=' + c.text;
    return out;
}

QString ReportFixture::schemaText()
{
    QStringList parts;
    // Ordering by name makes the text independent of the order in which objects were created, so
    // two texts can be compared directly.
    for (Recordset rs = db().query(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name"));
         !rs.eof(); rs.next())
        parts << rs.text(0) + u' ' + rs.text(1) + u' ' + rs.text(2) + u' ' + rs.text(3);
    return parts.join(u'\n');
}
