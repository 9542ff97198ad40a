#include "platform/RowOrder.h"

#include "platform/FlexGrid.h"

#include <algorithm>
#include <numeric>

namespace {

// A cell text read as an exact decimal number for the numeric sort:
// [blanks][+|-]digits[.digits][blanks]. Anything else is not a number and
// sorts before every number.
struct NumberKey {
    bool valid = false;
    bool negative = false;
    QStringView whole;    // without leading zeros
    QStringView fraction; // without trailing zeros
};

bool asciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

NumberKey numberKey(QStringView text)
{
    NumberKey k;
    const QStringView t = text.trimmed();
    if (t.isEmpty())
        return k;
    qsizetype i = 0;
    if (t[0] == u'-' || t[0] == u'+') {
        k.negative = t[0] == u'-';
        ++i;
    }
    const qsizetype wholeStart = i;
    while (i < t.size() && asciiDigit(t[i]))
        ++i;
    QStringView whole = t.mid(wholeStart, i - wholeStart);
    QStringView fraction;
    if (i < t.size() && t[i] == u'.') {
        ++i;
        const qsizetype fracStart = i;
        while (i < t.size() && asciiDigit(t[i]))
            ++i;
        fraction = t.mid(fracStart, i - fracStart);
    }
    if (i != t.size() || (whole.isEmpty() && fraction.isEmpty()))
        return k;
    while (!whole.isEmpty() && whole[0] == u'0')
        whole = whole.mid(1);
    while (!fraction.isEmpty() && fraction[fraction.size() - 1] == u'0')
        fraction.chop(1);
    if (whole.isEmpty() && fraction.isEmpty())
        k.negative = false; // -0 is 0
    k.valid = true;
    k.whole = whole;
    k.fraction = fraction;
    return k;
}

int compareMagnitude(const NumberKey& a, const NumberKey& b)
{
    if (a.whole.size() != b.whole.size())
        return a.whole.size() < b.whole.size() ? -1 : 1;
    if (int c = a.whole.compare(b.whole); c != 0)
        return c < 0 ? -1 : 1;
    if (int c = a.fraction.compare(b.fraction); c != 0) // no trailing zeros: plain compare works
        return c < 0 ? -1 : 1;
    return 0;
}

int compareNumbers(const NumberKey& a, const NumberKey& b)
{
    if (a.valid != b.valid)
        return a.valid ? 1 : -1;
    if (!a.valid)
        return 0;
    if (a.negative != b.negative)
        return a.negative ? -1 : 1;
    const int m = compareMagnitude(a, b);
    return a.negative ? -m : m;
}

int compareText(QStringView a, QStringView b, bool caseSensitive)
{
    // Case-sensitive order still puts "apple" before "Banana": letters
    // compare without case first, and case only separates otherwise equal
    // texts (capitals first).
    const int c = a.compare(b, Qt::CaseInsensitive);
    if (c != 0 || !caseSensitive)
        return c;
    return a.compare(b, Qt::CaseSensitive);
}

bool numeric(int code)
{
    return code == FlexGrid::SortNumericAscending || code == FlexGrid::SortNumericDescending;
}

bool generic(int code)
{
    return code == FlexGrid::SortGenericAscending || code == FlexGrid::SortGenericDescending;
}

bool caseSensitive(int code)
{
    return code == FlexGrid::SortStringAscending || code == FlexGrid::SortStringDescending;
}

// Generic codes: numbers before texts, texts without regard to case.
int compareGeneric(const NumberKey& ka, const NumberKey& kb, QStringView a, QStringView b)
{
    if (!ka.valid && !kb.valid)
        return compareText(a, b, false);
    if (ka.valid != kb.valid)
        return ka.valid ? -1 : 1;
    return compareNumbers(ka, kb);
}

template <class Compare>
void stableOrder(std::vector<size_t>& order, bool descending, Compare compare)
{
    if (descending)
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return compare(a, b) > 0; });
    else
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return compare(a, b) < 0; });
}

} // namespace

namespace RowOrder {

int compare(QStringView a, QStringView b, int code)
{
    if (numeric(code))
        return compareNumbers(numberKey(a), numberKey(b));
    if (generic(code))
        return compareGeneric(numberKey(a), numberKey(b), a, b);
    return compareText(a, b, caseSensitive(code));
}

QByteArray numericKey(QStringView text)
{
    const NumberKey k = numberKey(text);
    if (!k.valid)
        return QByteArray();
    if (k.whole.isEmpty() && k.fraction.isEmpty())
        return QByteArrayLiteral("1");
    // A sign byte, the count of whole digits (fixed width), the digits; a
    // negative number's count and digits are turned over (9 - d) and end
    // in a byte above every digit, so that the larger magnitude comes first.
    QByteArray key;
    key.reserve(1 + 10 + k.whole.size() + k.fraction.size() + 1);
    const auto digit = [&](QChar c) { return k.negative ? char('9' - (c.unicode() - u'0')) : char(c.unicode()); };
    key.append(k.negative ? '0' : '2');
    const qint64 length = k.negative ? 9999999999 - k.whole.size() : k.whole.size();
    key.append(QByteArray::number(length).rightJustified(10, '0'));
    for (QChar c : k.whole)
        key.append(digit(c));
    for (QChar c : k.fraction)
        key.append(digit(c));
    if (k.negative)
        key.append('~');
    return key;
}

std::vector<size_t> byCode(const std::vector<QStringView>& texts, size_t keyColumns, int code)
{
    const size_t k = std::max<size_t>(keyColumns, 1);
    const size_t n = texts.size() / k;
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t(0));
    const bool descending = code % 2 == 0;
    if (numeric(code) || generic(code)) {
        // Each text read as a number once.
        std::vector<NumberKey> keys(n * k);
        for (size_t i = 0; i < n * k; ++i)
            keys[i] = numberKey(texts[i]);
        const bool isGeneric = generic(code);
        stableOrder(order, descending, [&](size_t a, size_t b) {
            for (size_t j = 0; j < k; ++j) {
                const size_t ia = a * k + j;
                const size_t ib = b * k + j;
                const int c = isGeneric ? compareGeneric(keys[ia], keys[ib], texts[ia], texts[ib])
                                        : compareNumbers(keys[ia], keys[ib]);
                if (c != 0)
                    return c;
            }
            return 0;
        });
        return order;
    }
    const bool cs = caseSensitive(code);
    stableOrder(order, descending, [&](size_t a, size_t b) {
        for (size_t j = 0; j < k; ++j)
            if (const int c = compareText(texts[a * k + j], texts[b * k + j], cs); c != 0)
                return c;
        return 0;
    });
    return order;
}

} // namespace RowOrder
