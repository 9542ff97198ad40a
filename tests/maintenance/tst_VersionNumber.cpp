/*
 * Checks how version numbers are read and compared: as exact decimal numbers, where the part after
 * the point is a fraction. One table compares the number in a section name with the running
 * version, the other turns plain text into its shortest form or expects it to be refused.
 */
#include "maintenance/VersionNumber.h"

#include <QtTest>

class tst_VersionNumber : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newer_data();
    void newer();
    void parse_data();
    void parse();
};

void tst_VersionNumber::newer_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("running");
    QTest::addColumn<int>("result");   // 1 newer, 0 not newer, -1 the section's number is no number

    QTest::newRow("6.2 over 6.1.3") << "VERSION 6.2" << "6.1.3" << 1;
    // The running version keeps its first two parts, so 6.1.3 counts as 6.1 and an equal section
    // is not newer.
    QTest::newRow("6.1 is the running minor") << "VERSION 6.1" << "6.1.3" << 0;
    QTest::newRow("6.10 counts as 6.1") << "VERSION 6.10" << "6.1.3" << 0;
    // As fractions .11 is above .1, while .09 in the next row is below it.
    QTest::newRow("6.11 over 6.1") << "VERSION 6.11" << "6.1.3" << 1;
    QTest::newRow("6.09 below 6.1") << "VERSION 6.09" << "6.1.3" << 0;
    // .2 is above .13, although 2 is less than 13.
    QTest::newRow("6.2 over 6.13 running as 6.13") << "VERSION 6.2" << "6.13.0" << 1;
    QTest::newRow("6.13 not over 6.2") << "VERSION 6.13" << "6.2.0" << 0;
    QTest::newRow("7.0 over 6.9") << "VERSION 7.0" << "6.9.9" << 1;
    QTest::newRow("10.0 over 9.5 (not text order)") << "VERSION 10.0" << "9.5.1" << 1;
    QTest::newRow("5.9 below") << "VERSION 5.9" << "6.1.3" << 0;
    QTest::newRow("leading blanks") << "VERSION    6.5" << "6.1.3" << 1;
    QTest::newRow("leading zeros") << "VERSION 006.50" << "6.1.3" << 1;
    QTest::newRow("no digits before the point") << "VERSION .5" << "6.1.3" << 0;
    QTest::newRow("negative") << "VERSION -7.0" << "6.1.3" << 0;
    // The difference lies beyond the precision of a double, which would make both numbers equal.
    QTest::newRow("long fraction") << "VERSION 6.100000000000000000001" << "6.1.3" << 1;
    // Thirty digits don't fit a 64-bit integer, so the whole part can't be held in one.
    QTest::newRow("huge number") << "VERSION 123456789012345678901234567890.1" << "6.1.3" << 1;
    QTest::newRow("letters") << "VERSION 6.x" << "6.1.3" << -1;
    // A third part is refused in a section name, though running() accepts it and drops it.
    QTest::newRow("two points") << "VERSION 6.2.1" << "6.1.3" << -1;
    // The first seven characters are skipped whatever they are; this name has four, so no number
    // is left.
    QTest::newRow("short name") << "V6.2" << "6.1.3" << -1;
    QTest::newRow("only a point") << "VERSION ." << "6.1.3" << -1;
    QTest::newRow("other prefix of 7 characters") << "Release 6.2" << "6.1.3" << 1;
}

void tst_VersionNumber::newer()
{
    QFETCH(QString, section);
    QFETCH(QString, running);
    QFETCH(int, result);

    const std::optional<VersionNumber> number = VersionNumber::ofSection(section);
    const std::optional<VersionNumber> current = VersionNumber::running(running);
    QVERIFY(current);
    // The number must be missing, and returning here keeps the comparison below from reading an
    // empty optional.
    if (result < 0) {
        QVERIFY(!number);
        return;
    }
    QVERIFY(number);
    QCOMPARE(*number > *current, result == 1);
}

void tst_VersionNumber::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("canonical");   // empty: refused

    QTest::newRow("plain") << "6.2" << "6.2";
    QTest::newRow("trailing zeros") << "6.20" << "6.2";
    QTest::newRow("whole") << "7" << "7";
    QTest::newRow("whole with point") << "7." << "7";
    QTest::newRow("blanks") << "  6.2  " << "6.2";
    QTest::newRow("plus") << "+6.2" << "6.2";
    QTest::newRow("minus zero") << "-0.0" << "0";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("blank inside") << "6. 2" << "";
    QTest::newRow("comma") << "6,2" << "";
    QTest::newRow("exponent") << "6e2" << "";
}

void tst_VersionNumber::parse()
{
    QFETCH(QString, text);
    QFETCH(QString, canonical);
    const std::optional<VersionNumber> n = VersionNumber::parse(text);
    // An empty expected text stands for refusal, so both sides must agree on whether there is a
    // number.
    QCOMPARE(bool(n), !canonical.isEmpty());
    if (n)
        QCOMPARE(n->toString(), canonical);
    // These three checks don't use the row's data and are repeated for each row.
    QCOMPARE(VersionNumber::running(QStringLiteral("6.1.3"))->toString(), QStringLiteral("6.1"));
    QCOMPARE(VersionNumber::running(QStringLiteral("6"))->toString(), QStringLiteral("6"));
    QVERIFY(!VersionNumber::running(QStringLiteral("six")));
}

QTEST_GUILESS_MAIN(tst_VersionNumber)
#include "tst_VersionNumber.moc"
