#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

class Database;

// Fills a starting database with made-up but realistic clients and trust
// transactions, for benchmarks. The same seed gives the same data.
//
// Clients: file numbers "F-000001"..., names (some with apostrophes),
// attorneys, addresses, states from the States table, opening dates spread
// over several years; about one client in eight is archived with a closing
// date. Transactions: dates between the client's opening and closing (or the
// end of the period), ordered by date so that TransID grows with time; about
// one in three is a deposit (Deposit, ChkNo and PayTo Null), the rest checks
// (Debit, a running check number, a payee); amounts in whole cents; Status
// "C" for most, "NC" for a share of the older items and most recent ones.
// Client.Cleared is "*" for clients with a not-cleared item, " " otherwise.
class FixtureGenerator {
public:
    struct Summary {
        int clients = 0;
        qint64 transactions = 0;
        qint64 deposits = 0;        // count of deposit rows
        qint64 depositUnits = 0;    // Sum(Deposit) in 1/10000 units
        qint64 debitUnits = 0;      // Sum(Debit)
        qint64 clearedDepositUnits = 0;
        qint64 clearedDebitUnits = 0;
        qint64 notCleared = 0;      // rows with Status "NC"
        double seconds = 0;         // time taken to write
    };

    // Writes a fresh starting database at `path` (which must not exist) and
    // fills it. One transaction, prepared statements.
    static Summary create(const QString& path, int clients, qint64 transactions, quint32 seed = 1);
    // Fills an open database that holds the program's tables.
    static Summary fill(Database& db, int clients, qint64 transactions, quint32 seed = 1);

    // The last day of the generated period (transactions are not later).
    static QDate periodEnd() { return QDate(2025, 6, 30); }
    static QDate periodStart() { return QDate(2017, 1, 1); }
};
