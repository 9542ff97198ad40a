/*
 * Turns an exact amount into English words for its whole part and a two-digit text for its cents.
 * MonetaryToWords splits the amount's decimal text at the point, checks the cents and hands the
 * whole part to DigitsToWords, which names the digits in groups of three. The cents are the only
 * state, and they are replaced last, when nothing can fail any more.
 */
#include "core/cMoney.h"

#include <QStringList>
#include <array>

namespace {

constexpr std::array<const char*, 20> kOnes = {
    "Zero",    "One",     "Two",       "Three",    "Four",     "Five",    "Six",
    "Seven",   "Eight",   "Nine",      "Ten",      "Eleven",   "Twelve",  "Thirteen",
    "Fourteen", "Fifteen", "Sixteen",  "Seventeen", "Eighteen", "Nineteen"};
// Tens digits 2 to 9.
constexpr std::array<const char*, 8> kTens = {"Twenty", "Thirty",  "Forty",  "Fifty",
                                              "Sixty",  "Seventy", "Eighty", "Ninety"};
constexpr const char* kHundred = "Hundred";
// By a group's position from the right.
constexpr std::array<const char*, 10> kScales = {"",           "Thousand",    "Million",    "Billion",
                                                 "Trillion",   "Quadrillion", "Quintillion", "Sextillion",
                                                 "Septillion", "Octillion"};
constexpr char kHyphen = '-';

} // namespace

std::optional<QString> cMoney::DigitsToWords(QStringView digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    // An all-zero text is answered on its own, because the group loop skips zero groups and would
    // give an empty text.
    bool allZero = true;
    for (QChar c : digits) {
        // Only the characters 0 to 9 pass, so the subtractions below give 0 to 9 and the table
        // indexes stay in range.
        if (c < u'0' || c > u'9')
            return std::nullopt;
        if (c != u'0')
            allZero = false;
    }
    if (allZero)
        return QString::fromLatin1(kOnes[0]);

    // Groups of three from the right; the leftmost padded with zeros.
    QString padded = digits.toString();
    while (padded.size() % 3 != 0)
        padded.prepend(u'0');
    const qsizetype groups = padded.size() / 3;
    if (groups > qsizetype(kScales.size()))
        return std::nullopt;

    QStringList words;
    for (qsizetype g = 0; g < groups; ++g) {
        const qsizetype position = groups - 1 - g;
        const int h = padded[g * 3].unicode() - u'0';
        const int t = padded[g * 3 + 1].unicode() - u'0';
        const int u = padded[g * 3 + 2].unicode() - u'0';
        // 1000012 has the groups 001, 000 and 012: the middle one adds no "Thousand", giving "One
        // Million Twelve".
        if (h == 0 && t == 0 && u == 0)
            continue; // the group says nothing, but its position still counts
        if (h > 0) {
            words << QString::fromLatin1(kOnes[h]);
            words << QString::fromLatin1(kHundred);
        }
        // 42 gives "Forty-Two" and 40 "Forty"; 12 has the tens digit 1 and is read from kOnes as
        // one number; 100 leaves 0 here and adds nothing after "Hundred".
        if (t >= 2 && u >= 1)
            words << QString::fromLatin1(kTens[t - 2]) + QLatin1Char(kHyphen) + QString::fromLatin1(kOnes[u]);
        else if (t >= 2)
            words << QString::fromLatin1(kTens[t - 2]);
        else if (10 * t + u > 0)
            words << QString::fromLatin1(kOnes[10 * t + u]);
        if (position > 0)
            words << QString::fromLatin1(kScales[position]);
    }
    return words.join(u' ');
}

QString cMoney::MonetaryToWords(const Currency& amount)
{
    const QString invalid = QString::fromLatin1(InvalidText);
    if (amount.isNegative())
        return invalid;

    // Plain decimal text without trailing zeros: 12.5, 7, 1234.56.
    const QString text = amount.toString();
    const qsizetype point = text.indexOf(u'.');
    QString whole;
    QString cents;
    if (point < 0) {
        whole = text;
        cents = QStringLiteral("00");
    } else {
        const QString after = text.mid(point + 1);
        if (after.size() > 2)
            return invalid;
        whole = text.left(point);
        // "5" becomes "500" and is cut to "50"; "05" becomes "0500" and stays "05".
        cents = (after + QStringLiteral("00")).left(2);
    }

    const auto words = DigitsToWords(whole);
    if (!words)
        return invalid;
    m_strCents = cents;
    return *words;
}
