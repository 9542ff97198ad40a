#pragma once

#include "platform/Currency.h"

#include <QString>
#include <optional>

// How the deposit and check dialogs read and show the amount typed into
// their amount boxes. An amount is money: it is read exactly, in full, and
// rounded to whole cents, and the value saved is always the value the box
// shows after it has been left.
namespace AmountText {

// The amount the text holds, rounded half away from zero to cents:
// "1234.5" -> 1234.50, "1,500.00" -> 1500, "12.345" -> 12.35, "-5" -> -5.
// Blanks around the number are allowed; anything else that is not part of
// the number ("12abc", "$5", "1e3", "1,23", "") gives nullopt.
std::optional<Currency> read(const QString& text);

// The text the box shows for `amount`: two decimals with grouping
// ("1,234.50"). When that would not fit in `maxLength` characters, the
// same without grouping ("1234567890.00"); when even that does not fit,
// `typed` stays as it is (it then holds no more than cents, so nothing
// shown ever differs from the value saved).
QString shown(const Currency& amount, int maxLength, const QString& typed);

} // namespace AmountText
