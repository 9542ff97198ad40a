/*
 * Checks the spelling of money amounts in English words, with the cents kept apart as two digits.
 * MonetaryToWords returns the words for the whole part and leaves the cents in the object, where
 * StrCents reads them, so the order of these two calls matters. DigitsToWords is tested by itself
 * on digit strings longer than a Currency can hold. Fixed tables cover chosen edge cases, and a
 * second speller in this test confirms the results over a wide range.
 */
#include "core/cMoney.h"

#include <QTest>

class tst_cMoney : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs each _data slot with the slot of the same name and runs that slot once per
    // row.
    void words_data();
    void words();
    void invalid_data();
    void invalid();
    void invalidKeepsEarlierCents();
    void newObjectHasNoCents();
    void checkLine();
    void digitsToWords_data();
    void digitsToWords();
    void agreesWithReferenceSpeller();
};

// Parses a literal for tests that need one fixed amount. A text that does not parse aborts the
// whole run, since the mistake is then in the test itself.
static Currency amount(const char* text)
{
    const auto c = Currency::parse(QString::fromLatin1(text));
    if (!c)
        qFatal("bad test amount %s", text);
    return *c;
}

void tst_cMoney::words_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("cents");
    // A whole part of zero is still spelled, as "Zero", so amounts below one dollar do not give an
    // empty line.
    QTest::newRow("zero") << "0" << "Zero" << "00";
    QTest::newRow("one cent") << "0.01" << "Zero" << "01";
    QTest::newRow("cents only") << "0.75" << "Zero" << "75";
    // One decimal means tenths: "0.5" gives "50", while "0.05" gives "05" with its leading zero.
    QTest::newRow("half") << "0.5" << "Zero" << "50";
    QTest::newRow("five cents") << "0.05" << "Zero" << "05";
    QTest::newRow("one") << "1" << "One" << "00";
    QTest::newRow("ten") << "10" << "Ten" << "00";
    QTest::newRow("eleven") << "11" << "Eleven" << "00";
    QTest::newRow("nineteen") << "19" << "Nineteen" << "00";
    QTest::newRow("twenty") << "20" << "Twenty" << "00";
    QTest::newRow("twenty-one") << "21" << "Twenty-One" << "00";
    QTest::newRow("ninety") << "90" << "Ninety" << "00";
    QTest::newRow("ninety-nine") << "99.99" << "Ninety-Nine" << "99";
    QTest::newRow("hundred") << "100" << "One Hundred" << "00";
    QTest::newRow("hundred one") << "101" << "One Hundred One" << "00";
    QTest::newRow("hundred fifteen") << "115" << "One Hundred Fifteen" << "00";
    QTest::newRow("hundred forty") << "140" << "One Hundred Forty" << "00";
    QTest::newRow("999") << "999" << "Nine Hundred Ninety-Nine" << "00";
    QTest::newRow("thousand") << "1000" << "One Thousand" << "00";
    QTest::newRow("thousand one") << "1001" << "One Thousand One" << "00";
    QTest::newRow("1234.56") << "1234.56" << "One Thousand Two Hundred Thirty-Four" << "56";
    QTest::newRow("1234.5") << "1234.5" << "One Thousand Two Hundred Thirty-Four" << "50";
    // Four decimals are accepted as long as the last two are zero; the invalid cases hold amounts
    // where they are not.
    QTest::newRow("four zeros kept as cents") << "7.0000" << "Seven" << "00";
    QTest::newRow("grouped entry") << "1,500.00" << "One Thousand Five Hundred" << "00";
    QTest::newRow("12,000") << "12000" << "Twelve Thousand" << "00";
    QTest::newRow("200000") << "200000" << "Two Hundred Thousand" << "00";
    QTest::newRow("million") << "1000000.07" << "One Million" << "07";
    // A group of three zeros adds no words: 1,000,001 has an empty thousands group, so "Thousand"
    // does not appear.
    QTest::newRow("million one") << "1000001" << "One Million One" << "00";
    QTest::newRow("21000021") << "21000021" << "Twenty-One Million Twenty-One" << "00";
    QTest::newRow("300000000") << "300000000" << "Three Hundred Million" << "00";
    QTest::newRow("billion") << "1000000000" << "One Billion" << "00";
    QTest::newRow("billion mixed") << "2000300040.10"
                                   << "Two Billion Three Hundred Thousand Forty" << "10";
    QTest::newRow("trillion") << "5000000000000.01" << "Five Trillion" << "01";
    QTest::newRow("all nines with cents") << "899999999999999.99"
        << "Eight Hundred Ninety-Nine Trillion Nine Hundred Ninety-Nine Billion Nine Hundred Ninety-Nine Million "
           "Nine Hundred Ninety-Nine Thousand Nine Hundred Ninety-Nine"
        << "99";
    // Beyond the 15 significant digits of a double: every cent is kept.
    QTest::newRow("largest amount") << "922337203685477.58"
        << "Nine Hundred Twenty-Two Trillion Three Hundred Thirty-Seven Billion Two Hundred Three Million "
           "Six Hundred Eighty-Five Thousand Four Hundred Seventy-Seven"
        << "58";
    // In cents this is 9007199254740993, one more than 2 to the power 53, which a double cannot
    // represent; a calculation through double would lose the last cent.
    QTest::newRow("large odd cent") << "90071992547409.93"
        << "Ninety Trillion Seventy-One Billion Nine Hundred Ninety-Two Million Five Hundred Forty-Seven Thousand "
           "Four Hundred Nine"
        << "93";
}

