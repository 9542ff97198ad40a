/*
 * Builds a repeatable set of clients and transactions from one seeded random generator and writes
 * it inside a single database transaction. Clients go in first, because their new ids, names and
 * dates are needed to plan the transactions; the plan is then sorted by day and written, and
 * clients with open items are marked last. While rows are written the summary adds up the same
 * amounts in whole units. Draws share one generator, so adding, removing or moving a draw changes
 * the data that follows it for a given seed.
 */
#include "support/FixtureGenerator.h"

#include "core/DatabaseSchema.h"
#include "platform/Currency.h"
#include "platform/Database.h"
#include "platform/DbTransaction.h"

#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <random>
#include <vector>

namespace {

const char* const FirstNames[] = {"James", "Mary", "Robert", "Patricia", "John", "Jennifer", "Michael", "Linda",
                                  "David", "Elizabeth", "William", "Barbara", "Richard", "Susan", "Joseph", "Jessica",
                                  "Thomas", "Sarah", "Carlos", "Maria", "Wei", "Aisha", "Liam", "Noah", "Emma"};
const char* const LastNames[] = {"Smith", "Johnson", "Williams", "Brown", "Jones", "Garcia", "Miller", "Davis",
                                 "Rodriguez", "Martinez", "Hernandez", "Lopez", "Gonzalez", "Wilson", "Anderson",
                                 "O'Brien", "O'Neil", "D'Angelo", "Thomas", "Taylor", "Moore", "Jackson", "Martin",
                                 "Lee", "Nguyen", "Walker", "Young", "King", "Wright", "Scott"};
const char* const Attorneys[] = {"A. Hamilton", "R. Ginsburg", "T. Marshall", "S. O'Connor", "L. Brandeis",
                                 "C. Darrow", "B. Jordan"};
const char* const Streets[] = {"Main St", "Oak Ave", "Maple Dr", "Cedar Ln", "Elm St", "Park Blvd", "Lake Rd",
                               "Hill St", "River Rd", "Washington Ave"};
struct Place { const char* city; const char* state; const char* zip; };
const Place Places[] = {{"Boise", "ID", "83702"},      {"Coeur d'Alene", "ID", "83814"}, {"Spokane", "WA", "99201"},
                        {"Portland", "OR", "97201"},   {"Reno", "NV", "89501"},          {"Salt Lake City", "UT", "84101"},
                        {"Denver", "CO", "80202"},     {"Austin", "TX", "78701"},        {"Albany", "NY", "12207"},
                        {"Chicago", "IL", "60601"}};
const char* const Payees[] = {"County Clerk", "Superior Court", "Acme Title Co.", "First National Bank",
                              "State Bar", "Dr. O'Malley", "Medical Records Inc.", "Process Servers LLC",
                              "Insurance Co.", "Appraisal Group", "Court Reporter", "Client refund"};
const char* const CheckDetails[] = {"Filing fee", "Settlement disbursement", "Medical lien", "Expert witness",
                                    "Deposition transcript", "Recording fee", "Client's share", "Title search",
                                    "Service of process", "Refund of retainer"};
const char* const DepositDetails[] = {"Deposit", "Client's retainer", "Settlement proceeds", "Escrow deposit",
                                      "Insurance payment", "Sale proceeds"};

template <typename T, size_t N>
const T& pick(const T (&list)[N], std::mt19937_64& rng)
{
    // Both bounds are inclusive, hence N - 1 for the last element.
    return list[std::uniform_int_distribution<size_t>(0, N - 1)(rng)];
}

// What is remembered of a client once its row is written: transactions copy its id, file number
// and name, and their dates must fall between its opening and closing.
struct ClientInfo {
    qint64 id = 0;
    QString fileNo;
    QString name;
    QDate opened;
    QDate closed; // invalid while open
    bool hasNotCleared = false;
};

// One transaction before it is written. Only the day and the client are drawn at this stage; kind,
// amount and status are drawn later, in date order.
struct TransPlan {
    qint64 dayNumber;
    // Index into the client list, not the ClientID of the database.
    int client;
};

} // namespace

FixtureGenerator::Summary FixtureGenerator::create(const QString& path, int clients, qint64 transactions, quint32 seed)
{
    DatabaseSchema::createStartingDatabase(path);
    // The connection belongs to this function and is released on return, so the caller opens its
    // own.
    std::unique_ptr<Database> db = Database::open(path);
    return fill(*db, clients, transactions, seed);
}

