/*
 * Pins down Currency, an amount kept as a signed 64-bit count of ten-thousandths, so that 12.34 is
 * 123400 units. Parsing, formatting and rounding are driven by tables whose rows pair an input
 * with the exact units or text expected; arithmetic and overflow are checked directly. Results
 * outside the range are never wrapped: the parsers and the checked functions return an empty
 * optional, while the operators and rounding throw std::overflow_error.
 */
#include "platform/Currency.h"

#include <QTest>
#include <QVariant>
#include <stdexcept>

// Lets QCOMPARE print amounts.
char* toString(const Currency& c)
{
    // The units are printed beside the text so that a failure shows the stored value. QCOMPARE
    // finds this overload through the argument's namespace and frees the returned array with
    // delete[], which is why the text goes through QTest::toString.
    return QTest::toString(c.toString() + QStringLiteral(" (") + QString::number(c.units())
                           + QStringLiteral(" units)"));
}

// Qt Test pairs a slot with its _data slot by name alone, so both have to be renamed together or
// the test loses its rows.
class tst_Currency : public QObject {
    Q_OBJECT
private slots:
    void constructors();
    void parseValid_data();
    void parseValid();
    void parseInvalid_data();
    void parseInvalid();
    void parseRounded_data();
    void parseRounded();
    void parseMoneyText_data();
    void parseMoneyText();
    void format_data();
    void format();
    void roundedToCents_data();
    void roundedToCents();
    void rounded();
    void toStringRoundTrip_data();
    void toStringRoundTrip();
    void arithmetic();
    void overflow();
    void variantRoundTrip();
};

// Takes raw ten-thousandths, not cents: u(50) is 0.005.
static Currency u(qint64 units)
{
    return Currency::fromUnits(units);
}

void tst_Currency::constructors()
{
    // A cent is 100 units and a whole is 10000, so 1234 cents give 123400 and 12 wholes 120000.
    QCOMPARE(Currency::fromCents(1234).units(), 123400);
    QCOMPARE(Currency::fromCents(-5).units(), -500);
    QCOMPARE(Currency::fromInt(12).units(), 120000);
    QCOMPARE(Currency::fromInt(-3).units(), -30000);
    QCOMPARE(Currency().units(), 0);
    QCOMPARE(Currency::max().units(), INT64_MAX);
    QCOMPARE(Currency::min().units(), INT64_MIN);
    QCOMPARE(Currency::max().toString(), QStringLiteral("922337203685477.5807"));
    // The range reaches one unit further below zero than above, which is why negating min() has to
    // fail.
    QCOMPARE(Currency::min().toString(), QStringLiteral("-922337203685477.5808"));
    QVERIFY(Currency::fromCents(-1).isNegative());
    QVERIFY(Currency().isZero());
    QVERIFY(Currency::fromCents(1) > Currency());
}

void tst_Currency::parseValid_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("units");
    QTest::newRow("integer") << "12" << qint64(120000);
    QTest::newRow("zero") << "0" << qint64(0);
    // The sign of a zero is lost: units have no negative zero.
    QTest::newRow("minus zero") << "-0" << qint64(0);
    QTest::newRow("two decimals") << "12.34" << qint64(123400);
    QTest::newRow("one decimal") << "12.5" << qint64(125000);
    QTest::newRow("four decimals") << "0.0001" << qint64(1);
    QTest::newRow("negative") << "-12.34" << qint64(-123400);
    QTest::newRow("blanks") << "  \t1234.50 \t" << qint64(12345000);
    QTest::newRow("leading zeros") << "007.50" << qint64(75000);
    // Digits may be missing on one side of the point, but not on both; a lone point is among the
    // invalid texts.
    QTest::newRow("point first") << ".5" << qint64(5000);
    QTest::newRow("point last") << "5." << qint64(50000);
    QTest::newRow("grouped") << "1,500.00" << qint64(15000000);
    QTest::newRow("grouped millions") << "-1,234,567.89" << qint64(-12345678900);
    // The first group may have one to three digits; each later one needs exactly three.
    QTest::newRow("grouped short head") << "12,345" << qint64(123450000);
    QTest::newRow("max") << "922337203685477.5807" << qint64(INT64_MAX);
    QTest::newRow("max grouped") << "922,337,203,685,477.5807" << qint64(INT64_MAX);
    // Without its sign this is 9223372036854775808 units, one more than INT64_MAX, so the digits
    // cannot simply be read as a positive amount and negated.
    QTest::newRow("min") << "-922337203685477.5808" << qint64(INT64_MIN);
}

