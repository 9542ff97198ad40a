/*
 * Tests the check editor and the layout it edits: five items (date, payee, words, amount, memo) on
 * each of three copies, the check and its two stubs. Most tests write a layout into a new database
 * as one Template row plus TemplateFields rows, let a CheckEditor load it, then compare places and
 * captions with values worked out from copy and element. Places come from the stored rows, while
 * captions may be replaced by the shared Module1::CheckData. That data and the database are set up
 * again before each test, so the tests do not depend on their order.
 */
#include <QtTest>

#include <memory>

#include "checks/CheckEditor.h"
#include "checks/CheckLayout.h"
#include "core/AppReferences.h"
#include "core/CheckData.h"
#include "platform/Currency.h"
#include "platform/Database.h"
#include "pages/FixedTextMeasurer.h"
#include "support/LoggedTestApp.h"
#include "support/ScriptedPrompts.h"
#include "support/StartingDatabase.h"

namespace {

// The columns are QVariant so that one can be left invalid, which is stored as Null. Only ItemID
// must have a value.
struct Row {
    int itemId;
    QVariant text;
    QVariant left, top, height, width;
};

// The rows of one stored layout: element e of copy c at Left 100 x c + e,
// Top 1000 x c + 10 x e, Height 200 + e, Width 2000 + e, caption "C<c>E<e>".
QList<Row> layoutRows()
{
    // The list index is 5 x (copy - 1) + element - 1. Index 7 is copy 2, element 3: ItemID 24,
    // Left 203, Top 2030, Height 203, Width 2003. The orders in storedLayoutLoadsByItemId_data
    // rely on this.
    QList<Row> rows;
    for (int copy = 1; copy <= 3; ++copy)
        for (int element = 1; element <= 5; ++element)
            rows.append({CheckLayout::ItemID(copy, element), QStringLiteral("C%1E%2").arg(copy).arg(element),
                         100 * copy + element, 1000 * copy + 10 * element, 200 + element, 2000 + element});
    return rows;
}

// Reads the log under one fixed file name, so the test app has to log under that name. A log that
// cannot be opened gives an empty string, and a search in it then fails the test.
QString logText(const TestApp& app)
{
    QFile log(app.file(QStringLiteral("Quorvale_ErrorLog/15-03-2024.txt")));
    return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString();
}

} // namespace

// Qt Test runs each private slot as a test, with init before and cleanup after it, once for every
// data row. A slot ending in _data supplies the rows for the slot of the same name and is not a
// test itself.
class tst_CheckEditor : public QObject {
    Q_OBJECT

    std::unique_ptr<LoggedTestApp> m_app;
    // A member, so it outlives the editors that the tests build on the stack with it.
    FixedTextMeasurer m_measurer;

    // Asks Module1 at each call instead of keeping a reference, because init opens the shared
    // database anew for each test.
    Database& db() { return Module1::Db(); }

