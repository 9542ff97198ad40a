/*
 * Pins a table of numbered texts: which numbers exist, what each text is to the character, and
 * that a lookup finds nothing for other numbers or kinds. The numbers come from
 * MessageCatalogue::ids and the texts from Module1::LoadRES, and the two are checked against each
 * other. The tests share no state and can run in any order. A deliberate change to a text means
 * updating the fingerprint, the total size if the length differs, and the row in texts_data if the
 * text is listed there.
 */
#include <QCryptographicHash>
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
        // A lookup of an unknown number also gives an empty string, so a listed number with an
        // empty text could not be told from a missing one.
        for (int id : ids)
            QVERIFY2(!Module1::LoadRES(id).isEmpty(), qPrintable(QString::number(id)));
    }

    // Every number, and every text to the byte: one fingerprint over
    // "<number>\t<text>\n" of all entries in ascending order. A changed
    // letter, point, blank or quote anywhere in the catalogue fails here.
    void wholeCatalogueIsByteExact()
    {
        const QList<int> expectedIds = {
            101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 201, 301, 401, 501, 601, 602, 603, 604,
            605, 606, 607, 608, 609, 610, 611, 612, 613, 701, 702, 703, 704, 705, 706, 801, 901, 902,
            903, 904, 905, 906, 907, 1001, 2001, 2002, 2003, 2004, 3001, 4001, 4002, 4003, 4004, 4005,
            4006, 4007, 4008, 5001, 6001, 6002, 6003, 6004, 6005, 6006, 6007, 6008, 6009, 6010, 6011,
            7001, 7002, 7003, 7004};
        // Compares order as well as content. The loop below then walks the literal list, so the
        // fingerprint does not depend on what ids returns.
        QCOMPARE(MessageCatalogue::ids(), expectedIds);

        QByteArray all;
        for (int id : expectedIds) {
            const QString text = Module1::LoadRES(id);
            // Printable ASCII only. This makes toLatin1 lossless and keeps tabs and line ends out
            // of the texts, so the separators added below stay unambiguous.
            for (QChar c : text)
                QVERIFY2(c.unicode() >= 0x20 && c.unicode() < 0x7f, qPrintable(QString::number(id)));
            QVERIFY2(text == text.trimmed(), qPrintable(QString::number(id)));
            // For 702 this adds "702", a tab, "Error" and a line end: 10 bytes.
            all += QByteArray::number(id) + '\t' + text.toLatin1() + '\n';
        }
        // Checked before the hash, so an added or lost character shows up as a difference in
        // length; a swap of equal length is caught only by the hash.
        QCOMPARE(all.size(), 3524);
        QCOMPARE(QCryptographicHash::hash(all, QCryptographicHash::Sha256).toHex(),
                 QByteArray("ca52bbc6128c0b6dd735290188965e88dd794e0c057bdef9b8d7b1237d38c98c"));
    }

    // The fingerprint tells only that something differs; these rows show which text and how, for
    // the entries with unusual endings or punctuation among others.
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

        // QCOMPARE treats a null and an empty QString as equal, so these rows accept either. 100
        // and 7005 lie just outside the first and last number.
        QTest::newRow("unknown 100") << 100 << 0 << QString();
        QTest::newRow("unknown 0") << 0 << 0 << QString();
        QTest::newRow("unknown negative") << -1 << 0 << QString();
        QTest::newRow("unknown 7005") << 7005 << 0 << QString();
        QTest::newRow("unknown 65535") << 65535 << 0 << QString();
        // 101 and 701 both have a text, so the empty result here comes from the kind alone.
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
        // This would also hold if both calls gave nothing; the 702 row in texts_data is what ties
        // the result to "Error".
        QCOMPARE(Module1::LoadRES(702), Module1::LoadRES(702, Module1::ResString));
        QVERIFY(Module1::LoadRES(702, 1).isNull() || Module1::LoadRES(702, 1).isEmpty());
    }
};

QTEST_MAIN(tst_MessageCatalogue)
#include "tst_MessageCatalogue.moc"