void tst_Currency::parseValid()
{
    QFETCH(QString, text);
    QFETCH(qint64, units);
    const auto value = Currency::parse(text);
    // Returns from the test on failure, so the optional is not dereferenced when empty.
    QVERIFY2(value.has_value(), qPrintable(text));
    QCOMPARE(value->units(), units);
}

void tst_Currency::parseInvalid_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("blank") << "   ";
    QTest::newRow("minus") << "-";
    QTest::newRow("point") << ".";
    QTest::newRow("minus point") << "-.";
    QTest::newRow("letters after") << "12abc";
    QTest::newRow("letters before") << "abc12";
    QTest::newRow("two points") << "1.2.3";
    // A fifth decimal cannot be held exactly, so parse() refuses it instead of rounding;
    // parseRounded() is the way to accept it.
    QTest::newRow("five decimals") << "1.23456";
    QTest::newRow("exponent") << "1e3";
    QTest::newRow("plus") << "+5";
    QTest::newRow("double minus") << "--5";
    QTest::newRow("minus blank") << "- 5";
    QTest::newRow("trailing minus") << "5-";
    QTest::newRow("inner blank") << "1 000";
    QTest::newRow("symbol") << "$5";
    QTest::newRow("bad group short") << "1,23";
    QTest::newRow("bad group long") << "1,2345";
    // Once a comma appears the head is held to three digits, though 1234 without commas is fine.
    QTest::newRow("bad head") << "1234,567";
    QTest::newRow("leading comma") << ",123";
    QTest::newRow("trailing comma") << "123,";
    QTest::newRow("double comma") << "1,,234";
    QTest::newRow("comma in decimals") << "1.234,5";
    QTest::newRow("comma before point") << "1,.5";
    // One unit beyond max(), and the next row one unit beyond min().
    QTest::newRow("over max") << "922337203685477.5808";
    QTest::newRow("under min") << "-922337203685477.5809";
    QTest::newRow("far over") << "99999999999999999999999";
    // QChar::isDigit() accepts digits outside ASCII; parse() must not.
    QTest::newRow("unicode digit") << QString::fromUtf8("\xd9\xa1");
    // format() can write negatives this way with a pattern of two sections, but parse() does not
    // read them back.
    QTest::newRow("parentheses") << "(5)";
}

void tst_Currency::parseInvalid()
{
    QFETCH(QString, text);
    QVERIFY2(!Currency::parse(text).has_value(), qPrintable(text));
}

void tst_Currency::parseRounded_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<qint64>("units");  // -1: refused
    QTest::newRow("exact") << "12.34" << 2 << qint64(123400);
    // Halves go away from zero: 12.345 becomes 12.35 here, and -12.345 becomes -12.35 below.
    QTest::newRow("half up") << "12.345" << 2 << qint64(123500);
    // Has to be rounded once, from the whole text. Cutting it to four decimals first would give
    // 12.3450, and rounding that again 12.35 instead of 12.34.
    QTest::newRow("below half") << "12.3449999" << 2 << qint64(123400);
    QTest::newRow("negative half") << "-12.345" << 2 << qint64(-123500);
    // 0.995 becomes 1.00, so the carry runs through both decimals into the whole part.
    QTest::newRow("carry") << "0.995" << 2 << qint64(10000);
    QTest::newRow("many decimals 4") << "1.00005" << 4 << qint64(10001);
    QTest::newRow("whole") << "2.5" << 0 << qint64(30000);
    QTest::newRow("still strict text") << "12.3a" << 2 << qint64(-1);
    // Rounds up to .5808, one unit past max(), and is refused; the next row rounds down to .5807
    // and just fits.
    QTest::newRow("rounds over max") << "922337203685477.58075" << 4 << qint64(-1);
    QTest::newRow("at max") << "922337203685477.58074" << 4 << qint64(INT64_MAX);
}