    // Stores a layout and returns its TemplateID, the key that EditRecord, SetCoordinates and
    // lstTemplates_Click take. Rows go in exactly in the order given, and an invalid QVariant
    // becomes Null.
    qint64 addLayout(const QString& name, const QList<Row>& rows, int memoData = 0)
    {
        db().execute(QStringLiteral("INSERT INTO Template ([Name], [Default], MemoData) VALUES (?, 0, ?)"),
                     {name, memoData});
        // Read before the field rows are inserted, since those inserts could change the last id.
        const qint64 id = db().lastInsertId();
        for (const Row& r : rows)
            db().execute(QStringLiteral("INSERT INTO TemplateFields (TemplateID, ItemID, ItemText, [Left], [Top], "
                                        "[Height], [Width]) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                         {id, r.itemId, r.text, r.left, r.top, r.height, r.width});
        return id;
    }

    // A failed QCOMPARE returns from this helper only: the failure is recorded, but the calling
    // test goes on. Captions are not compared, because EditRecord replaces stored ones with the
    // check's data. The casts are there because QCOMPARE wants the same type on both sides.
    static void verifyPlaced(const CheckLayout& layout, int copy, int element)
    {
        const CheckLabel& l = layout.label(copy, element);
        QCOMPARE(l.Left, float(100 * copy + element));
        QCOMPARE(l.Top, float(1000 * copy + 10 * element));
        QCOMPARE(l.Height, float(200 + element));
        QCOMPARE(l.Width, float(2000 + element));
        QVERIFY(l.Visible);
    }

private slots:
    void init()
    {
        // The app comes first, as it supplies the path for the database.
        m_app = std::make_unique<LoggedTestApp>();
        StartingDatabase::openShared(m_app->file(QStringLiteral("Quorvale.mdb")));
        // Replaces the whole record, so that a Memo left by an earlier test does not carry over.
        Module1::CheckData = CheckData();
        Module1::CheckData.ChkDate = QDate(2024, 3, 5);
        Module1::CheckData.OrderOf = QStringLiteral("John O'Brien");
        Module1::CheckData.Amount = *Currency::parse(u"1234.5");
        // Written by hand, so it must be changed together with Amount. choosingALayoutInTheList
        // also expects it to start with "One".
        Module1::CheckData.AmountInWords = QStringLiteral("One Thousand Two Hundred Thirty-Four And 50/100");
    }

    // Drops the app here because the assignment in init would otherwise build the new one before
    // destroying the old one.
    void cleanup() { m_app.reset(); }

    void addNewGivesTheBuiltInLayout_data()
    {
        QTest::addColumn<int>("copy");
        QTest::addColumn<int>("element");
        QTest::addColumn<QList<float>>("place");   // left, top, height, width
        QTest::addColumn<QString>("caption");
        QTest::newRow("check date") << 1 << 1 << QList<float>{6120, 600, 205, 1195} << "Date";
        QTest::newRow("check payee") << 1 << 2 << QList<float>{900, 1080, 205, 5085} << "Order Of";
        QTest::newRow("check words") << 1 << 3 << QList<float>{240, 1380, 205, 6525} << "Amount in Words";
        QTest::newRow("check amount") << 1 << 4 << QList<float>{6120, 1080, 205, 1065} << "Amount";
        QTest::newRow("check memo") << 1 << 5 << QList<float>{660, 1920, 800, 2805} << "Memo";
        QTest::newRow("stub 1 date") << 2 << 1 << QList<float>{6120, 3640, 205, 1195} << "Date2";
        // The built-in stub memos do not follow the distances of placeStubsFromCheck: 1920 + 3040
        // is 4960, yet the memo is at 4990, and stub 2 has 8120 instead of 8090. The date and
        // payee rows do follow them: 600 + 3040 = 3640 and 1080 + 6170 = 7250.
        QTest::newRow("stub 1 memo") << 2 << 5 << QList<float>{660, 4990, 800, 2805} << "Memo2";
        QTest::newRow("stub 2 payee") << 3 << 2 << QList<float>{900, 7250, 205, 5085} << "Order Of3";
        QTest::newRow("stub 2 memo") << 3 << 5 << QList<float>{660, 8120, 800, 2805} << "Memo3";
    }

    void addNewGivesTheBuiltInLayout()
    {
        QFETCH(int, copy);
        QFETCH(int, element);
        QFETCH(QList<float>, place);
        QFETCH(QString, caption);
        CheckEditor editor(m_measurer);
        editor.AddNew();
        QCOMPARE(editor.EditMode(), int(CheckEditor::NewLayout));
        QCOMPARE(editor.txtTemplate, QString());
        // The names in the item list are separate from the label captions: the payee is "Pay To"
        // here but "Order Of" on the label.
        QCOMPARE(editor.lstItems, (QStringList{"Date", "Pay To", "Amount In Words", "Amount", "Memo"}));
        // Counts the items of one copy, not all 15 labels.
        QCOMPARE(editor.layout().labelCount(), 5);
        const CheckLabel& l = editor.layout().label(copy, element);
        QCOMPARE((QList<float>{l.Left, l.Top, l.Height, l.Width}), place);
        QCOMPARE(l.Caption, caption);
        QVERIFY(l.Visible);
    }

    // An ItemID is 10 x copy + element + 1, so copy 2, element 5 gives 26. Stored rows carry these
    // numbers, so a change to the formula would send existing layouts to the wrong labels.
    void itemIdsNumberCopiesAndItems()
    {
        QCOMPARE(CheckLayout::ItemID(1, 1), 12);
        QCOMPARE(CheckLayout::ItemID(2, 5), 26);
        QCOMPARE(CheckLayout::ItemID(3, 3), 34);
        int copy = 0, element = 0;
        QVERIFY(CheckLayout::fromItemID(36, copy, element));
        QCOMPARE(copy, 3);
        QCOMPARE(element, 5);
        QVERIFY(!CheckLayout::fromItemID(11, copy, element)); // the check number is never placed
        // By the same formula 41 would need a copy 4 and 17 an element 6, both out of range.
        QVERIFY(!CheckLayout::fromItemID(41, copy, element));
        QVERIFY(!CheckLayout::fromItemID(17, copy, element));
    }

    // Labels are created once per layout, and asking for one earlier throws instead of returning
    // an empty label. std::out_of_range derives from std::logic_error, so the first check would
    // accept either.
    void creatingLabelsTwiceFails()
    {
        CheckLayout layout;
        layout.CreateItemLabels(5);
        QVERIFY_THROWS_EXCEPTION(std::logic_error, layout.CreateItemLabels(5));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, CheckLayout().label(1, 1)); // not created yet
    }

    // Rows inserted in any order land on the label their ItemID names.
    void storedLayoutLoadsByItemId_data()
    {
        // Each order must hold every index from 0 to 14 once, or some label would get no row and
        // fail verifyPlaced.
        QTest::addColumn<QList<int>>("order");   // indexes into layoutRows()
        QTest::newRow("ascending") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
        QTest::newRow("descending") << QList<int>{14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
        QTest::newRow("scrambled") << QList<int>{7, 2, 13, 0, 9, 4, 11, 14, 1, 6, 3, 12, 8, 5, 10};
    }

    void storedLayoutLoadsByItemId()
    {
        QFETCH(QList<int>, order);
        ScriptedPrompts prompts;
        const QList<Row> all = layoutRows();
        QList<Row> rows;
        for (int i : order)
            rows.append(all.at(i));
        const qint64 id = addLayout(QStringLiteral("Scrambled"), rows);

        CheckEditor editor(m_measurer);
        // The box texts expected below are Left, Top, Height and Width of copy 3, element 1: 300 +
        // 1, 3000 + 10, 200 + 1 and 2000 + 1.
        editor.EditRecord(id, QStringLiteral("Scrambled"));
        QCOMPARE(editor.EditMode(), int(CheckEditor::StoredLayout));
        QCOMPARE(editor.TemplateID(), long(id));
        QCOMPARE(editor.txtTemplate, QStringLiteral("Scrambled"));
        for (int copy = 1; copy <= 3; ++copy)
            for (int element = 1; element <= 5; ++element)
                verifyPlaced(editor.layout(), copy, element);
        // The coordinate boxes show copy 3's date.
        QCOMPARE(editor.txtInputs, (QStringList{"301", "3010", "201", "2001"}));
        // The check's data replaced the stored captions.
        QCOMPARE(editor.layout().label(2, CheckLayout::PayeeLabel).Caption, QStringLiteral("John O'Brien"));
    }

    // A seeded layout also has the check number's rows 11, 21, 31: never placed.
    void checkNumberRowsAreIgnored()
    {
        ScriptedPrompts prompts;
        QList<Row> rows = layoutRows();
        // The extra rows end up as 11 and 31 before the real ones and 21 after them. By the ItemID
        // formula they would be element 0. Their coordinates of 1 match no expected place, so a
        // row landing on a label would show.
        rows.prepend({31, "No3", 1, 1, 1, 1});
        rows.prepend({11, "No", 1, 1, 1, 1});
        rows.append({21, "No2", 1, 1, 1, 1});
        const qint64 id = addLayout(QStringLiteral("Seeded"), rows);
        CheckEditor editor(m_measurer);
        editor.EditRecord(id, QStringLiteral("Seeded"));
        for (int copy = 1; copy <= 3; ++copy)
            for (int element = 1; element <= 5; ++element)
                verifyPlaced(editor.layout(), copy, element);
    }

    // A missing row leaves its label where it was; a row with a Null value is
    // logged (no box) and skipped; every other label still loads.
    void incompleteRowsSkipOnlyThemselves_data()
    {
        QTest::addColumn<int>("itemId");
        QTest::addColumn<bool>("nullInstead");   // false: the row is missing
        // Decoded, 23 is copy 2, element 2; 12 is copy 1, element 1; 14 is copy 1, element 3; and
        // 36 is copy 3, element 5.
        QTest::newRow("missing payee of stub 1") << 23 << false;
        QTest::newRow("missing date of the check") << 12 << false;
        QTest::newRow("Null left of the check's words") << 14 << true;
        QTest::newRow("Null memo of stub 2") << 36 << true;
    }

    void incompleteRowsSkipOnlyThemselves()
    {
        QFETCH(int, itemId);
        QFETCH(bool, nullInstead);
        ScriptedPrompts prompts; // no box may show
        QList<Row> rows;
        // Taken by value, so that the row can be changed before it is added.
        for (Row r : layoutRows()) {
            if (r.itemId == itemId) {
                if (!nullInstead)
                    continue;
                // One Null column is enough to make the whole row skipped: its Top, Height and
                // Width are still valid.
                r.left = QVariant();
            }
            rows.append(r);
        }
        const qint64 id = addLayout(QStringLiteral("Gappy"), rows);
        CheckEditor editor(m_measurer);
        editor.EditRecord(id, QStringLiteral("Gappy"));

        int skippedCopy = 0, skippedElement = 0;
        QVERIFY(CheckLayout::fromItemID(itemId, skippedCopy, skippedElement));
        for (int copy = 1; copy <= 3; ++copy)
            for (int element = 1; element <= 5; ++element) {
                if (copy == skippedCopy && element == skippedElement) {
                    // The label stays at 0, not at its built-in place such as 6120 for the date:
                    // EditRecord on a new editor does not fill gaps from the built-in layout.
                    const CheckLabel& l = editor.layout().label(copy, element);
                    QCOMPARE(l.Left, 0.0f); // the pattern's place
                    QCOMPARE(l.Top, 0.0f);
                    continue;
                }
                verifyPlaced(editor.layout(), copy, element);
            }
        // Only the Null case is looked up in the log. The text searched for includes the routine's
        // name and line mark, so changing either in the message breaks this test.
        if (nullInstead)
            QVERIFY2(logText(*m_app).contains(QStringLiteral("fChkEditor.SetCoordinates line No:40")), qPrintable(logText(*m_app)));
    }

    void setCoordinatesMovesOnlyItsCopy()
    {
        const qint64 id = addLayout(QStringLiteral("One"), layoutRows());
        CheckEditor editor(m_measurer);
        editor.AddNew();
        // A copy, not a reference, so it keeps the built-in places while the editor's layout
        // changes.
        const CheckLayout before = editor.layout();
        // The copy argument counts from 0, unlike label(): 1 fills copy 2, and 0 further down
        // means the check itself.
        QVERIFY(editor.SetCoordinates(id, 1));
        for (int element = 1; element <= 5; ++element) {
            QCOMPARE(editor.layout().label(1, element), before.label(1, element));
            QCOMPARE(editor.layout().label(3, element), before.label(3, element));
            verifyPlaced(editor.layout(), 2, element);
            // SetCoordinates by itself keeps the stored captions; the check's data comes in with
            // EditRecord.
            QCOMPARE(editor.layout().label(2, element).Caption, QStringLiteral("C2E%1").arg(element));
        }
        QVERIFY(!editor.SetCoordinates(id + 100, 0)); // no rows: nothing changes
        QCOMPARE(editor.layout().label(1, 1), before.label(1, 1));
    }

    // The stubs follow the check: 3040 and 6170 twips lower at 3240 a third.
    void stubsFollowTheCheck()
    {
        CheckLayout layout;
        layout.CreateItemLabels(5);
        layout.SetDefaultCoordinates();
        // The numbers are left, top, height and width. The empty text leaves the caption alone.
        CheckLayout::SetItemCoordinate(layout.label(1, CheckLayout::MemoLabel), 700, 2000, 600, 3000, QString());
        // Moves just the item named, on both stubs. The memo's top of 2000 becomes 2000 + 3040 =
        // 5040 and 2000 + 6170 = 8170; the second distance is not twice the first.
        layout.placeStubsFromCheck(CheckLayout::MemoLabel);
        QCOMPARE(layout.CheckHeight(), 3240.0f);
        const CheckLabel& stub1 = layout.label(2, CheckLayout::MemoLabel);
        const CheckLabel& stub2 = layout.label(3, CheckLayout::MemoLabel);
        QCOMPARE((QList<float>{stub1.Left, stub1.Top, stub1.Height, stub1.Width}), (QList<float>{700, 5040, 600, 3000}));
        QCOMPARE((QList<float>{stub2.Left, stub2.Top, stub2.Height, stub2.Width}), (QList<float>{700, 8170, 600, 3000}));
        QCOMPARE(stub1.Caption, QStringLiteral("Memo2")); // captions stay
        QCOMPARE(layout.label(2, CheckLayout::DateLabel).Top, 3640.0f); // other items stay
    }

    void setItemCoordinateKeepsCaptionForEmptyText()
    {
        CheckLabel l;
        l.Caption = QStringLiteral("Date");
        CheckLayout::SetItemCoordinate(l, 1, 2, 3, 4, QString());
        QCOMPARE(l.Caption, QStringLiteral("Date"));
        QVERIFY(l.Visible);
        QCOMPARE((QList<float>{l.Left, l.Top, l.Height, l.Width}), (QList<float>{1, 2, 3, 4}));
        // A single space counts as text and replaces the caption; only an empty string keeps it.
        CheckLayout::SetItemCoordinate(l, 1, 2, 3, 4, QStringLiteral(" "));
        QCOMPARE(l.Caption, QStringLiteral(" "));
    }

    // Choosing a layout in the editor's list copies its positions into the
    // layout being edited and shows its memo option in the memo box only.
    void choosingALayoutInTheList()
    {
        ScriptedPrompts prompts;
        db().execute(QStringLiteral("INSERT INTO Client (FName, FileNo, Active, Cleared) VALUES (?, ?, 1, ' ')"),
                     {QStringLiteral("John O'Brien"), QStringLiteral("2024-17")});
        const qint64 client = db().lastInsertId();
        const qint64 edited = addLayout(QStringLiteral("Edited"), layoutRows(), 0);
        QList<Row> other = layoutRows();
        // Shifts each Left by 5, so the two layouts can be told apart: copy 2, element 3 is at 203
        // in one and 208 in the other.
        for (Row& r : other)
            r.left = r.left.toInt() + 5;
        const qint64 chosen = addLayout(QStringLiteral("Chosen"), other, 2);

        CheckEditor editor(m_measurer);
        // Set before the layout is chosen, because memo option 2 builds its text from this
        // client's name and file number.
        editor.setClientID(client);
        editor.EditRecord(edited, QStringLiteral("Edited"));
        editor.lstTemplates_Click(chosen);
        QCOMPARE(editor.layout().label(2, 3).Left, 100 * 2 + 3 + 5.0f);
        QCOMPARE(editor.layout().label(2, 3).Caption.left(3), QStringLiteral("One")); // the check's words again
        QCOMPARE(editor.MemoData(), 2L);
        QCOMPARE(editor.txtAddress, QStringLiteral("John O'Brien\r\nFile #: 2024-17"));
        QCOMPARE(editor.layout().label(1, CheckLayout::MemoLabel).Caption, QString()); // until Set Memo
        // Choosing from the list borrows places and the memo option, but the id, name and mode
        // still belong to the layout opened by EditRecord.
        QCOMPARE(editor.TemplateID(), long(edited));
        QCOMPARE(editor.TemplateName(), QStringLiteral("Edited"));
        QCOMPARE(editor.EditMode(), int(CheckEditor::StoredLayout));

        // Id 0 stands for the built-in layout. It clears the memo box but leaves the memo option
        // at 2.
        editor.lstTemplates_Click(0); // "Default Template"
        QCOMPARE(editor.layout().label(1, CheckLayout::DateLabel).Left, 6120.0f);
        QCOMPARE(editor.txtAddress, QString());
        QCOMPARE(editor.MemoData(), 2L);

        // Gives the client's name and a line break without the file number, although the option is
        // still 2: the button does not go by the option.
        editor.cmdGetAddress_Click();
        QCOMPARE(editor.txtAddress, QStringLiteral("John O'Brien\r\n"));
    }

    void memoOptionFillsMemoLabels_data()
    {
        QTest::addColumn<int>("memoData");
        QTest::addColumn<QString>("memo");
        // The stored memo captions are "C1E5" and so on, so a blank result shows that option 0
        // clears them too.
        QTest::newRow("blank") << 0 << "";
        QTest::newRow("name and file number") << 2 << "John O'Brien\r\nFile #: 2024-17";
        QTest::newRow("check memo") << 3 << "Retainer refund";
    }

    void memoOptionFillsMemoLabels()
    {
        QFETCH(int, memoData);
        QFETCH(QString, memo);
        ScriptedPrompts prompts;
        db().execute(QStringLiteral("INSERT INTO Client (FName, FileNo, Active, Cleared) VALUES (?, ?, 1, ' ')"),
                     {QStringLiteral("John O'Brien"), QStringLiteral("2024-17")});
        const qint64 client = db().lastInsertId();
        // Option 3 takes its text from Details. The date, payee and amount repeat the check data
        // from init.
        db().execute(QStringLiteral("INSERT INTO Trans (ClientID, TransDate, ChkNo, PayTo, Details, Debit, Status) "
                                    "VALUES (?, '2024-03-05', '1001', ?, 'Retainer refund', ?, 'NC')"),
                     {client, QStringLiteral("John O'Brien"), QVariant::fromValue(*Currency::parse(u"1234.5"))});
        const qint64 trans = db().lastInsertId();
        const qint64 id = addLayout(QStringLiteral("Memo"), layoutRows(), memoData);

        CheckEditor editor(m_measurer);
        // Client, transaction and option are set before EditRecord, which already works out the
        // memo while loading.
        editor.setClientID(client);
        editor.setTransID(trans);
        editor.setMemoData(memoData);
        editor.EditRecord(id, QStringLiteral("Memo"));
        // EditRecord puts the memo in the box, in the shared check data and on all three copies,
        // whereas lstTemplates_Click fills the box and leaves the labels.
        QCOMPARE(editor.txtAddress, memo);
        QCOMPARE(Module1::CheckData.Memo, memo);
        for (int copy = 1; copy <= 3; ++copy)
            QCOMPARE(editor.layout().label(copy, CheckLayout::MemoLabel).Caption, memo);
    }
};

// Supplies main(). The moc file is included after it because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_MAIN(tst_CheckEditor)
#include "tst_CheckEditor.moc"
