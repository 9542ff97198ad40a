#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <cstddef>
#include <vector>

// The order a grid sort code gives rows by the texts of their key columns:
// the order of every list, whether the grid holds its cells or a list makes
// them on demand. Each row's key is made once (for the numeric and generic
// codes, the number its text reads as), so a sort parses each text once and
// not at every comparison. Equal keys keep their order.
//
//     std::vector<QStringView> texts;      // one a row (keyColumns a row)
//     const std::vector<size_t> order = RowOrder::byCode(texts, 1, code);
namespace RowOrder {

// How the codes compare two texts, ascending (<0, 0, >0): numeric codes by
// the exact decimal number a text reads as ([blanks][+|-]digits[.digits]
// [blanks]; anything else is no number and comes first), generic codes
// numbers before texts, text codes without regard to case (the
// case-sensitive codes then put capitals first among otherwise equal texts).
int compare(QStringView a, QStringView b, int code);

// The numeric codes' key of a text as bytes that compare (memcmp, shorter
// first on a common start) as compare() compares the numbers: exact at any
// length, so that a list sorted elsewhere (by the database) comes out in the
// same order. Null for a text that is no number.
QByteArray numericKey(QStringView text);

// The rows (0 .. n - 1, where texts holds n * keyColumns views, row after
// row) in the order of `code`; a descending code reverses the comparison,
// not the order of equal rows. The views must stay valid during the call.
std::vector<size_t> byCode(const std::vector<QStringView>& texts, size_t keyColumns, int code);

} // namespace RowOrder