void tst_Currency::parseRounded()
{
    QFETCH(QString, text);
    QFETCH(int, decimals);
    QFETCH(qint64, units);
    const auto value = Currency::parseRounded(text, decimals);
    // The mark stands where the amount -0.0001 would, so no row of this table can expect that
    // value.
    if (units == -1) {
        QVERIFY(!value.has_value());
    } else {
        QVERIFY(value.has_value());
        QCOMPARE(value->units(), units);
    }
}

void tst_Currency::parseMoneyText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("units");
    QTest::newRow("symbol") << "$05.00" << "$" << true << qint64(50000);
    // The sign may stand before or after the symbol, but only once: "-$-5" below is refused.
    QTest::newRow("sign before symbol") << "-$05.00" << "$" << true << qint64(-50000);
    QTest::newRow("sign after symbol") << "$-02.50" << "$" << true << qint64(-25000);
    QTest::newRow("no symbol") << "12.5" << "$" << true << qint64(125000);
    QTest::newRow("blank after symbol") << " $ 7 " << "$" << true << qint64(70000);
    // The literal is split because a hex escape takes every hex digit that follows, and the 1
    // would become part of it. The euro rows are split for the same reason.
    QTest::newRow("pound") << QString::fromUtf8("\xc2\xa3" "1,234.50") << QString::fromUtf8("\xc2\xa3") << true
                           << qint64(12345000);
    QTest::newRow("euro") << QString::fromUtf8("-\xe2\x82\xac" "3") << QString::fromUtf8("\xe2\x82\xac") << true
                          << qint64(-30000);
    QTest::newRow("rand") << "R10" << "R" << true << qint64(100000);
    QTest::newRow("min") << "-$922337203685477.5808" << "$" << true << qint64(INT64_MIN);
    QTest::newRow("two signs") << "-$-5" << "$" << false << qint64(0);
    QTest::newRow("other symbol") << QString::fromUtf8("\xe2\x82\xac" "5") << "$" << false << qint64(0);
    QTest::newRow("symbol only") << "$" << "$" << false << qint64(0);
    QTest::newRow("symbol after") << "5$" << "$" << false << qint64(0);
    QTest::newRow("garbage") << "$12abc" << "$" << false << qint64(0);
    QTest::newRow("empty symbol same as parse") << "-5" << "" << true << qint64(-50000);
}

void tst_Currency::parseMoneyText()
{
    QFETCH(QString, text);
    QFETCH(QString, symbol);
    QFETCH(bool, ok);
    QFETCH(qint64, units);
    const auto value = Currency::parseMoneyText(text, symbol);
    QCOMPARE(value.has_value(), ok);
    // Refused rows carry 0 units only to fill the column; there is no value to compare.
    if (ok)
        QCOMPARE(value->units(), units);
}