void tst_cMoney::words()
{
    QFETCH(QString, amount);
    QFETCH(QString, words);
    QFETCH(QString, cents);
    const auto value = Currency::parse(amount);
    QVERIFY(value.has_value());
    cMoney money;
    QCOMPARE(money.MonetaryToWords(*value), words);
    // Read after MonetaryToWords, which sets the cents.
    QCOMPARE(money.StrCents(), cents);
    // The result already equals the expected words, so these spacing checks hold for both and also
    // catch a slip in the table.
    QVERIFY(!words.contains(QStringLiteral("  ")));
    QVERIFY(!words.startsWith(u' ') && !words.endsWith(u' '));
}

void tst_cMoney::invalid_data()
{
    // Units are ten-thousandths, so one cent is 100 units. Building amounts from units reaches
    // values finer than a cent and both ends of the 64-bit range.
    QTest::addColumn<qint64>("units");
    QTest::newRow("minus one cent") << qint64(-100);
    QTest::newRow("minus whole") << qint64(-10000);
    QTest::newRow("three decimals") << qint64(123450);   // 12.345
    QTest::newRow("four decimals") << qint64(1);          // 0.0001
    // The last two digits are 07, so this amount is refused for its fraction of a cent, not its
    // size: 922337203685477.58 is spelled in the valid table.
    QTest::newRow("largest currency") << qint64(INT64_MAX);  // ...477.5807
    // Has no positive counterpart in 64 bits, so it must be refused without being negated.
    QTest::newRow("smallest currency") << qint64(INT64_MIN);
}

void tst_cMoney::invalid()
{
    QFETCH(qint64, units);
    cMoney money;
    QCOMPARE(money.MonetaryToWords(Currency::fromUnits(units)), QStringLiteral("Invalid Dollar Amount."));
    // The object is new, so a refused amount leaves its cents empty.
    QCOMPARE(money.StrCents(), QString());
}

void tst_cMoney::invalidKeepsEarlierCents()
{
    cMoney money;
    QCOMPARE(money.MonetaryToWords(amount("3.25")), QStringLiteral("Three"));
    // A refusal leaves the stored cents alone: "25" from 3.25 survives it, and the next valid
    // amount replaces it with "00".
    QCOMPARE(money.MonetaryToWords(amount("-0.01")), QStringLiteral("Invalid Dollar Amount."));
    QCOMPARE(money.StrCents(), QStringLiteral("25"));
    QCOMPARE(money.MonetaryToWords(amount("4")), QStringLiteral("Four"));
    QCOMPARE(money.StrCents(), QStringLiteral("00"));
}

void tst_cMoney::newObjectHasNoCents()
{
    const cMoney money;
    QCOMPARE(money.StrCents(), QString());
}

void tst_cMoney::checkLine()
{
    // The amount-in-words line of a check joins words, " And ", cents, "/100".
    cMoney money;
    // Kept in a statement of its own so that the cents are set before StrCents reads them; the
    // operands of + have no fixed order of evaluation.
    const QString words = money.MonetaryToWords(amount("1234.5"));
    QCOMPARE(words + QStringLiteral(" And ") + money.StrCents() + QStringLiteral("/100"),
             QStringLiteral("One Thousand Two Hundred Thirty-Four And 50/100"));
}

