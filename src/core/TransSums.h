#pragma once

#include "platform/Currency.h"

#include <QtGlobal>
#include <optional>

class Database;

// The sums of the entries' money, read from the book with money_sum (see
// platform/MoneySum.h): exact, and never failing on the way because of the
// order the rows are read in; a sum fails (DbError, "integer overflow") only
// when its own final value is outside the range of an amount.
namespace TransSums {

// The deposits and the debits of a set of entries; std::nullopt where the
// set holds no such amount (no entries at all).
struct Sums {
    std::optional<Currency> deposits;
    std::optional<Currency> debits;

    // Deposits less debits (0 for no entries). Throws DbError when the
    // difference is outside the range of an amount.
    Currency balance() const;
};

// Every entry of one client, cleared or not.
Sums ofClient(Database& db, qint64 clientId);
// Every entry of the book.
Sums ofBook(Database& db);

} // namespace TransSums
