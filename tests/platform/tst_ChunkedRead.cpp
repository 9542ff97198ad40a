/*
 * Checks that mapping a Recordset chunk by chunk yields the same rows as stepping through it with
 * next(). One database, made in initTestCase, serves all the tests, and the rows come from
 * recursive queries, so no table has to be filled. The error tests throw from the mapping function
 * or from the query itself, then ask the same connection for a scalar to show that it still
 * answers.
 */
#include <QtTest>

#include "platform/ChunkedRead.h"
#include "platform/Database.h"
#include "platform/DbError.h"
#include "platform/RowChunk.h"
#include "platform/TextPool.h"

#include <atomic>
#include <stdexcept>
#include <thread>

// A long read spread over threads: every row arrives once, in order, reading
// as the query's own rows read; an error of either side comes back to the
// caller once every thread has stopped, and the connection goes on working.
class tst_ChunkedRead : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after m_dir, so it is destroyed first, before the temporary directory with its file
    // is removed.
    std::unique_ptr<Database> m_db;

    // n rows of every kind of stored value.
    static QString rowsOfEveryKind(int n)
    {
        // One arg() call fills both %1 markers. For n = 0 the recursion still yields its first
        // row, 1, and the outer WHERE x <= 0 is what drops it. Column t cycles with x % 5 through
        // NULL, empty, quoted, non-ASCII and blob values.
        return QStringLiteral(
                   "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) "
                   "SELECT x, x * 10000 AS money, x / 8.0 AS r, "
                   "CASE x % 5 WHEN 0 THEN NULL WHEN 1 THEN '' WHEN 2 THEN 'O''Brien' WHEN 3 THEN 'Müller – Zoë ' || x "
                   "ELSE x'41420043' END AS t, "
                   "printf('%04d-%02d-%02d', 2000 + x % 20, 1 + x % 12, 1 + x % 28) AS d FROM n WHERE x <= %1 ORDER BY x")
            .arg(n);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_db = Database::create(m_dir.filePath(QStringLiteral("t.mdb")));
    }

    void everyRowOnceInOrderReadingAsTheQuery_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("none") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("one chunk exactly") << ChunkedRead::ChunkRows;
        QTest::newRow("a row more") << ChunkedRead::ChunkRows + 1;
        // Nine chunks' worth of rows with 17 left over.
        QTest::newRow("many chunks") << ChunkedRead::ChunkRows * 9 + 17;
    }
    void everyRowOnceInOrderReadingAsTheQuery()
    {
        QFETCH(int, rows);
        const QString sql = rowsOfEveryKind(rows);
        QStringList expected;
        Currency expectedTotal;
        for (Recordset rs = m_db->query(sql); !rs.eof(); rs.next()) {
            expectedTotal += rs.currency(1);
            // Joined text alone could not tell NULL (x = 5) from an empty string (x = 1), so NULL
            // gets a suffix.
            expected << QStringList{rs.text(0), rs.text(1), rs.text(2), rs.text(3), rs.text(4)}.join(u'|')
                            + (rs.isNull(3) ? QStringLiteral("|null") : QString());
        }
        // Checks the reference itself, or two equally short reads would pass as equal.
        QCOMPARE(expected.size(), rows);

        // Each call of the mapping function fills its own Part, so the threads share nothing and
        // need no lock.
        struct Part {
            QStringList texts;
            Currency total;
        };
        Recordset rs = m_db->query(sql);
        const std::vector<Part> parts = ChunkedRead::map<Part>(rs, [](const RowChunk& chunk) {
            Part part;
            TextPool pool; // one a part: parts are made on several threads
            // Throws, because the bare return inside QVERIFY would not compile in a function that
            // returns a Part.
            if (chunk.columns() != 5)
                throw std::runtime_error("columns");
            for (int r = 0; r < chunk.rows(); ++r) {
                part.total += chunk.currency(r, 1);
                if (chunk.text(r, 3, pool) != chunk.text(r, 3)
                    || QString::fromUtf8(chunk.utf8(r, 4)) != chunk.text(r, 4))
                    throw std::runtime_error("pooled or raw text differs");
                part.texts << QStringList{chunk.text(r, 0), chunk.text(r, 1), chunk.text(r, 2), chunk.text(r, 3),
                                          chunk.text(r, 4)}.join(u'|')
                                  + (chunk.isNull(r, 3) ? QStringLiteral("|null") : QString());
            }
            return part;
        });
        QStringList got;
        Currency total;
        // Joined in the order of the vector without sorting, so parts out of order would fail the
        // comparison.
        for (const Part& p : parts) {
            got += p.texts;
            total += p.total;
        }
        QVERIFY(rs.eof());
        QCOMPARE(got, expected);
        QCOMPARE(total, expectedTotal);
    }

    void shortReadsStayOnThisThread()
    {
        Recordset rs = m_db->query(rowsOfEveryKind(100));
        const auto where = ChunkedRead::map<std::thread::id>(rs, [](const RowChunk&) { return std::this_thread::get_id(); });
        // Expecting a single element also requires that the 100 rows make one part.
        QCOMPARE(where, std::vector<std::thread::id>{std::this_thread::get_id()});
    }

    void errorOfMakingAPartComesBack()
    {
        // A value that is no amount of money, far into the rows.
        const QString sql = QStringLiteral(
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 30000) "
            "SELECT CASE WHEN x = 20000 THEN 'abc' ELSE x END FROM n ORDER BY x");
        Recordset rs = m_db->query(sql);
        try {
            ChunkedRead::map<int>(rs, [](const RowChunk& chunk) {
                for (int r = 0; r < chunk.rows(); ++r)
                    chunk.currency(r, 0);
                return chunk.rows();
            });
            QFAIL("no error");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), long(DbError::TypeMismatch));
        }
        // The recordset is still in scope, so the connection has to answer while it exists.
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT 41 + 1")).toInt(), 42);
    }

    void errorOfTheReadComesBack()
    {
        // The query itself fails far into its rows (an integer overflow).
        const QString sql = QStringLiteral(
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 30000) "
            "SELECT abs(CASE WHEN x = 25000 THEN -9223372036854775807 - 1 ELSE x END) FROM n");
        // Atomic because the mapping function may run on several threads at once.
        std::atomic<int> seen = 0;
        // abs() of the smallest 64-bit integer has no 64-bit result, so SQLite fails at x = 25000.
        // Without ORDER BY no sort has to gather all rows first, and earlier ones can be delivered
        // before the error.
        Recordset rs = m_db->query(sql);
        QVERIFY_THROWS_EXCEPTION(DbError, ChunkedRead::map<int>(rs, [&](const RowChunk& chunk) {
                                     seen += chunk.rows();
                                     return chunk.rows();
                                 }));
        // Only the rows 1 to 24999 precede the failing one, so a larger count would mean rows were
        // made up or mapped twice.
        QVERIFY(seen < 25000);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT 41 + 1")).toInt(), 42);
    }
};

QTEST_GUILESS_MAIN(tst_ChunkedRead)
#include "tst_ChunkedRead.moc"