void tst_cMoney::digitsToWords_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("words");  // empty: refused
    QTest::newRow("zero") << "0" << "Zero";
    QTest::newRow("zeros") << "000" << "Zero";
    QTest::newRow("one") << "1" << "One";
    // Leading zeros do not count as groups: 0001000 reads as 1000.
    QTest::newRow("leading zeros") << "0001000" << "One Thousand";
    QTest::newRow("29 digits")
        << "79228162514264337593543950335"
        << "Seventy-Nine Octillion Two Hundred Twenty-Eight Septillion One Hundred Sixty-Two Sextillion "
           "Five Hundred Fourteen Quintillion Two Hundred Sixty-Four Quadrillion Three Hundred Thirty-Seven "
           "Trillion Five Hundred Ninety-Three Billion Five Hundred Forty-Three Million Nine Hundred Fifty "
           "Thousand Three Hundred Thirty-Five";
    // Thirty digits fill ten groups of three, the highest being octillions. One more digit would
    // open an eleventh group and is refused.
    QTest::newRow("30 digits") << "100000000000000000000000000000" << "One Hundred Octillion";
    QTest::newRow("31 digits") << "1000000000000000000000000000000" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("not digits") << "12a" << "";
    QTest::newRow("sign") << "-5" << "";
}

void tst_cMoney::digitsToWords()
{
    QFETCH(QString, digits);
    QFETCH(QString, words);
    const auto result = cMoney::DigitsToWords(digits);
    if (words.isEmpty())
        QVERIFY(!result.has_value());
    else
        QCOMPARE(result.value_or(QString()), words);
}

// An independent, recursive speller used only to check the group-by-group
// writer over a wide range.
static QString refSpell(qint64 n)
{
    // Indexed directly by the number, up to 19.
    static const char* ones[] = {"",        "One",     "Two",       "Three",    "Four",     "Five",    "Six",
                                 "Seven",   "Eight",   "Nine",      "Ten",      "Eleven",   "Twelve",  "Thirteen",
                                 "Fourteen", "Fifteen", "Sixteen",  "Seventeen", "Eighteen", "Nineteen"};
    static const char* tens[] = {"", "", "Twenty", "Thirty", "Forty", "Fifty", "Sixty", "Seventy", "Eighty",
                                 "Ninety"};
    struct Scale { qint64 size; const char* name; };
    // Ordered from largest to smallest, because the loop stops at the first scale that fits.
    static const Scale scales[] = {{1000000000000LL, "Trillion"}, {1000000000LL, "Billion"},
                                   {1000000LL, "Million"}, {1000LL, "Thousand"}};
    for (const Scale& s : scales) {
        if (n >= s.size) {
            const QString head = refSpell(n / s.size) + u' ' + QLatin1String(s.name);
            const qint64 rest = n % s.size;
            // Without a remainder the head stands alone, so no trailing space is left.
            return rest ? head + u' ' + refSpell(rest) : head;
        }
    }
    if (n >= 100) {
        // The scales have taken everything from 1000 up, so n / 100 is between 1 and 9.
        const QString head = QLatin1String(ones[n / 100]) + QStringLiteral(" Hundred");
        return n % 100 ? head + u' ' + refSpell(n % 100) : head;
    }
    // From 20 to 99, a nonzero unit is joined by a hyphen: 21 gives "Twenty-One", 90 just
    // "Ninety".
    if (n >= 20)
        return n % 10 ? QLatin1String(tens[n / 10]) + u'-' + QLatin1String(ones[n % 10]) : QString::fromLatin1(tens[n / 10]);
    return QString::fromLatin1(ones[n]);
}

void tst_cMoney::agreesWithReferenceSpeller()
{
    cMoney money;
    auto check = [&](qint64 whole, int cents) {
        const Currency c = Currency::fromCents(whole * 100 + cents);
        // Zero is handled here because refSpell returns nothing for it.
        const QString expected = whole == 0 ? QStringLiteral("Zero") : refSpell(whole);
        const QString got = money.MonetaryToWords(c);
        // The cents are padded to two digits, so 5 is expected as "05".
        if (got != expected || money.StrCents() != QString::number(cents).rightJustified(2, u'0'))
            QFAIL(qPrintable(QStringLiteral("%1: got '%2' / %3, expected '%4'")
                                 .arg(c.toString(), got, money.StrCents(), expected)));
    };
    // Covers each whole amount below 200000 and, through n % 100, every cent value.
    for (qint64 n = 0; n < 200000; ++n)
        check(n, int(n % 100));
    // Spread over the larger scales.
    quint64 n = 1;
    for (int i = 0; i < 200000; ++i) {
        // Unsigned arithmetic wraps on overflow, which the generator relies on.
        n = n * 6364136223846793005ULL + 1442695040888963407ULL;
        // The remainder keeps the whole part at or below 922337203685476, so with up to 96 cents
        // the amount still fits in the 64-bit units of Currency.
        check(qint64((n >> 1) % 922337203685477ULL), int(n % 97));
    }
}

QTEST_MAIN(tst_cMoney)
#include "tst_cMoney.moc"
