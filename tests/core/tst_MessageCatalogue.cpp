#include <QtTest>
#include "core/MessageCatalogue.h"

class tst_MessageCatalogue : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void holdsSeventyOneNumbersFrom101To7004()
    {
        const QList<int> ids = MessageCatalogue::ids();
        QCOMPARE(ids.size(), 71);
        QCOMPARE(ids.first(), 101);
        QCOMPARE(ids.last(), 7004);
        for (int id : ids)
            QVERIFY2(!Module1::LoadRES(id).isEmpty(), qPrintable(QString::number(id)));
    }

    void texts_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");

        QTest::newRow("101") << 101 << 0 << "Do you want to save changes you made in this dialog?";
        QTest::newRow("107 three points") << 107 << 0 << "ALERT...";
        QTest::newRow("108 no trailing blank") << 108 << 0 << "Balance for this Client is";
        QTest::newRow("301 trailing quote") << 301 << 0
            << "Does the Balance on this screen match the Balance shown in your statement? "
               "If so, click Yes. If not, you should click No to return to this screen to "
               "determine why not.\"";
        QTest::newRow("605 apostrophe") << 605 << 0 << "Doesn't Exist in the Database";
        QTest::newRow("613") << 613 << 0
            << "DateClosed Field is empty, would you like to enter Today's Date in the DateClosed Field?";
        QTest::newRow("701") << 701 << 0 << "One Instance of the Quorvale is already running!";
        QTest::newRow("702") << 702 << 0 << "Error";
        QTest::newRow("703") << 703 << 0 << "Module";
        QTest::newRow("706") << 706 << 0
            << "Database name is spelled wrong or the Path specified is invalid, Please enter a "
               "valid Database name or Path";
        QTest::newRow("1001") << 1001 << 0
            << "Can't Delete this state because there is a Client who belongs to this State";
        QTest::newRow("6011 two points") << 6011 << 0 << "Couldn't Find the File..";
        QTest::newRow("7004 three points") << 7004 << 0 << "Could not find the file...";
        QTest::newRow("unused 5001 present") << 5001 << 0 << "Please Enter Only Numeric Value";

        QTest::newRow("unknown 100") << 100 << 0 << QString();
        QTest::newRow("unknown 0") << 0 << 0 << QString();
        QTest::newRow("unknown negative") << -1 << 0 << QString();
        QTest::newRow("unknown 7005") << 7005 << 0 << QString();
        QTest::newRow("unknown 65535") << 65535 << 0 << QString();
        QTest::newRow("kind 1") << 101 << 1 << QString();
        QTest::newRow("kind -1") << 701 << -1 << QString();
    }

    void texts()
    {
        QFETCH(int, id);
        QFETCH(int, kind);
        QFETCH(QString, expected);
        QCOMPARE(Module1::LoadRES(id, kind), expected);
    }

    void defaultKindIsText()
    {
        QCOMPARE(Module1::LoadRES(702), Module1::LoadRES(702, Module1::ResString));
        QVERIFY(Module1::LoadRES(702, 1).isNull() || Module1::LoadRES(702, 1).isEmpty());
    }
};

QTEST_MAIN(tst_MessageCatalogue)
#include "tst_MessageCatalogue.moc"
