/*
 * Fills a small SQLite table anew for each test, reads it through a live Recordset and again
 * through stored rows, and compares the two cell by cell. StoredRows::read drains a query into a
 * StoredRows, which is read by row and column; HeldRows then walks that store forward with the
 * same reading calls as a Recordset. The test queries order by rowid, so both sides meet the rows
 * in insertion order.
 */
#include "core/HeldRows.h"
#include "core/StoredRows.h"
#include "platform/Database.h"
#include "platform/DbError.h"
#include "platform/Recordset.h"

#include <QTemporaryDir>
#include <QtTest>

// Rows held as stored read as the query reads them, value for value.
class tst_StoredRows : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after m_dir, so it is destroyed first and the database is closed before its
    // directory is removed.
    std::unique_ptr<Database> m_db;

private Q_SLOTS:
    void init()
    {
        // A failed check here makes Qt Test skip the test function, so no test runs without a
        // database.
        QVERIFY(m_dir.isValid());
        QFile::remove(m_dir.filePath(QStringLiteral("rows.db")));
        m_db = Database::create(m_dir.filePath(QStringLiteral("rows.db")));
        QVERIFY(m_db);
        // The columns have no declared type, so SQLite keeps each value in the storage class it
        // was bound with; the text "12" in n stays text and does not become a number.
        m_db->execute(QStringLiteral("CREATE TABLE T (n, t, r, b)"));
        // Each column mixes types, nulls and empty values. The explicit lengths keep embedded zero
        // bytes: the 12 covers "tab", a tab, "here", a zero and "nul".
        const QList<QVariantList> rows = {
            {1, QStringLiteral("O'Brien"), 1.5, QByteArray("\x01\x02", 2)},
            {QVariant(), QStringLiteral(""), QVariant(), QByteArray("")},
            {-7, QStringLiteral("Zoë Müller"), -0.25, QVariant()},
            {qint64(1) << 40, QStringLiteral("王小明"), 1e300, QByteArray("a\0b", 3)},
            {0, QString::fromUtf8("tab\there\0nul", 12), 0.0, QVariant()},
            {QStringLiteral("12"), QStringLiteral("2021-02-30"), QStringLiteral("x"), 5},
        };
        for (const QVariantList& row : rows)
            m_db->execute(QStringLiteral("INSERT INTO T VALUES (?, ?, ?, ?)"), row);
        // A zero-length blob beside an empty text.
        m_db->execute(QStringLiteral("INSERT INTO T VALUES (NULL, '', NULL, zeroblob(0))"));
    }
    void cleanup() { m_db.reset(); }

    void valuesReadAsTheQueryReadsThem()
    {
        const QString sql = QStringLiteral("SELECT n, t, r, b FROM T ORDER BY rowid");
        QList<QVariantList> expected;
        // The reference values are collected in a pass of their own, because a Recordset moves
        // forward as it is read and the store needs a query still at its first row.
        for (Recordset rs = m_db->query(sql); !rs.eof(); rs.next()) {
            QVariantList row;
            for (int i = 0; i < 4; ++i)
                row << rs.value(i);
            expected << row;
        }
        Recordset rs = m_db->query(sql);
        const StoredRows stored = StoredRows::read(rs, rs.fieldCount());
        // Reading consumes the query to its end.
        QVERIFY(rs.eof());
        QCOMPARE(stored.columns(), 4);
        QCOMPARE(stored.count(), int(expected.size()));
        for (int r = 0; r < stored.count(); ++r) {
            for (int c = 0; c < 4; ++c) {
                const QVariant want = expected.at(r).at(c);
                const QVariant got = stored.value(r, c);
                // Types are compared before values because QVariant equality converts between
                // numeric types, so an integer 1 and a double 1.0 would pass as equal.
                QCOMPARE(got.typeId(), want.typeId());
                QCOMPARE(got.isValid(), want.isValid());
                QCOMPARE(got, want);
                // A null QString equals an empty one, so the value comparison above cannot tell
                // them apart; the same holds for QByteArray below.
                if (want.typeId() == QMetaType::QString)
                    QCOMPARE(got.toString().isNull(), want.toString().isNull());
                if (want.typeId() == QMetaType::QByteArray)
                    QCOMPARE(got.toByteArray().isNull(), want.toByteArray().isNull());
                QCOMPARE(stored.kind(r, c) == StoredRows::Kind::Null, !want.isValid());
            }
        }
        QCOMPARE(stored.value(0, 1).toString(), QStringLiteral("O'Brien"));
        QCOMPARE(stored.value(3, 1).toString(), QStringLiteral("王小明"));
        // Two to the power 40 does not fit in 32 bits, so a narrowed integer would show here.
        QCOMPARE(stored.integer(3, 0), qint64(1) << 40);
        // Row 1 holds an empty text in column 1: its bytes have length zero but are not null. The
        // integer in row 0 has no bytes, which reads as null.
        QCOMPARE(stored.bytes(1, 1).size(), 0);
        QVERIFY(!stored.bytes(1, 1).isNull());
        QVERIFY(stored.bytes(0, 0).isNull());
    }

    void aLongListReadsWholeAcrossItsBlocks()
    {
        // Enough rows and bytes to fill many blocks of values and of texts,
        // with texts longer than a block of texts among them.
        m_db->begin();
        // Every 997th row, from i = 0 to 19940, gets a text of at least 300000 characters, each
        // two bytes in UTF-8. The other columns vary on cycles of 3 and 7, so nulls and empty
        // blobs fall beside both long and short texts.
        for (int i = 0; i < 20000; ++i) {
            const QString text = i % 997 == 0 ? QString(300000 + i, QChar(u'é')) : QStringLiteral("row %1 王").arg(i);
            m_db->execute(QStringLiteral("INSERT INTO T VALUES (?, ?, ?, ?)"),
                          {i, text, i % 3 == 0 ? QVariant() : QVariant(i / 4.0), QByteArray(i % 7, 'x')});
        }
        m_db->commit();
        const QString sql = QStringLiteral("SELECT n, t, r, b FROM T ORDER BY rowid");
        Recordset rs = m_db->query(sql);
        const StoredRows stored = StoredRows::read(rs, rs.fieldCount());
        int r = 0;
        for (Recordset again = m_db->query(sql); !again.eof(); again.next(), ++r) {
            // Guards the index before the cell is read. The count check after the loop covers the
            // opposite case, a store with more rows than the query.
            QVERIFY(r < stored.count());
            for (int c = 0; c < 4; ++c)
                QVERIFY2(stored.value(r, c) == again.value(c),
                         qPrintable(QStringLiteral("row %1, column %2").arg(r).arg(c)));
        }
        QCOMPARE(stored.count(), r);
    }

    void heldRowsReadThemAsTheQueryReadsThem()
    {
        const QString sql = QStringLiteral("SELECT n, t, r, b FROM T ORDER BY rowid");
        Recordset query = m_db->query(sql);
        const QStringList fields = query.fieldNames();
        Recordset b = m_db->query(sql);
        const StoredRows stored = StoredRows::read(b, int(fields.size()));
        HeldRows held(fields, {}, stored, sql);
        QCOMPARE(held.rowsLeft(), stored.count());
        QVERIFY(stored.count() > 0);
        // Turns a read into a comparable value: its result, or the DbError number as text. A cell
        // that cannot be converted must then fail with the same number on both sides.
        auto outcome = [](auto read) {
            try {
                return QVariant(read());
            } catch (const DbError& e) {
                return QVariant(QStringLiteral("error %1").arg(e.number()));
            }
        };
        // Both sides advance together, so held must not end early here, and must be at its end
        // once the query is.
        for (; !query.eof(); query.next(), held.next()) {
            QVERIFY(!held.eof());
            for (int i = 0; i < fields.size(); ++i) {
                QCOMPARE(held.isNull(i), query.isNull(i));
                QCOMPARE(held.value(i), query.value(i));
                QCOMPARE(held.text(i), query.text(i));
                QCOMPARE(outcome([&] { return held.boolean(i); }), outcome([&] { return query.boolean(i); }));
                // Compared as text, which a QVariant holds directly.
                QCOMPARE(outcome([&] { return held.currency(i).toString(); }),
                         outcome([&] { return query.currency(i).toString(); }));
            }
        }
        QVERIFY(held.eof());
    }
};

QTEST_GUILESS_MAIN(tst_StoredRows)
#include "tst_StoredRows.moc"
