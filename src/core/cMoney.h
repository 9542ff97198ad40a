#pragma once

#include "platform/Currency.h"

#include <QString>
#include <QStringView>
#include <optional>

// The amount of a check in English words, for the amount-in-words line.
// MonetaryToWords writes the whole dollars in words and keeps the cents as
// two digits in StrCents; the caller joins them ("... And 50/100").
//
// Words: "Zero" to "Nineteen", the tens "Twenty" to "Ninety" joined to a
// unit by a hyphen ("Ninety-Nine"), "Hundred", and the scale words
// "Thousand" to "Octillion"; single blanks between words and no "and"
// anywhere (101 is "One Hundred One"). No currency word and no word for the
// cents.
//
// The amount is taken as exact money: every amount from 0 up to the largest
// Currency is written without losing a cent. An amount below zero, or with
// more than two decimals (12.345), gives "Invalid Dollar Amount." and leaves
// StrCents as it was.
class cMoney {
public:
    cMoney() = default;

    static constexpr const char* InvalidText = "Invalid Dollar Amount.";

    // The words of the whole part of the amount, or "Invalid Dollar Amount.".
    // On success StrCents() becomes the two-digit cents ("00" to "99").
    QString MonetaryToWords(const Currency& amount);

    // The cents of the last successful MonetaryToWords on this object; empty
    // when there was none.
    QString StrCents() const { return m_strCents; }

private:
    friend class tst_cMoney;

    // The words of a whole number given as decimal digits; std::nullopt for
    // an empty text, a character that is not a digit, or more than 30 digits
    // (beyond "Octillion").
    static std::optional<QString> DigitsToWords(QStringView digits);

    QString m_strCents;
};
