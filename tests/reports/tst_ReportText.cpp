/*
 * Table-driven tests compare the money, date and footer texts of ReportText and ReportDates with
 * literal strings or with what Currency::format gives. The data functions fill rows that the test
 * functions fetch one at a time, so a new case is usually one more row. Money is checked as a
 * string and again as UTF-8 bytes in a reused buffer. Dates are checked through the plain
 * functions and through a ReportDates object, which must give the same text whichever calls came
 * before.
 */
#include "platform/DateText.h"
#include "reports/ReportDates.h"
#include "reports/ReportText.h"

#include <QTest>

using Money = ReportText::Money;
// QTest stores column values by meta type, so both types are declared here before addColumn and
// QFETCH use them.
Q_DECLARE_METATYPE(ReportText::Money)
Q_DECLARE_METATYPE(std::optional<Currency>)

class tst_ReportText : public QObject {
    Q_OBJECT
private slots:
    // QTest pairs a slot with the one of the same name plus _data: the data slot runs first, then
    // the test slot runs once for each row. Renaming one without the other breaks the pair.
    void money_data();
    void money();
    void agreesWithCurrencyFormat();
    void dates_data();
    void dates();
    void datesInAnyOrder();
    void footers();
};

// Returns the optional rather than a plain Currency because QTest checks a value's type against
// its column, and the value column holds std::optional<Currency>. For example, cents(500) is the
// amount 5.00.
static std::optional<Currency> cents(qint64 c)
{
    return Currency::fromCents(c);
}

void tst_ReportText::money_data()
{
    QTest::addColumn<Money>("kind");
    QTest::addColumn<std::optional<Currency>>("value");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QString>("expected");

    const std::optional<Currency> none;
    struct Kind {
        const char* name;
        Money kind;
        const char* positive; // 5
        const char* zero;
        const char* negative; // -5
        const char* large;    // 1234.5
        const char* null;
    };
    // The kinds differ in padding, in the place of the sign and in what zero and null show. Amount
    // pads to two whole digits ($05.00) and puts the minus after the symbol. Total does the same
    // but shows null as zero. SignedSum puts the minus first (-$05.00). BalanceLine does not pad
    // ($5.00) and also shows null as zero. LedgerAmount shows zero as a bare 0 without a symbol.
    const Kind kinds[] = {
        {"amount", Money::Amount, "$05.00", "$00.00", "$-05.00", "$1234.50", ""},
        {"total", Money::Total, "$05.00", "$00.00", "$-05.00", "$1234.50", "$00.00"},
        {"signed sum", Money::SignedSum, "$05.00", "$00.00", "-$05.00", "$1234.50", ""},
        {"balance line", Money::BalanceLine, "$5.00", "$0.00", "$-5.00", "$1234.50", "$0.00"},
        {"ledger amount", Money::LedgerAmount, "$05.00", "0", "$-05.00", "$1234.50", ""},
    };
    for (const Kind& k : kinds) {
        // The symbol is part of the row name because the same kind and value return with other
        // symbols: "amount positive $" and "amount positive US$" must stay apart in the test
        // output.
        auto row = [&](const char* what, const std::optional<Currency>& v, const char* symbol, const char* text) {
            QTest::addRow("%s %s %s", k.name, what, symbol) << k.kind << v << QString::fromUtf8(symbol)
                                                          << QString::fromUtf8(text);
        };
        row("positive", cents(500), "$", k.positive);
        row("zero", cents(0), "$", k.zero);
        row("negative", cents(-500), "$", k.negative);
        row(">= 1,000", cents(123450), "$", k.large);
        row("null", none, "$", k.null);
        // Longer symbols and others than "$" go in whole, in the same places.
        auto other = [](const char* text, const char* symbol) {
            // Expected texts are derived from the "$" ones, so "-$05.00" becomes "-US$05.00".
            // Texts without a symbol, such as the ledger's "0" and the empty null text, pass
            // through unchanged.
            QString s = QString::fromUtf8(text);
            return s.replace(QStringLiteral("$"), QString::fromUtf8(symbol)).toUtf8();
        };
        for (const char* symbol : {"US$", "\u00a3"}) {
            // The temporary byte array from other() lives until the end of the statement, and
            // row() has made its own QString by then. Keeping the pointer for longer would leave
            // it dangling.
            row("positive", cents(500), symbol, other(k.positive, symbol).constData());
            row("zero", cents(0), symbol, other(k.zero, symbol).constData());
            row("negative", cents(-500), symbol, other(k.negative, symbol).constData());
            row(">= 1,000", cents(123450), symbol, other(k.large, symbol).constData());
            row("null", none, symbol, other(k.null, symbol).constData());
        }
    }

    // Rounding half away from zero, and a sum that rounds to nothing shows
    // no sign.
    QTest::newRow("amount rounds up") << Money::Amount << std::optional(Currency::fromUnits(50050)) << "$"
                                      << "$05.01";
    // A unit is a ten-thousandth: the 50050 above is 5.005 and rounds to 5.01, while -40 here is
    // -0.004 and rounds to zero. The sign has to follow the rounded value, or this row would read
    // -$00.00.
    QTest::newRow("signed sum rounds down to zero") << Money::SignedSum << std::optional(Currency::fromUnits(-40))
                                                    << "$" << "$00.00";
    // This row and the next share the value -2.50 and differ only in the kind, which moves the
    // minus from before the symbol to after it.
    QTest::newRow("signed sum of cents") << Money::SignedSum << cents(-250) << "$" << "-$02.50";
    QTest::newRow("total of a negative sum") << Money::Total << cents(-250) << "$" << "$-02.50";
    // Shows that large amounts get no thousands separators.
    QTest::newRow("balance line large negative") << Money::BalanceLine << cents(-123456789) << "R"
                                                 << "R-1234567.89";
    QTest::newRow("empty symbol") << Money::Amount << cents(700) << "" << "07.00";
    // The limits of Currency are written with its own format, so the rows hold whatever those
    // limits are.
    QTest::newRow("largest amount") << Money::Amount << std::optional(Currency::max()) << "$"
                                    << "$" + Currency::max().format(u"00.00");
    // The formatted minimum starts with a minus. mid(1) drops it, because a signed sum has its
    // minus in front of the symbol.
    QTest::newRow("smallest amount") << Money::SignedSum << std::optional(Currency::min()) << "$"
                                     << "-$" + Currency::min().format(u"00.00").mid(1);
}