void tst_Currency::format_data()
{
    QTest::addColumn<qint64>("units");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    // "0.00"
    QTest::newRow("0.00 plain") << qint64(12345000) << "0.00" << "1234.50";
    QTest::newRow("0.00 zero") << qint64(0) << "0.00" << "0.00";
    QTest::newRow("0.00 negative") << qint64(-125000) << "0.00" << "-12.50";
    QTest::newRow("0.00 cents") << qint64(500) << "0.00" << "0.05";
    // 50 units are 0.005, exactly half a cent, and round away from zero; 49 units in the next row
    // fall to 0.00.
    QTest::newRow("0.00 half up") << qint64(50) << "0.00" << "0.01";
    QTest::newRow("0.00 below half") << qint64(49) << "0.00" << "0.00";
    QTest::newRow("0.00 x.xx5") << qint64(123450) << "0.00" << "12.35";
    QTest::newRow("0.00 -x.xx5") << qint64(-123450) << "0.00" << "-12.35";
    // -0.0049 rounds to zero, and the minus sign goes with it: the sign follows the rounded
    // amount.
    QTest::newRow("0.00 tiny negative") << qint64(-49) << "0.00" << "0.00";
    QTest::newRow("0.00 carry") << qint64(99950) << "0.00" << "10.00";
    QTest::newRow("0.00 max") << qint64(INT64_MAX) << "0.00" << "922337203685477.58";
    // The absolute value of min() does not fit in 64 signed bits, so formatting it cannot rely on
    // plain negation.
    QTest::newRow("0.00 min") << qint64(INT64_MIN) << "0.00" << "-922337203685477.58";
    // "#0.00"
    QTest::newRow("#0.00 zero") << qint64(0) << "#0.00" << "0.00";
    QTest::newRow("#0.00 plain") << qint64(12345000) << "#0.00" << "1234.50";
    QTest::newRow("#0.00 negative") << qint64(-5000) << "#0.00" << "-0.50";
    // "00.00"
    QTest::newRow("00.00 five") << qint64(50000) << "00.00" << "05.00";
    QTest::newRow("00.00 zero") << qint64(0) << "00.00" << "00.00";
    QTest::newRow("00.00 negative") << qint64(-50000) << "00.00" << "-05.00";
    QTest::newRow("00.00 wide") << qint64(12345000) << "00.00" << "1234.50";
    QTest::newRow("00.00 cents") << qint64(700) << "00.00" << "00.07";
    QTest::newRow("00.00 rounds up to 10") << qint64(99950) << "00.00" << "10.00";
    // "#,##0.00"
    QTest::newRow("grouped small") << qint64(12345000) << "#,##0.00" << "1,234.50";
    QTest::newRow("grouped zero") << qint64(0) << "#,##0.00" << "0.00";
    QTest::newRow("grouped hundreds") << qint64(9999900) << "#,##0.00" << "999.99";
    QTest::newRow("grouped million") << qint64(12345678900) << "#,##0.00" << "1,234,567.89";
    QTest::newRow("grouped negative") << qint64(-10000000) << "#,##0.00" << "-1,000.00";
    QTest::newRow("grouped max") << qint64(INT64_MAX) << "#,##0.00" << "922,337,203,685,477.58";
    // 999.9995 has no thousands until it is rounded to 1000.00, so the grouping must be worked out
    // after the rounding.
    QTest::newRow("grouped rounding") << qint64(9999995) << "#,##0.00" << "1,000.00";
    // Literals and sections.
    QTest::newRow("quoted dollar") << qint64(12345000) << "\"$\"#,##0.00" << "$1,234.50";
    // The minus goes before the quoted literal, not between it and the digits.
    QTest::newRow("quoted dollar negative") << qint64(-12345000) << "\"$\"#,##0.00" << "-$1,234.50";
    QTest::newRow("bare dollar") << qint64(50000) << "$0.00" << "$5.00";
    QTest::newRow("escaped") << qint64(50000) << "\\$0.00\\ \\D" << "$5.00 D";
    // The second section formats negative amounts and replaces the minus sign, so the parentheses
    // alone mark them.
    QTest::newRow("two sections") << qint64(-50000) << "0.00;(0.00)" << "(5.00)";
    QTest::newRow("three sections zero") << qint64(0) << "0.00;(0.00);\"nil\"" << "nil";
    // -0.0040 is negative but rounds to 0.00, so the section for zero is chosen, not the one for
    // negatives.
    QTest::newRow("three sections rounds to zero") << qint64(-40) << "0.00;(0.00);\"nil\"" << "nil";
    // Other decimals.
    QTest::newRow("no decimals") << qint64(25000) << "0" << "3";
    QTest::newRow("no decimals negative") << qint64(-25000) << "#,##0" << "-3";
    QTest::newRow("one decimal") << qint64(12500) << "0.0" << "1.3";
    QTest::newRow("four decimals") << qint64(12345) << "0.0000" << "1.2345";
    // Only four decimals are stored; further places in the pattern are filled with zeros.
    QTest::newRow("six decimals") << qint64(12345) << "0.000000" << "1.234500";
    QTest::newRow("optional decimals") << qint64(12000) << "0.##" << "1.2";
    // A # place drops trailing zeros, and with no decimals left the point goes too: 1, not "1.".
    QTest::newRow("optional decimals whole") << qint64(10000) << "0.##" << "1";
    // With # before the point, a zero whole part is not written at all.
    QTest::newRow("hash integer zero") << qint64(5000) << "#.00" << ".50";
    QTest::newRow("empty pattern") << qint64(125000) << "" << "12.5";
}