FixtureGenerator::Summary FixtureGenerator::fill(Database& db, int clients, qint64 transactions, quint32 seed)
{
    QElapsedTimer timer;
    timer.start();
    Summary s;
    s.clients = clients;
    s.transactions = transactions;
    std::mt19937_64 rng(seed);

    // Julian day numbers turn dates into whole numbers that can be drawn, compared and sorted
    // directly. The period spans 3102 days from first to last.
    const qint64 start = periodStart().toJulianDay();
    const qint64 end = periodEnd().toJulianDay();
    const qint64 span = end - start;

    // A large page cache while loading: the Trans indexes are filled in
    // client order, not in the order of the rows.
    const QVariant cacheSize = db.scalar(QStringLiteral("PRAGMA cache_size"));
    // A negative cache_size is counted in KiB, so this asks for 256 MiB. The previous setting was
    // read above to be put back at the end.
    db.execute(QStringLiteral("PRAGMA cache_size = -262144"));

    // One transaction around all the writes; otherwise SQLite would commit each insert separately,
    // which is far slower.
    DbTransaction tx(db);

    // Clients.
    std::vector<ClientInfo> list(static_cast<size_t>(std::max(clients, 0)));
    // The full name goes into FName, with MName and LName left empty. Cleared starts as a space
    // and is changed only by the update pass after the transactions.
    const QString insertClient = QStringLiteral(
        "INSERT INTO Client (FileNo, FName, MName, LName, Attorney, CaseDetail, AddressLine1, AddressLine2, "
        "AddressLine3, City, State, ZipCode, Phone, DateOpened, DateClosed, Active, Cleared) "
        "VALUES (?, ?, '', '', ?, ?, ?, ?, ' ', ?, ?, ?, ?, ?, ?, ?, ' ')");
    // Opening days stop 30 days before the end of the period, which leaves room for the shortest
    // closing delay below.
    std::uniform_int_distribution<qint64> openDay(0, span - 30);
    std::bernoulli_distribution archived(0.125);
    std::uniform_int_distribution<int> houseNo(1, 9999);
    std::uniform_int_distribution<int> phone(2000000, 9999999);
    for (int i = 0; i < clients; ++i) {
        ClientInfo& c = list[size_t(i)];
        c.fileNo = QStringLiteral("F-%1").arg(i + 1, 6, 10, QLatin1Char('0'));
        c.name = QString::fromLatin1(pick(FirstNames, rng)) + QLatin1Char(' ') + QString::fromLatin1(pick(LastNames, rng));
        c.opened = QDate::fromJulianDay(start + openDay(rng));
        if (archived(rng)) {
            const qint64 left = end - c.opened.toJulianDay();
            // The distribution needs its upper bound to be no less than its lower one. A client
            // opened on the latest possible day, offset 3072, has 30 days left, so the range is 30
            // to 30 and it closes on the last day.
            c.closed = c.opened.addDays(std::uniform_int_distribution<qint64>(30, std::max<qint64>(30, left))(rng));
            if (c.closed > periodEnd())
                c.closed = periodEnd();
        }
        const Place& place = pick(Places, rng);
        // The values are listed in the order of the placeholders, and a braced list is evaluated
        // left to right, so the draws inside it keep a fixed order. Every fifth client gets a
        // suite between 100 and 499 (i = 405 gives 105). A client without a closing date gets Null
        // for DateClosed and true for Active.
        db.execute(insertClient,
                   {c.fileNo, c.name, QString::fromLatin1(pick(Attorneys, rng)),
                    QStringLiteral("Matter of %1\r\nOpened %2").arg(c.name, c.opened.toString(Qt::ISODate)),
                    QStringLiteral("%1 %2").arg(houseNo(rng)).arg(QString::fromLatin1(pick(Streets, rng))),
                    i % 5 == 0 ? QStringLiteral("Suite %1").arg(i % 400 + 100) : QStringLiteral(" "),
                    QString::fromLatin1(place.city), QString::fromLatin1(place.state), QString::fromLatin1(place.zip),
                    QStringLiteral("208-%1").arg(phone(rng)), c.opened,
                    c.closed.isValid() ? QVariant(c.closed) : QVariant(), !c.closed.isValid()});
        // Must be read before the next insert, which would replace it; the transactions refer to
        // the client by this id.
        c.id = db.lastInsertId();
    }

    // Transactions, planned first so that they can be written in date order.
    std::vector<TransPlan> plan;
    plan.reserve(size_t(std::max<qint64>(transactions, 0)));
    // Without clients there is nobody to assign a transaction to, and the plan stays empty.
    if (clients > 0) {
        // Some clients are much busier than others.
        std::vector<double> weights(static_cast<size_t>(clients));
        // The weights are e raised to a normal draw, so the median is 1; one standard deviation
        // above gives about 2.7 and one below about 0.37, a sevenfold difference.
        std::lognormal_distribution<double> busy(0.0, 1.0);
        for (double& w : weights)
            w = busy(rng);
        // Weights need not add up to 1, as the distribution scales them itself. It returns a
        // position in weights, which is also the client's position in the list.
        std::discrete_distribution<int> whichClient(weights.begin(), weights.end());
        for (qint64 t = 0; t < transactions; ++t) {
            const int ci = whichClient(rng);
            const ClientInfo& c = list[size_t(ci)];
            const qint64 first = c.opened.toJulianDay();
            // An open client can have transactions up to the last day of the period.
            const qint64 last = c.closed.isValid() ? c.closed.toJulianDay() : end;
            plan.push_back({std::uniform_int_distribution<qint64>(first, std::max(first, last))(rng), ci});
        }
    }
    // A stable sort keeps transactions of the same day in the order they were drawn, so their
    // order does not depend on how the library sorts equal elements.
    std::stable_sort(plan.begin(), plan.end(), [](const TransPlan& a, const TransPlan& b) { return a.dayNumber < b.dayNumber; });

    const QString insertDeposit = QStringLiteral(
        "INSERT INTO Trans (ClientID, TransDate, FileNo, CName, Details, Deposit, Status) VALUES (?, ?, ?, ?, ?, ?, ?)");
    const QString insertCheck = QStringLiteral(
        "INSERT INTO Trans (ClientID, TransDate, ChkNo, FileNo, CName, PayTo, Details, Debit, Status) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    std::bernoulli_distribution isDeposit(0.35);
    std::uniform_int_distribution<qint64> depositCents(5000, 5000000);   // 50.00 .. 50,000.00
    std::uniform_int_distribution<qint64> checkCents(1000, 1000000);     // 10.00 .. 10,000.00
    std::bernoulli_distribution oldNotCleared(0.03);
    std::bernoulli_distribution recentNotCleared(0.6);
    // Incremented before use, so the first check is number 1001.
    qint64 checkNo = 1000;
    const QString cleared = QStringLiteral("C");
    const QString notCleared = QStringLiteral("NC");
    for (const TransPlan& p : plan) {
        ClientInfo& c = list[size_t(p.client)];
        const QDate date = QDate::fromJulianDay(p.dayNumber);
        // The last 45 days of the period count as recent: 2025-05-17 is 44 days before the end and
        // is recent, 2025-05-16 is not. Recent items stay uncleared 60% of the time, older ones
        // 3%.
        const bool recent = end - p.dayNumber < 45;
        const bool nc = recent ? recentNotCleared(rng) : oldNotCleared(rng);
        if (nc) {
            // c refers to the entry in the list, so the flag is still there for the update pass.
            c.hasNotCleared = true;
            ++s.notCleared;
        }
        if (isDeposit(rng)) {
            // Currency counts in 1/10000, so a cent is 100 units: 5000 cents become 500000 units,
            // or 50.00.
            const Currency amount = Currency::fromUnits(depositCents(rng) * 100);
            db.execute(insertDeposit, {c.id, date, c.fileNo, c.name, QString::fromLatin1(pick(DepositDetails, rng)),
                                       QVariant::fromValue(amount), nc ? notCleared : cleared});
            ++s.deposits;
            s.depositUnits += amount.units();
            if (!nc)
                s.clearedDepositUnits += amount.units();
        } else {
            const Currency amount = Currency::fromUnits(checkCents(rng) * 100);
            db.execute(insertCheck, {c.id, date, QString::number(++checkNo), c.fileNo, c.name,
                                     QString::fromLatin1(pick(Payees, rng)), QString::fromLatin1(pick(CheckDetails, rng)),
                                     QVariant::fromValue(amount), nc ? notCleared : cleared});
            s.debitUnits += amount.units();
            if (!nc)
                s.clearedDebitUnits += amount.units();
        }
    }

    // Run once for each flagged client after all the items are written, rather than once for each
    // uncleared item.
    const QString markClient = QStringLiteral("UPDATE Client SET Cleared = '*' WHERE ClientID = ?");
    for (const ClientInfo& c : list) {
        if (c.hasNotCleared)
            db.execute(markClient, {c.id});
    }
    tx.commit();
    // Put back only after the commit, so the large cache serves the whole load. The number is
    // written back with its sign, since positive values mean pages and negative ones KiB.
    db.execute(QStringLiteral("PRAGMA cache_size = %1").arg(cacheSize.toLongLong()));
    // Taken after the commit, so the time includes the final write to the database.
    s.seconds = double(timer.nsecsElapsed()) / 1e9;
    return s;
}