void tst_ReportText::money()
{
    QFETCH(Money, kind);
    QFETCH(std::optional<Currency>, value);
    QFETCH(QString, symbol);
    QFETCH(QString, expected);
    QCOMPARE(ReportText::money(kind, value, symbol), expected);
    // As a report row takes it, in UTF-8, into a buffer that held another
    // amount before.
    if (value) {
        // A null value has no Currency to pass on, so it is checked only in the string form above.
        // The buffer starts with a text longer than a result such as $05.00, so leftover bytes in
        // the result would fail the comparison.
        QByteArray buffer = QByteArrayLiteral("US$-1234567.89 held before");
        const QByteArray symbolUtf8 = symbol.toUtf8();
        QCOMPARE(QString::fromUtf8(ReportText::moneyUtf8(kind, *value, symbolUtf8, buffer)), expected);
    }
}

// The report forms agree with the general money formatting, rounding
// included, on every kind of value.
void tst_ReportText::agreesWithCurrencyFormat()
{
    // The values sit on both sides of a rounding step: 49 units are 0.0049 and 50 are 0.005,
    // exactly half a cent. The others add negatives, carries such as 9999 (0.9999, shown as 1.00)
    // and larger amounts.
    for (qint64 units : {0LL, 1LL, 49LL, 50LL, 99LL, 150LL, -49LL, -50LL, -51LL, 9999LL, 10000LL, -10050LL,
                         123456789LL, -987654321LL, 99995000LL, -99995000LL}) {
        const Currency c = Currency::fromUnits(units);
        // The symbol goes in front of the whole formatted text, so a minus stays behind it.
        // Amounts use the padded pattern and balance lines, below, the unpadded one.
        QCOMPARE(ReportText::amount(c, "$"), "$" + c.format(u"00.00"));
        QCOMPARE(ReportText::money(Money::BalanceLine, c, "$"), "$" + c.format(u"0.00"));
    }
}

