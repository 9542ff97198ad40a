// The master ledger's rows keep their texts in blocks of characters: every
// text reads back as stored, whether the texts fill one block or many and
// whether one text is longer than a block.

#include "core/FillFailures.h"
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "support/StartingDatabase.h"
#include "transactions/LedgerSheetRows.h"

#include <QtTest>

namespace {

// The letter repeats after 26 items, so the number at the end is what tells item 0 from item 26.
// Item 3 at length 10 gives ten d's and then 3, 11 characters in all; the text is longer than the
// length asked for by the digits of its number.
QString nameOf(int item, int length)
{
    return QString(length, QChar(u'a' + item % 26)) + QString::number(item);
}

} // namespace

class tst_LedgerSheetRows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyTextReadsBackAsStored_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("nameLength");
        QTest::newRow("a few short texts") << 3 << 10;
        QTest::newRow("texts of many blocks") << 3000 << 40;
        QTest::newRow("a text longer than a block") << 3 << 70000;
        QTest::newRow("texts that leave the rest of a block") << 5 << 40000;
    }

    void everyTextReadsBackAsStored()
    {
        QFETCH(int, items);
        QFETCH(int, nameLength);
        StartingDatabase fx;
        // One transaction holds the inserts, so the case of 3000 rows does not commit row by row.
        fx.db().begin();
        for (int i = 0; i < items; ++i)
            fx.db().execute(QStringLiteral("INSERT INTO Trans (ClientID, TransDate, ChkNo, FileNo, CName, Status) "
                                           "VALUES (1, '2024-02-01', ?, ?, ?, 'NC')"),
                            {QString::number(1000 + i), QStringLiteral("F-%1").arg(i), nameOf(i, nameLength)});
        fx.db().commit();
        // The order of the columns fixes the indexes used below: ChkNo is 2, FileNo 3, CName 4 and
        // Status 5. Sorting by TransID makes row i the i-th one inserted.
        Recordset rs = fx.db().query(QStringLiteral("SELECT TransID, TransDate, ChkNo, FileNo, CName, Status, Debit, "
                                                    "Deposit, ClientID FROM Trans ORDER BY TransID"));
        LedgerSheetRows rows(QPixmap(), QPixmap(), QStringLiteral("MM/dd/yyyy"));
        FillFailures failures;
        rows.readRows(rs, LedgerSheetRows::Columns, -1, failures);
        // A cell that could not be read is counted here, so it shows before the texts are
        // compared.
        QCOMPARE(failures.count(), 0);
        QCOMPARE(rows.count(), items);
        for (int i = 0; i < items; ++i) {
            QCOMPARE(rows.text(i, 2), QString::number(1000 + i));
            QCOMPARE(rows.text(i, 3), QStringLiteral("F-%1").arg(i));
            QCOMPARE(rows.text(i, 4), nameOf(i, nameLength));
            QCOMPARE(rows.text(i, 5), QStringLiteral("NC"));
        }
        // A status written later reads as written; the texts before it stay.
        rows.setText(items - 1, 5, QStringLiteral("C"));
        QCOMPARE(rows.text(items - 1, 5), QStringLiteral("C"));
        QCOMPARE(rows.text(items - 1, 4), nameOf(items - 1, nameLength));
        // The first row is the one farthest from the row just written.
        QCOMPARE(rows.text(0, 4), nameOf(0, nameLength));
    }
};

QTEST_MAIN(tst_LedgerSheetRows)
#include "tst_LedgerSheetRows.moc"