void tst_Currency::format()
{
    QFETCH(qint64, units);
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QCOMPARE(u(units).format(pattern), text);
}

void tst_Currency::roundedToCents_data()
{
    QTest::addColumn<qint64>("units");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("exact") << qint64(123400) << qint64(123400);
    QTest::newRow("x.xx5") << qint64(123450) << qint64(123500);
    QTest::newRow("x.xx49") << qint64(123449) << qint64(123400);
    QTest::newRow("-x.xx5") << qint64(-123450) << qint64(-123500);
    QTest::newRow("-x.xx49") << qint64(-123449) << qint64(-123400);
    QTest::newRow("0.005") << qint64(50) << qint64(100);
    QTest::newRow("-0.005") << qint64(-50) << qint64(-100);
    QTest::newRow("0.0049") << qint64(49) << qint64(0);
    QTest::newRow("carry") << qint64(99999) << qint64(100000);
    // The last four digits, 5807, go down to 5800, hence 7 less. For min() the digits 5808 go to
    // 5800 towards zero, hence 8 more.
    QTest::newRow("max") << qint64(INT64_MAX) << qint64(INT64_MAX - 7);
    QTest::newRow("min") << qint64(INT64_MIN) << qint64(INT64_MIN + 8);
}

void tst_Currency::roundedToCents()
{
    QFETCH(qint64, units);
    QFETCH(qint64, expected);
    QCOMPARE(u(units).roundedToCents().units(), expected);
}

void tst_Currency::rounded()
{
    QCOMPARE(u(25000).rounded(0), Currency::fromInt(3));
    QCOMPARE(u(-25000).rounded(0), Currency::fromInt(-3));
    QCOMPARE(u(24999).rounded(0), Currency::fromInt(2));
    // Rounded to three decimals, 1.2345 becomes 1.235, which is 12350 units.
    QCOMPARE(u(12345).rounded(3), u(12350));
    QCOMPARE(u(12345).rounded(4), u(12345));
    // The fraction .5807 would round up to a whole number past the range, so rounding itself can
    // overflow. Rounding to cents cannot at this end, as .5807 goes down to .58.
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, Currency::max().rounded(0));
}

void tst_Currency::toStringRoundTrip_data()
{
    QTest::addColumn<qint64>("units");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "0";
    QTest::newRow("whole") << qint64(70000) << "7";
    QTest::newRow("one decimal") << qint64(125000) << "12.5";
    // 123456 cents times 100 units.
    QTest::newRow("two decimals") << qint64(123456 * 100) << "1234.56";
    QTest::newRow("smallest") << qint64(1) << "0.0001";
    QTest::newRow("negative smallest") << qint64(-1) << "-0.0001";
    QTest::newRow("negative") << qint64(-1500000) << "-150";
    QTest::newRow("max") << qint64(INT64_MAX) << "922337203685477.5807";
    QTest::newRow("min") << qint64(INT64_MIN) << "-922337203685477.5808";
}

