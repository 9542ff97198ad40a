#include <QtTest>

#include "platform/SharedTextBlock.h"

// Texts made in one shared block read exactly as texts made apart, end in
// a zero as every text does, and live and change as any other text: they
// outlive the block, copies of them stay as they were, and the block's
// memory is shared only while more than one of them holds it.
class tst_SharedTextBlock : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsAsMadeApart_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("isNull");
        QTest::addColumn<int>("room");
        QTest::newRow("plain") << QByteArray("Smith, John") << false << 64;
        QTest::newRow("apostrophe") << QByteArray("O'Brien") << false << 64;
        QTest::newRow("accents") << QByteArray("M\xc3\xbcller \xe2\x80\x93 Zo\xc3\xab") << false << 64;
        QTest::newRow("empty") << QByteArray("") << false << 64;
        QTest::newRow("null") << QByteArray() << true << 64;
        QTest::newRow("no room left") << QByteArray("F-000123") << false << 8;
        QTest::newRow("no block") << QByteArray("F-000123") << false << 0;
    }
    void readsAsMadeApart()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, isNull);
        QFETCH(int, room);
        const QByteArrayView view = isNull ? QByteArrayView() : QByteArrayView(bytes.constData(), bytes.size());
        const QString apart = QString::fromUtf8(view);
        QString made;
        {
            SharedTextBlock block(room);
            (void)block.utf8("first");
            made = block.utf8(view);
        }
        QCOMPARE(made, apart);
        QCOMPARE(made.isNull(), apart.isNull());
        QCOMPARE(made.isEmpty(), apart.isEmpty());
        if (!made.isNull())
            QCOMPARE(made.utf16()[made.size()], u'\0');
    }

    void textsOfOneBlockLiveApart()
    {
        QString a, b, c, bCopy;
        {
            SharedTextBlock block(3 * 12);
            a = block.utf8("alpha");
            b = block.latin1(QLatin1StringView("1234.56"));
            c = block.utf8("gamma");
            QCOMPARE(block.room(), qsizetype(3 * 12 - 6 - 8 - 6));
            QVERIFY(!a.isDetached());   // the block and its other texts hold it
        }
        bCopy = b;
        QCOMPARE(a, QStringLiteral("alpha"));
        QCOMPARE(b, QStringLiteral("1234.56"));
        QCOMPARE(c, QStringLiteral("gamma"));
        for (const QString* t : {&a, &b, &c})
            QCOMPARE(t->utf16()[t->size()], u'\0');

        // A change to one text leaves the others as they were.
        a.append(QStringLiteral(" and a much longer tail than the block had room for"));
        a[0] = u'A';
        QCOMPARE(a, QStringLiteral("Alpha and a much longer tail than the block had room for"));
        QCOMPARE(b, QStringLiteral("1234.56"));
        QCOMPARE(c, QStringLiteral("gamma"));
        c.clear();
        b.append(u'7');
        QCOMPARE(b, QStringLiteral("1234.567"));
        QCOMPARE(bCopy, QStringLiteral("1234.56"));

        // The last text holding the block has it to itself and may grow in
        // place into the room that the others left.
        QString last;
        {
            SharedTextBlock block(40);
            last = block.utf8("x");
            (void)block.utf8("some other cell");
        }
        QVERIFY(last.isDetached());
        last.append(QStringLiteral("yz"));
        last.prepend(u'w');
        QCOMPARE(last, QStringLiteral("wxyz"));
        QCOMPARE(last.utf16()[last.size()], u'\0');
    }
};

QTEST_APPLESS_MAIN(tst_SharedTextBlock)
#include "tst_SharedTextBlock.moc"
