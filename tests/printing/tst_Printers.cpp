#include <QtTest>

#include "printing/Printers.h"

#include <QPrinterInfo>

class tst_Printers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void fakeList_data();
    void fakeList();
    void clearFakeGivesTheSystemsList();
};

void tst_Printers::cleanup()
{
    Printers::clearFake();
}

void tst_Printers::fakeList_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("defaultGiven");
    QTest::addColumn<QString>("defaultName");

    QTest::newRow("none") << QStringList{} << QString() << QString();
    QTest::newRow("one") << QStringList{"Front Desk"} << QString() << QString("Front Desk");
    QTest::newRow("three, first is default")
        << QStringList{"Front Desk", "Back Office", "Checks"} << QString() << QString("Front Desk");
    QTest::newRow("three, default given")
        << QStringList{"Front Desk", "Back Office", "Checks"} << QString("Checks") << QString("Checks");
    QTest::newRow("order kept, not sorted")
        << QStringList{"Zeta", "Alpha", "Mid"} << QString("Alpha") << QString("Alpha");
}

void tst_Printers::fakeList()
{
    QFETCH(QStringList, names);
    QFETCH(QString, defaultGiven);
    QFETCH(QString, defaultName);

    Printers::setFake(names, defaultGiven);
    QVERIFY(Printers::isFake());
    QCOMPARE(Printers::names(), names);
    QCOMPARE(Printers::defaultName(), defaultName);
    for (const QString& name : names)
        QVERIFY(Printers::isInstalled(name));
    QVERIFY(!Printers::isInstalled(QStringLiteral("Not There")));
    QVERIFY(!Printers::isInstalled(QString()));
}

void tst_Printers::clearFakeGivesTheSystemsList()
{
    Printers::setFake({QStringLiteral("Front Desk")});
    Printers::clearFake();
    QVERIFY(!Printers::isFake());
    QCOMPARE(Printers::names(), QPrinterInfo::availablePrinterNames());
    QCOMPARE(Printers::defaultName(), QPrinterInfo::defaultPrinterName());
}

QTEST_MAIN(tst_Printers)
#include "tst_Printers.moc"
