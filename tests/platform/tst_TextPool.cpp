#include <QtTest>

#include "platform/Database.h"
#include "platform/TextPool.h"

// Long reads share the texts that recur: a pooled read gives exactly the
// text a plain read gives, equal texts share one string, and a pool that
// is full still reads right.
class tst_TextPool : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pooledReadEqualsPlainRead_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("plain") << QStringLiteral("SELECT 'Smith, John'");
        QTest::newRow("apostrophe") << QStringLiteral("SELECT 'O''Brien'");
        QTest::newRow("accents and dash") << QStringLiteral("SELECT 'Müller – Zoë'");
        QTest::newRow("empty") << QStringLiteral("SELECT ''");
        QTest::newRow("null") << QStringLiteral("SELECT NULL");
        QTest::newRow("whole number") << QStringLiteral("SELECT 12");
        QTest::newRow("real") << QStringLiteral("SELECT 1.5");
        QTest::newRow("blob") << QStringLiteral("SELECT x'414243'");
    }
    void pooledReadEqualsPlainRead()
    {
        QFETCH(QString, sql);
        QTemporaryDir dir;
        auto db = Database::create(dir.filePath(QStringLiteral("t.mdb")));
        TextPool pool;
        Recordset rs = db->query(sql);
        QVERIFY(!rs.eof());
        const QString plain = rs.text(0);
        QCOMPARE(rs.text(0, pool), plain);
        QCOMPARE(rs.text(0, pool).isNull(), plain.isNull());
    }

    void equalTextsShareOneString()
    {
        TextPool pool;
        const QString a = pool.text("Boston");
        const QString b = pool.text(QByteArray("Boston"));
        const QString c = pool.text("Bost");
        QCOMPARE(a, QStringLiteral("Boston"));
        QVERIFY(a.isSharedWith(b));
        QCOMPARE(c, QStringLiteral("Bost"));
        QVERIFY(!c.isSharedWith(a));
        QCOMPARE(pool.size(), std::size_t(2));
    }

    void fullPoolStillReadsRight()
    {
        TextPool pool;
        const int n = int(TextPool::MaxTexts) + 100;
        for (int i = 0; i < n; ++i)
            QCOMPARE(pool.text(QByteArray::number(i)), QString::number(i));
        QCOMPARE(pool.size(), TextPool::MaxTexts);
        // Both those kept and those made fresh once it was full read right.
        for (int i = 0; i < n; i += 97)
            QCOMPARE(pool.text(QByteArray::number(i)), QString::number(i));
        QVERIFY(pool.text("0").isSharedWith(pool.text("0")));
    }

    void columnOfManyValuesIsReadPlainly()
    {
        // Mostly new texts: past the trial the pool stops looking them up,
        // and every text still reads right.
        TextPool many;
        const int n = int(TextPool::Trial) * 2;
        for (int i = 0; i < n; ++i)
            QCOMPARE(many.text(QByteArray::number(i % 6000)), QString::number(i % 6000));
        QVERIFY(!many.text("1").isSharedWith(many.text("1")));

        // Few different texts: still shared long after the trial.
        TextPool few;
        for (int i = 0; i < n; ++i)
            QCOMPARE(few.text(QByteArray::number(i % 12)), QString::number(i % 12));
        QVERIFY(few.text("7").isSharedWith(few.text("7")));
    }
};

QTEST_GUILESS_MAIN(tst_TextPool)
#include "tst_TextPool.moc"
