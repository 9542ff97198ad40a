/*
 * Runs tables of texts through VbNumeric to pin down how it reads numbers. IsNumeric judges the
 * whole text, while Val takes the number at its start and gives 0 if there is none; ValText
 * returns the accepted characters themselves. A slot ending in _data fills the rows for the slot
 * it is named after, which then runs once for each row.
 */
#include "platform/VbNumeric.h"

#include <QtTest>

class tst_VbNumeric : public QObject {
    Q_OBJECT
private slots:
    void isNumeric_data();
    void isNumeric();
    void val_data();
    void val();
    void valText();
};

void tst_VbNumeric::isNumeric_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("numeric");
    QTest::newRow("zip") << "02134" << true;
    QTest::newRow("decimals") << "12.50" << true;
    QTest::newRow("blanks around") << "  100  " << true;
    QTest::newRow("tab around") << "\t7\t" << true;
    QTest::newRow("negative") << "-5" << true;
    QTest::newRow("trailing minus") << "5-" << true;
    QTest::newRow("parentheses") << "(5)" << true;
    QTest::newRow("plus") << "+5" << true;
    QTest::newRow("thousands") << "1,234.5" << true;
    QTest::newRow("point only start") << ".5" << true;
    QTest::newRow("point at end") << "5." << true;
    QTest::newRow("exponent") << "1e3" << true;
    QTest::newRow("dollar") << "$12" << true;
    QTest::newRow("hex") << "&H1F" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blanks only") << "   " << false;
    QTest::newRow("letters") << "abc" << false;
    QTest::newRow("canadian postal code") << "K1A 0B6" << false;
    QTest::newRow("digits then letters") << "12abc" << false;
    QTest::newRow("zip plus four") << "12345-6789" << false;
    QTest::newRow("two points") << "1.2.3" << false;
    QTest::newRow("sign only") << "-" << false;
    QTest::newRow("point only") << "." << false;
    // A sign may stand before or after the digits, as the rows above show, but not on both sides.
    QTest::newRow("two signs") << "-5-" << false;
    QTest::newRow("leading comma") << ",5" << false;
    QTest::newRow("half exponent") << "1e" << false;
    // Val differs here: it skips blanks between digits, so " 1 2 3 " gives 123.
    QTest::newRow("blank inside") << "1 2" << false;
}

void tst_VbNumeric::isNumeric()
{
    QFETCH(QString, text);
    QFETCH(bool, numeric);
    QCOMPARE(VbNumeric::IsNumeric(text), numeric);
}

void tst_VbNumeric::val_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("default deposit") << "0.00" << 0.0;
    QTest::newRow("amount") << "100.00" << 100.0;
    QTest::newRow("cents") << "12.50" << 12.5;
    QTest::newRow("blanks left out") << " 1 2 3 " << 123.0;
    QTest::newRow("tabs and line feeds") << "\t4\n5\r" << 45.0;
    QTest::newRow("stops at letter") << "12abc" << 12.0;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("dollar first") << "$5" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("negative") << "-7.25" << -7.25;
    QTest::newRow("second point stops") << "1.2.3" << 1.2;
    QTest::newRow("comma stops") << "1,234" << 1.0;
    QTest::newRow("exponent") << "1e3" << 1000.0;
    // D marks an exponent just as E does: 2 times 10 to the power 2 is 200.
    QTest::newRow("D exponent") << "2D2" << 200.0;
    QTest::newRow("half exponent") << "1e" << 1.0;
    QTest::newRow("point at end") << "5." << 5.0;
    QTest::newRow("leading point") << ".25" << 0.25;
    // 15 * 16 + 15 = 255; the octal row below is 1 * 8 + 7 = 15.
    QTest::newRow("hex") << "&HFF" << 255.0;
    QTest::newRow("octal") << "&O17" << 15.0;
    QTest::newRow("zero with text") << "0abc" << 0.0;
}

void tst_VbNumeric::val()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    // QCOMPARE allows doubles a tiny relative difference, but an expected 0 is met by 0 alone.
    QCOMPARE(VbNumeric::Val(text), value);
}

void tst_VbNumeric::valText()
{
    QCOMPARE(VbNumeric::ValText(u"  12.50abc"), QStringLiteral("12.50"));
    // A null and an empty QString compare equal, so this does not tell which of them is returned.
    QCOMPARE(VbNumeric::ValText(u"abc"), QString());
    QCOMPARE(VbNumeric::ValText(u"1 000"), QStringLiteral("1000"));
}

QTEST_MAIN(tst_VbNumeric)
#include "tst_VbNumeric.moc"