void tst_ReportText::dates_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("print");
    QTest::addColumn<QString>("range");
    QTest::addColumn<QString>("dateFormat");
    QTest::addColumn<QString>("field");
    // The print date and the range keep their own forms whatever the
    // setting; the rows follow the setting, with a four-digit year.
    QTest::newRow("single digits") << QDate(2024, 3, 5) << "03/05/2024"
                                   << "Mar 05, 2024"
                                   << "MM/dd/yyyy"
                                   << "03/05/2024";
    QTest::newRow("day first") << QDate(2019, 1, 9) << "01/09/2019"
                               << "Jan 09, 2019"
                               << "dd/MM/yyyy"
                               << "09/01/2019";
    // Only the field changes with the setting, and its yy still prints 2026 rather than 26.
    QTest::newRow("two-digit year made four") << QDate(2026, 12, 10) << "12/10/2026"
                                              << "Dec 10, 2026"
                                              << "MM/dd/yy"
                                              << "12/10/2026";
    QTest::newRow("day first, two-digit year") << QDate(2024, 3, 5) << "03/05/2024"
                                               << "Mar 05, 2024"
                                               << "dd/MM/yy"
                                               << "05/03/2024";
    QTest::newRow("no leading zeros") << QDate(2024, 3, 5) << "03/05/2024"
                                      << "Mar 05, 2024"
                                      << "M/d/yyyy"
                                      << "3/5/2024";
    // A lower-case mmm stands for the short month name here, and the next row's capitals are read
    // as day, month and year too.
    QTest::newRow("month name") << QDate(2024, 3, 5) << "03/05/2024"
                                << "Mar 05, 2024"
                                << "dd-mmm-yy"
                                << "05-Mar-2024";
    QTest::newRow("dashes, upper case") << QDate(2024, 3, 5) << "03/05/2024"
                                        << "Mar 05, 2024"
                                        << "DD-MM-YY"
                                        << "05-03-2024";
    QTest::newRow("no setting") << QDate(2024, 3, 5) << "03/05/2024"
                                << "Mar 05, 2024"
                                << ""
                                << "03/05/2024";
    // A default QDate is invalid, and all three forms show it as empty text.
    QTest::newRow("no date") << QDate() << ""
                             << ""
                             << "dd/MM/yyyy"
                             << "";
}

void tst_ReportText::dates()
{
    QFETCH(QDate, date);
    QFETCH(QString, print);
    QFETCH(QString, range);
    QFETCH(QString, dateFormat);
    QFETCH(QString, field);
    QCOMPARE(ReportText::printDate(date), print);
    QCOMPARE(ReportText::rangeDate(date), range);
    QCOMPARE(ReportText::fieldDate(date, dateFormat), field);
    // The rows' dates of a long report, read from their stored form.
    ReportDates dates(dateFormat);
    // One ReportDates object answers for the string and then for the bytes, so the second answer
    // is also checked after an earlier call for the same day.
    QCOMPARE(dates.field(DateText::toIso(date)), field);
    // QByteArrayView does not own its bytes, so the array is named to keep them alive during the
    // call.
    const QByteArray stored = DateText::toIso(date).toUtf8();
    QCOMPARE(QString::fromUtf8(dates.utf8(QByteArrayView(stored))), field);
}

// A report by name asks for its days in no order: whatever was asked before,
// each stored text shows as it shows alone, from its bytes or its string.
void tst_ReportText::datesInAnyOrder()
{
    // The list repeats a day at once and after other days, and mixes in a time part, month 13,
    // slashes, single digits, a real and an impossible 29 February, and full-width digits, which
    // take three bytes each in UTF-8.
    const QStringList stored = {"2024-03-05", "2023-12-31", "2024-03-05", "2024-03-05 10:30:00", "2024-13-45",
                                "2024/03/05", "2024-3-5",   "2023-12-31", "",           "2024-03-05",
                                "0001-01-01", "2024-02-29", "2023-02-29", "１２３４-０１-０２"};
    for (const QString& format : {QStringLiteral("MM/dd/yyyy"), QStringLiteral("dd.MM.yyyy")}) {
        // Two objects live through the whole list, one for each entry point, so each builds up
        // state from its own calls only.
        ReportDates bytes(format);
        ReportDates strings(format);
        for (const QString& s : stored) {
            const QByteArray utf8 = s.toUtf8();
            // A new object for each text gives an answer that no earlier call can have touched.
            // The test does not say what a malformed text shows, only that it shows the same every
            // time.
            const QString alone = ReportDates(format).field(s);
            QCOMPARE(QString::fromUtf8(bytes.utf8(QByteArrayView(utf8))), alone);
            QCOMPARE(strings.field(s), alone);
        }
    }
}

void tst_ReportText::footers()
{
    // The apostrophe and the ampersand must come through as typed, without escaping.
    QCOMPARE(ReportText::preparedBy(QStringLiteral("O'Brien & Sons")), QStringLiteral("Prepared by : O'Brien & Sons"));
    QCOMPARE(ReportText::preparedBy(QString()), QStringLiteral("Prepared by : "));
    QCOMPARE(ReportText::webSiteLine(QStringLiteral("Quorvale"), QStringLiteral("www.example.com")),
             QStringLiteral("Quorvale - www.example.com"));
}

// The tests need no widgets, so this main runs without a GUI application. The moc include below is
// needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_ReportText)
#include "tst_ReportText.moc"
