/*
 * Reads the deposit and debit totals in one query, for one client or the whole book. Both queries
 * pass through read(), and balance() works on its result without the database.
 */
#include "core/TransSums.h"

#include "platform/Database.h"
#include "platform/DbError.h"
#include "platform/Recordset.h"

namespace TransSums {

namespace {

Sums read(Recordset rs)
{
    Sums s;
    if (rs.eof())
        return s;
    // A Null sum stays std::nullopt, which keeps "no such amounts" apart from a total of zero.
    if (!rs.isNull(0))
        s.deposits = Currency::fromUnits(rs.integer(0));
    if (!rs.isNull(1))
        s.debits = Currency::fromUnits(rs.integer(1));
    return s;
}

} // namespace

Currency Sums::balance() const
{
    // A missing side counts as zero: no deposits and debits of 30 give -30.
    const std::optional<Currency> b = Currency::checkedSub(deposits.value_or(Currency()), debits.value_or(Currency()));
    if (!b)
        throw DbError(DbError::GeneralFailure, QStringLiteral("integer overflow"));
    return *b;
}

Sums ofClient(Database& db, qint64 clientId)
{
    return read(db.query(QStringLiteral("SELECT money_sum(Deposit), money_sum(Debit) FROM Trans WHERE ClientID = ?"),
                         {clientId}));
}

Sums ofBook(Database& db)
{
    return read(db.query(QStringLiteral("SELECT money_sum(Deposit), money_sum(Debit) FROM Trans")));
}

} // namespace TransSums
