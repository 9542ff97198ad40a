/*
 * Each test gets its own starting database, writes layouts or rows into it and reads them back
 * through the store. The first test compares a whole inserted layout with what was put in, copy by
 * copy. The other two set up rows with plain SQL, so the reading side also meets values that
 * insertLayout did not write as they stand. init builds the fixture behind db() and cleanup drops
 * it, for each data row as well.
 */
#include <QtTest>

#include "checks/CheckLayout.h"
#include "checks/TemplateStore.h"
#include "platform/Database.h"
#include "support/StartingDatabase.h"

#include <memory>

// Reading check layouts back: what the store wrote comes back label by
// label, a row with a missing value says which, and a layout's memo option
// tells a Null from a stored 0.
class tst_TemplateStore : public QObject {
    Q_OBJECT

    std::unique_ptr<StartingDatabase> m_fx;

    // Usable only between init and cleanup, as it goes through the fixture pointer.
    Database& db() { return m_fx->db(); }

    // The built-in positions, each label moved to a place of its own, with
    // a caption of its own (the memo of stub 2 left blank).
    static CheckLayout sampleLayout()
    {
        CheckLayout layout;
        layout.CreateItemLabels(CheckLayout::ItemLabels);
        layout.SetDefaultCoordinates();
        for (int copy = 1; copy <= CheckLayout::Copies; ++copy)
            for (int element = 1; element <= CheckLayout::ItemLabels; ++element) {
                CheckLabel& l = layout.label(copy, element);
                // Left and Top differ by copy and element, Height and Width by element, so a
                // mixed-up column or label shows. Copy 2, element 4 gets Left 204.5, Top 2040,
                // Height 204 and Width 2004. The half is exact in a float, so it can be compared
                // for equality.
                l.Left = float(100 * copy + element) + 0.5f;
                l.Top = float(1000 * copy + 10 * element);
                l.Height = float(200 + element);
                l.Width = float(2000 + element);
                l.Caption = QStringLiteral("  C%1E%2 ").arg(copy).arg(element);
            }
        layout.label(3, CheckLayout::ItemLabels).Caption.clear();
        return layout;
    }

private slots:
    void init() { m_fx = std::make_unique<StartingDatabase>(); }
    void cleanup() { m_fx.reset(); }

    void writtenLayoutReadsBack()
    {
        const CheckLayout layout = sampleLayout();
        const qint64 id = TemplateStore::insertLayout(db(), QStringLiteral("O'Brien's"), layout);
        for (int copy = 1; copy <= CheckLayout::Copies; ++copy) {
            const QList<TemplateStore::Field> fields = TemplateStore::copyFields(db(), id, copy);
            QCOMPARE(fields.size(), CheckLayout::ItemLabels);
            for (int element = 1; element <= CheckLayout::ItemLabels; ++element) {
                // The list is expected in element order, with element 1 at index 0.
                const TemplateStore::Field& f = fields.at(element - 1);
                const CheckLabel& l = layout.label(copy, element);
                QCOMPARE(f.itemId, CheckLayout::ItemID(copy, element));
                QCOMPARE(f.nullColumn, QString());
                QCOMPARE((QList<float>{f.left, f.top, f.height, f.width}),
                         (QList<float>{l.Left, l.Top, l.Height, l.Width}));
                QCOMPARE(f.caption, TemplateStore::storedCaption(l.Caption));
            }
        }
        // The caption cleared in the sample reads back as one blank, not as an empty text.
        QCOMPARE(TemplateStore::copyFields(db(), id, 3).constLast().caption, QStringLiteral(" "));
        QVERIFY(TemplateStore::copyFields(db(), id + 1, 1).isEmpty());
    }

    void rowWithANullSaysWhich_data()
    {
        QTest::addColumn<QString>("column");
        QTest::newRow("caption") << "ItemText";
        QTest::newRow("left") << "Left";
        QTest::newRow("top") << "Top";
        QTest::newRow("width") << "Width";
    }

    void rowWithANullSaysWhich()
    {
        QFETCH(QString, column);
        const qint64 id = TemplateStore::insertLayout(db(), QStringLiteral("Gappy"), sampleLayout());
        // A column name cannot be bound as a parameter, so it goes into the text, and the brackets
        // let the SQL word Left pass as a name. ItemID 24 is the third element of copy 2.
        db().execute(
            QStringLiteral("UPDATE TemplateFields SET [%1] = NULL WHERE TemplateID = ? AND ItemID = 24").arg(column),
            {id});
        const QList<TemplateStore::Field> fields = TemplateStore::copyFields(db(), id, 2);
        QCOMPARE(fields.size(), 5);
        for (const TemplateStore::Field& f : fields)
            QCOMPARE(f.nullColumn, f.itemId == 24 ? column : QString());
        QCOMPARE(fields.at(2).left, 0.0f); // ItemID 24: nothing of it is read
        QCOMPARE(fields.at(2).caption, QString());
        // A row after the incomplete one is still read in full: 100 * 2 + 5 + 0.5.
        QCOMPARE(fields.at(4).left, 205.5f);
    }

    void entryTellsANullMemoOptionFromZero_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("isNull");
        QTest::addColumn<int>("memoData");
        // Null and zero both read as 0, so only the flag tells them apart.
        QTest::newRow("Null") << QVariant() << true << 0;
        QTest::newRow("zero") << QVariant(0) << false << 0;
        QTest::newRow("check memo") << QVariant(3) << false << 3;
    }

    void entryTellsANullMemoOptionFromZero()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, isNull);
        QFETCH(int, memoData);
        db().execute(QStringLiteral("INSERT INTO Template ([Name], [Default], MemoData) VALUES (?, 1, ?)"),
                     {QStringLiteral("Memo"), stored});
        const qint64 id = db().lastInsertId();
        const std::optional<TemplateStore::Entry> e = TemplateStore::entry(db(), id);
        QVERIFY(e);
        QCOMPARE(e->id, id);
        QCOMPARE(e->name, QStringLiteral("Memo"));
        QVERIFY(e->isDefault);
        QCOMPARE(e->memoDataNull, isNull);
        QCOMPARE(e->memoData, memoData);
        // A stored Null gives 0 here too; an empty optional means that there is no such layout.
        QCOMPARE(TemplateStore::memoData(db(), id), std::optional<int>(memoData));
        QVERIFY(!TemplateStore::entry(db(), id + 1));
        QVERIFY(!TemplateStore::memoData(db(), id + 1));
    }
};

QTEST_MAIN(tst_TemplateStore)
#include "tst_TemplateStore.moc"