void tst_Currency::toStringRoundTrip()
{
    QFETCH(qint64, units);
    QFETCH(QString, text);
    QCOMPARE(u(units).toString(), text);
    // Reading the text back must give the same units, so toString() may drop trailing zeros but no
    // digit that counts.
    const auto back = Currency::parse(text);
    QVERIFY(back.has_value());
    QCOMPARE(back->units(), units);
}

void tst_Currency::arithmetic()
{
    const Currency a = Currency::fromCents(1050);  // 10.50
    const Currency b = Currency::fromCents(325);   //  3.25
    QCOMPARE(a + b, Currency::fromCents(1375));
    QCOMPARE(a - b, Currency::fromCents(725));
    QCOMPARE(b - a, Currency::fromCents(-725));
    QCOMPARE(-a, Currency::fromCents(-1050));
    QCOMPARE(a * 3, Currency::fromCents(3150));
    QCOMPARE(3 * a, Currency::fromCents(3150));
    QCOMPARE(a * -2, Currency::fromCents(-2100));
    QCOMPARE(Currency::fromCents(-7).abs(), Currency::fromCents(7));
    Currency c = a;
    c += b;
    QCOMPARE(c, Currency::fromCents(1375));
    c -= a;
    // c was a + b, so taking a away must leave exactly b.
    QCOMPARE(c, b);

    // A long run of cent amounts sums exactly (a double would drift).
    Currency sum;
    for (int i = 0; i < 100000; ++i)
        sum += Currency::fromCents(1);  // 0.01
    // 100000 times 0.01 is 1000.
    QCOMPARE(sum, Currency::fromInt(1000));
    QCOMPARE(sum.format(u"0.00"), QStringLiteral("1000.00"));
}

void tst_Currency::overflow()
{
    const Currency one = Currency::fromUnits(1);
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, Currency::max() + one);
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, Currency::min() - one);
    // The result would be one unit above max(); abs() in the next line fails for the same reason.
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, -Currency::min());
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, Currency::min().abs());
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, Currency::max() * 2);
    // Times 10000 this is 9223372036854780000, above INT64_MAX by 4193. One whole less fits, as
    // the last check of this test shows.
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, Currency::fromInt(922337203685478));
    // The count of cents itself fits in 64 bits; it is the multiplication by 100 units that
    // overflows.
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, Currency::fromCents(INT64_MAX / 10));
    Currency c = Currency::max();
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, c += one);
    QCOMPARE(c, Currency::max());  // unchanged after the refused addition

    // The checked functions report the same overflows through an empty optional instead of an
    // exception.
    QVERIFY(!Currency::checkedAdd(Currency::max(), one).has_value());
    QVERIFY(!Currency::checkedSub(Currency::min(), one).has_value());
    QVERIFY(!Currency::checkedMul(Currency::min(), -1).has_value());
    QCOMPARE(*Currency::checkedAdd(Currency::max(), -one), Currency::fromUnits(INT64_MAX - 1));
    // The two limits differ in size by one unit, so their sum is -1 and not zero.
    QCOMPARE(Currency::max() + Currency::min(), Currency::fromUnits(-1));
    QCOMPARE(Currency::fromInt(922337203685477).units(), 9223372036854770000);
}

void tst_Currency::variantRoundTrip()
{
    const Currency c = Currency::fromUnits(-123456789);
    // fromValue() needs Currency to be known to Qt's meta-type system; the value must come back to
    // the last unit, also from a copy of the variant.
    const QVariant v = QVariant::fromValue(c);
    QVERIFY(v.canConvert<Currency>());
    QCOMPARE(v.value<Currency>(), c);
    QVariant copy = v;
    QCOMPARE(copy.value<Currency>().units(), -123456789);
}

QTEST_MAIN(tst_Currency)
#include "tst_Currency.moc"
