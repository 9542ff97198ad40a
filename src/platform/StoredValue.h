#pragma once

#include "platform/DbError.h"

#include <QByteArrayView>
#include <QString>
#include <optional>

// The rules by which a stored value reads as the typed forms the program
// asks for (a whole number, an amount of money, Yes/No). A value read from
// a statement (Recordset) and the same value held in memory (HeldRows) read
// alike because both go through here.
namespace StoredValue {

// A real that is a whole number within 64 bits, else nothing.
std::optional<qint64> wholeOfReal(double d);
// A text that is a whole number once trimmed, else nothing.
std::optional<qint64> wholeOfText(const QString& text);
// A stored value of SQLite's type `type` as text: NULL -> "", a whole
// number or a real as its decimal text, a text (or blob) from its UTF-8
// `bytes`.
QString textOf(int type, qint64 whole, double real, QByteArrayView bytes);
// An amount of money as whole 1/10000 units, from a stored value of
// SQLite's type `type` (`whole` for a whole number, `real` for a real,
// `text` for a text): NULL is 0; a real or a text that is not a whole
// number gives nothing, so that it is refused rather than rounded.
std::optional<qint64> moneyUnits(int type, qint64 whole, double real, const QString& text);
// "true" / "false" in any case, or a whole number (non-zero is Yes); else
// nothing.
std::optional<bool> yesNoOfText(const QString& text);

// The error of a field whose value is not `what` ("a whole number", ...),
// carrying the statement it was read by.
DbError mismatch(const QString& what, const QString& field, const QString& sql);

} // namespace StoredValue
