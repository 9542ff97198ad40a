/*
 * Runs Module1's schema upkeep, table checks and zip code import against real database files and
 * reads the results back with SQL. init() gives each test a new application object, and
 * openFresh() then opens a starting database on the shared connection, which is where
 * UpgradeDatabase finds it without an argument. A test usually damages or fills that database
 * first, runs the upkeep once or twice, and compares rows, indexes or columns. ScriptedPrompts
 * stands in for the message boxes, so expected boxes must be queued before the call that raises
 * them. The helpers in the unnamed namespace build layouts and count their rows.
 */
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "core/AppReferences.h"
#include "core/DatabaseSchema.h"
#include "core/SchemaUpkeep.h"
#include "core/SharedConnection.h"
#include "core/cLogger.h"
#include "platform/Catalogue.h"
#include "platform/Database.h"
#include "platform/DbError.h"
#include "platform/MsgBoxStyle.h"
#include "platform/RaisedError.h"
#include "platform/Recordset.h"
#include "support/ScriptedPrompts.h"
#include "support/LoggedTestApp.h"
#include "support/StartingDatabase.h"
#include "support/TestApp.h"

namespace {

// One row of Template. It is filled by position in layouts(), so the order of these fields must
// follow the column order of that SELECT.
struct Layout {
    qint64 id;
    QString name;
    bool isDefault;
    qint64 memoData;
};

// Reads the whole table into a list before returning, so callers can run further queries for each
// layout with no recordset left open. The sort by ID lets tests compare the result as an ordered
// list.
QList<Layout> layouts(Database& db)
{
    QList<Layout> out;
    for (Recordset rs = db.query(QStringLiteral("SELECT ID, [Name], [Default], MemoData FROM Template ORDER BY ID"));
         !rs.eof(); rs.next())
        out << Layout{rs.integer(0), rs.text(1), rs.boolean(2), rs.integer(3)};
    return out;
}

// Names come back exactly as stored, with their blanks and letter case, so a test can see whether
// the upkeep rewrote one.
QStringList layoutNames(Database& db)
{
    QStringList out;
    for (const Layout& l : layouts(db))
        out << l.name;
    return out;
}

// Takes the first value of the result as a number. A value that cannot be converted reads as 0, so
// the query should be one that yields a number, such as COUNT(*).
qint64 count(Database& db, const QString& sql, const QVariantList& params = {})
{
    return db.scalar(sql, params).toLongLong();
}

qint64 fieldRows(Database& db, qint64 templateId)
{
    return count(db, QStringLiteral("SELECT COUNT(*) FROM TemplateFields WHERE TemplateID = ?"), {templateId});
}

// Counts field rows whose layout is gone. It must stay 0 after an upkeep, or a step has removed or
// renumbered a layout without its fields.
qint64 orphanRows(Database& db)
{
    return count(db, QStringLiteral("SELECT COUNT(*) FROM TemplateFields WHERE TemplateID NOT IN (SELECT ID FROM Template)"));
}

// Takes the first match, so the name must be unique in the test's data for the ID to mean
// anything.
qint64 idOf(Database& db, const QString& name)
{
    return db.scalar(QStringLiteral("SELECT ID FROM Template WHERE [Name] = ?"), {name}).toLongLong();
}

// Builds a layout a user could have made. It has five field rows where a standard layout has 18,
// all with the text 'moved', so a later count of 5 shows that the upkeep did not rebuild it.
qint64 addLayout(Database& db, const QString& name, bool isDefault = false, int memoData = 0)
{
    db.execute(QStringLiteral("INSERT INTO Template ([Name], [Default], MemoData) VALUES (?, ?, ?)"),
               {name, isDefault, memoData});
    // Must be read before the field rows go in, because each of those inserts changes the
    // connection's last insert ID.
    const qint64 id = db.lastInsertId();
    for (int item : {12, 13, 14, 15, 16})
        db.execute(QStringLiteral("INSERT INTO TemplateFields (TemplateID, ItemID, ItemText, [Left], [Top], [Height], [Width]) "
                                  "VALUES (?, ?, 'moved', 1, 2, 3, 4)"),
                   {id, item});
    return id;
}

} // namespace

// The private slots are the tests. Qt Test calls init() and cleanup() around each of them, and
// around each data row of the data-driven ones, so rows do not share a database.
class tst_SchemaUpkeep : public QObject {
    Q_OBJECT

    std::unique_ptr<LoggedTestApp> m_app;
    // Lives as long as the test object and is not reset by init(), so no two databases of one run
    // get the same file name.
    int m_files = 0;

    // A starting database opened on the shared connection.
    Database& openFresh()
    {
        // Counts up before use: the first file is upkeep1.mdb, the next upkeep2.mdb.
        const QString path = m_app->file(QStringLiteral("upkeep%1.mdb").arg(++m_files));
        return StartingDatabase::openShared(path);
    }

private slots:
    void init()
    {
        m_app = std::make_unique<LoggedTestApp>();
    }

    // Destroys the application object when the test ends, also after a failed check, instead of
    // leaving it alive until the next init().
    void cleanup() { m_app.reset(); }

    // --- indexes -------------------------------------------------------------

    // A database made before the report indexes gets them at the upkeep,
    // once; rows and other indexes stay as they were.
    void missingIndexesAreMade()
    {
        ScriptedPrompts prompts;
        Database& db = openFresh();
        // Joins the sorted index names into one string, so a single comparison covers the whole
        // set. The 'idx%' filter leaves out the indexes SQLite makes by itself, whose names start
        // with sqlite_autoindex.
        const QString indexes =
            QStringLiteral("SELECT group_concat(name, ',') FROM (SELECT name FROM sqlite_master WHERE type = 'index' "
                           "AND name LIKE 'idx%' ORDER BY name)");
        const QString all = db.scalar(indexes).toString();
        // Each index must exist in the starting database before it is dropped. Otherwise the later
        // comparison with the first list would pass without the upkeep having made anything.
        for (const char* name : {"idx_Trans_TransDate", "idx_Trans_CName", "idx_Client_FName"}) {
            QVERIFY2(all.contains(QString::fromLatin1(name)), name);
            db.execute(QStringLiteral("DROP INDEX %1").arg(QString::fromLatin1(name)));
        }
        // Proves that the drops took effect, so the equality after the upkeep is not true from the
        // start.
        QVERIFY(db.scalar(indexes).toString() != all);

        Module1::UpgradeDatabase();
        QCOMPARE(db.scalar(indexes).toString(), all);
        // The second run finds the indexes in place and must neither fail on them nor add others.
        Module1::UpgradeDatabase();
        QCOMPARE(db.scalar(indexes).toString(), all);
    }

    // --- layouts -------------------------------------------------------------

    void emptyTemplateGetsTheThreeStandardLayoutsOnce()
    {
        ScriptedPrompts prompts;
        Database& db = openFresh();
        // The standard layouts are expected in full only if Template starts empty, so that
        // condition is checked first.
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM Template")), 0);

        Module1::UpgradeDatabase();

        // The list is sorted by ID, so this also fixes the order in which the three layouts are
        // created.
        QCOMPARE(layoutNames(db), (QStringList{"Check Top", "Check Middle", "Check Bottom"}));
        for (const Layout& l : layouts(db)) {
            QCOMPARE(l.isDefault, false);
            QCOMPARE(l.memoData, 0);
            QCOMPARE(fieldRows(db, l.id), 18);
        }

        // The rows of one layout, in the order written, with the seed values.
        const qint64 top = idOf(db, QStringLiteral("Check Top"));
        // Collects the item numbers in rowid order, which is the insert order here because no
        // field row has been deleted.
        QList<int> items;
        for (Recordset rs = db.query(QStringLiteral("SELECT ItemID, ItemText, [Left], [Top], [Height], [Width] "
                                                    "FROM TemplateFields WHERE TemplateID = ? ORDER BY rowid"),
                                     {top});
             !rs.eof(); rs.next()) {
            items << int(rs.integer(0));
            // Spot check of one row's text and its four measures. The check is skipped if the row
            // is absent, but the comparison of items after the loop requires 36 and 11 to be
            // there.
            if (rs.integer(0) == 36) {
                QCOMPARE(rs.text(1), QStringLiteral("Memo3"));
                QCOMPARE(rs.real(2), 660.0);
                QCOMPARE(rs.real(3), 8120.0);
                QCOMPARE(rs.real(4), 800.0);
                QCOMPARE(rs.real(5), 2805.0);
            }
            if (rs.integer(0) == 11)
                QCOMPARE(rs.text(1), QStringLiteral("No"));
        }
        // Three groups of six, 11 to 16, 21 to 26 and 31 to 36, which gives the 18 rows counted
        // above.
        QCOMPARE(items, (QList<int>{11, 12, 13, 14, 15, 16, 21, 22, 23, 24, 25, 26, 31, 32, 33, 34, 35, 36}));

        // A second upkeep must recognise its own layouts: still 3 layouts, and 3 × 18 = 54 field
        // rows.
        Module1::UpgradeDatabase();
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM Template")), 3);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM TemplateFields")), 54);
    }

    // Two standard names are already present with other letter case and outer blanks. They count
    // as present and keep their spelling, so only "Check Bottom" is added.
    void standardNamesMatchTrimmedAndInAnyCase()
    {
        ScriptedPrompts prompts;
        Database& db = openFresh();
        addLayout(db, QStringLiteral("  check TOP "));
        addLayout(db, QStringLiteral("CHECK MIDDLE"));

        Module1::UpgradeDatabase();

        QCOMPARE(layoutNames(db), (QStringList{"  check TOP ", "CHECK MIDDLE", "Check Bottom"}));
    }

    // The older layouts are kept as the user left them: same ID, positions,
    // default mark and memo option at every opening; none is added.
    void legacyLayoutsAreKeptAsTheUserLeftThem()
    {
        ScriptedPrompts prompts;
        Database& db = openFresh();
        // The default mark and the memo option 2 differ from what a standard layout gets, false
        // and 0, so a reset of either would show.
        const qint64 old = addLayout(db, QStringLiteral("Template1"), true, 2);
        const qint64 second = addLayout(db, QStringLiteral("TEMPLATE 2"));
        const qint64 mine = addLayout(db, QStringLiteral("My layout"));

        // Each round stands for one opening of the database. The expected numbers are the same in
        // both, so anything added or changed by the second upkeep fails.
        for (int opening = 0; opening < 2; ++opening) {
            Module1::UpgradeDatabase();
            QCOMPARE(idOf(db, QStringLiteral("Template1")), old);
            QCOMPARE(fieldRows(db, old), 5);
            QCOMPARE(fieldRows(db, second), 5);
            QCOMPARE(fieldRows(db, mine), 5);
            for (const Layout& l : layouts(db)) {
                if (l.name == QLatin1String("Template1")) {
                    QCOMPARE(l.isDefault, true);
                    QCOMPARE(l.memoData, 2);
                }
            }
            QCOMPARE(orphanRows(db), 0);
            // The three layouts added above plus the three standard ones make 6. A second set of
            // standard layouts would make 9.
            QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM Template")), 6);
        }
    }

    // No standard name contains "Template", so the LIKE count covers just the older names. It
    // stays at the one row made here, whose leading blank must not lead to a fresh "Template1"
    // beside it.
    void legacyNamesAreNotAdded()
    {
        ScriptedPrompts prompts;
        Database& db = openFresh();
        const qint64 blank = addLayout(db, QStringLiteral(" Template1"));

        Module1::UpgradeDatabase();
        Module1::UpgradeDatabase();
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM Template WHERE [Name] LIKE '%Template%'")), 1);
        QCOMPARE(fieldRows(db, blank), 5);
        QCOMPARE(orphanRows(db), 0);
    }

    // --- search captions, MemoData, ItemText --------------------------------

    void missingClientIdSearchRowGivesTheSevenRowsOnce()
    {
        ScriptedPrompts prompts;
        Database& db = openFresh();
        // A Client row other than ClientID. The missing ClientID row is what triggers the seeding,
        // whatever other captions exist.
        db.execute(QStringLiteral("INSERT INTO Search ([TableName], [Column], [DisplayColumn]) VALUES ('Client', 'Phone', 'Phone')"));
        const qint64 transRows = count(db, QStringLiteral("SELECT COUNT(*) FROM Search WHERE TableName = 'Trans'"));

        Module1::UpgradeDatabase();
        Module1::UpgradeDatabase();

        QStringList captions;
        for (Recordset rs = db.query(QStringLiteral("SELECT [Column], DisplayColumn FROM Search WHERE TableName = 'Client' "
                                                    "ORDER BY rowid"));
             !rs.eof(); rs.next())
            captions << rs.text(0) + u'=' + rs.text(1);
        // The row made by the test comes first and the seven seeded ones follow, 8 in all. Phone
        // appears twice because seeding does not look for captions already there. The second
        // upkeep finds ClientID and adds nothing.
        QCOMPARE(captions, (QStringList{"Phone=Phone", "CaseDetail=Information", "AddressLine1=Street Line 1",
                                        "AddressLine2=Street Line 2", "AddressLine3=Street Line 3", "ZipCode=ZipCode",
                                        "Phone=Phone", "ClientID=ClientID"}));
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM Search WHERE TableName = 'Trans'")), transRows);
    }

    void memoDataIsAddedWhereMissing()
    {
        ScriptedPrompts prompts;
        Database& db = openFresh();
        // Rebuilds Template without the MemoData column, with one user layout in it. addLayout()
        // cannot be used here because it writes MemoData.
        db.execute(QStringLiteral("DROP TABLE Template"));
        db.execute(QStringLiteral("CREATE TABLE Template (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT(255) COLLATE NOCASE, "
                                  "\"Default\" BOOLEAN NOT NULL DEFAULT 0)"));
        db.execute(QStringLiteral("INSERT INTO Template ([Name], [Default]) VALUES ('Mine', 1)"));

        Module1::UpgradeDatabase();

        QVERIFY(Catalogue(db).hasColumn(QStringLiteral("Template"), QStringLiteral("MemoData")));
        QCOMPARE(db.scalar(QStringLiteral("SELECT MemoData FROM Template WHERE [Name] = 'Mine'")).toLongLong(), 0);
        // The user's layout plus the three standard ones. Adding the column must come before the
        // layouts are written, as they carry a MemoData value.
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM Template")), 4);
    }

    void itemTextBecomesMemoAndKeepsItsRows()
    {
        ScriptedPrompts prompts;
        Database& db = openFresh();
        db.execute(QStringLiteral("DROP TABLE TemplateFields"));
        // ItemText is a length-limited column here. The other columns are those addLayout() fills,
        // so it can still put in the user's rows.
        db.execute(QStringLiteral("CREATE TABLE TemplateFields (TemplateID INTEGER, ItemID INTEGER, ItemText TEXT(50), "
                                  "\"Left\" REAL, \"Top\" REAL, \"Height\" REAL, \"Width\" REAL)"));
        const qint64 mine = addLayout(db, QStringLiteral("Mine"));

        Module1::UpgradeDatabase();

        QVERIFY(Catalogue(db).isMemo(QStringLiteral("TemplateFields"), QStringLiteral("ItemText")));
        // Changing the column type must carry the rows over: the count covers all five, and the
        // text of item 12 covers their content.
        QCOMPARE(fieldRows(db, mine), 5);
        QCOMPARE(db.scalar(QStringLiteral("SELECT ItemText FROM TemplateFields WHERE TemplateID = ? AND ItemID = 12"), {mine})
                     .toString(),
                 QStringLiteral("moved"));
    }

    // --- failures ------------------------------------------------------------

    void failingStepIsReportedAndTheNextStepsRun()
    {
        ScriptedPrompts prompts;
        Database& db = openFresh();
        // Without Search the caption step fails. Its report carries label 20, and the layouts made
        // afterwards show that the error ends just that step and not the upkeep.
        db.execute(QStringLiteral("DROP TABLE Search"));
        prompts.expectMsgBoxContaining(QStringLiteral("<Module1.UpgradeDatabase Error Line:20>"), Vb::OK)
            .withStyle(Vb::OKOnly | Vb::Critical);

        Module1::UpgradeDatabase();

        QVERIFY(prompts.verifyDone());
        QCOMPARE(layoutNames(db), (QStringList{"Check Top", "Check Middle", "Check Bottom"}));
    }

    void unreadableTemplateTableIsReportedAndSearchStillSeeded()
    {
        ScriptedPrompts prompts;
        Database& db = openFresh();
        db.execute(QStringLiteral("DROP TABLE Template"));
        // Two steps need Template, and each reports its own failure. The boxes are queued in the
        // order in which the steps run.
        prompts.expectMsgBoxContaining(QStringLiteral("<Module1.checkMemoFieldindatabase Error Line:20>"), Vb::OK);
        prompts.expectMsgBoxContaining(QStringLiteral("<Module1.CreateTemplateInDatabase Line No: 10>"), Vb::OK);

        Module1::UpgradeDatabase();

        QVERIFY(prompts.verifyDone());
        // The caption step does not depend on Template, so its ClientID row is there in spite of
        // both failures.
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM Search WHERE [Column] = 'ClientID'")), 1);
        // The report is in the day's log as well.
        QFile log(Module1::ErrorLogger->filePath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("Module1.CreateTemplateInDatabase Line No: 10"));
    }

    void noConnectionIsReportedOnce()
    {
        // openFresh() is not called, so there is no shared connection to work on. One box is
        // queued: the upkeep must stop at label 10 and not let each later step report the same
        // cause.
        ScriptedPrompts prompts;
        prompts.expectMsgBoxContaining(QStringLiteral("<Module1.UpgradeDatabase Error Line:10>"), Vb::OK);
        Module1::UpgradeDatabase();
        QVERIFY(prompts.verifyDone());
    }

    // --- tblDetails, TableExists --------------------------------------------

    void detailsTableIsMadeOnce()
    {
        ScriptedPrompts prompts;
        Database& db = openFresh();
        QVERIFY(!Module1::TableExists(db.path(), QStringLiteral("tblDetails")));
        // The return value tells whether this call made the table: true the first time, false when
        // it was already there.
        QVERIFY(Module1::EnsureDetailsTable());
        QVERIFY(!Module1::EnsureDetailsTable());
        QVERIFY(Module1::TableExists(db.path(), QStringLiteral("tblDetails")));
        // The text is bound as a parameter, so its apostrophe needs no doubling. The row gets ID 1
        // as the first in a new table.
        db.execute(QStringLiteral("INSERT INTO tblDetails ([memo]) VALUES (?)"), {QStringLiteral("O'Brien retainer")});
        QCOMPARE(db.scalar(QStringLiteral("SELECT ID FROM tblDetails")).toLongLong(), 1);
    }

    void tableExistsIgnoresCase()
    {
        ScriptedPrompts prompts;
        Database& db = openFresh();
        db.execute(QStringLiteral("CREATE TABLE MixedCase (x INTEGER)"));
        // TableExists takes a file path and not the open connection, yet it must see the table
        // just created on that connection.
        QVERIFY(Module1::TableExists(db.path(), QStringLiteral("MIXEDCASE")));
        QVERIFY(Module1::TableExists(db.path(), QStringLiteral("client")));
        QVERIFY(!Module1::TableExists(db.path(), QStringLiteral("tblZipcodes")));
    }

    void tableExistsOnAMissingFileFailsAndCreatesNothing()
    {
        const QString path = m_app->file(QStringLiteral("none.mdb"));
        // SQLite by default creates a missing file when it opens one. The check after this line
        // makes sure that asking about a table does not leave an empty database behind.
        QVERIFY_THROWS_EXCEPTION(DbError, Module1::TableExists(path, QStringLiteral("Client")));
        QVERIFY(!QFile::exists(path));
    }

    // --- zip codes -----------------------------------------------------------

    void shippedZipFileImportsFully()
    {
        ScriptedPrompts prompts;
        Database& db = openFresh();
        QTemporaryDir elsewhere;
        const QString previous = QDir::currentPath();
        // The current folder is searched before the application folder, so the test moves to an
        // empty one. A zipcodes.csv lying where the tests were started could otherwise be imported
        // instead.
        QDir::setCurrent(elsewhere.path());
        QVERIFY(m_app->copyIn(QStringLiteral(QUORVALE_SOURCE_DIR "/resources/zipcodes.csv")));
        QCOMPARE(Module1::ZipCodesFilePath(), QFileInfo(m_app->file(QStringLiteral("zipcodes.csv"))).absoluteFilePath());

        const int rows = Module1::ImportZipCodes();
        // Put back before the comparisons, since a failing QCOMPARE leaves the function at once,
        // and before the temporary folder is deleted.
        QDir::setCurrent(previous);

        QCOMPARE(rows, 42555);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM tblZipcodes")), 42555);
        Recordset first = db.query(QStringLiteral("SELECT zipcode, city, state FROM tblZipcodes ORDER BY ID LIMIT 1"));
        // The leading zeros survive only if zip codes are stored as text; as a number this would
        // read 501.
        QCOMPARE(first.text(0), QStringLiteral("00501"));
        QCOMPARE(first.text(1), QStringLiteral("Holtsville"));
        QCOMPARE(first.text(2), QStringLiteral("NY"));
        Recordset last = db.query(QStringLiteral("SELECT zipcode, city, state FROM tblZipcodes ORDER BY ID DESC LIMIT 1"));
        QCOMPARE(last.text(0), QStringLiteral("99950"));
        QCOMPARE(last.text(1), QStringLiteral("Ketchikan"));
        QCOMPARE(last.text(2), QStringLiteral("AK"));
    }

    void zipLinesImport_data()
    {
        // Raw bytes and not a string, because line ends and text encoding are part of what is
        // tested.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("expected"); // "zip|city|state"

        QTest::newRow("CR LF") << QByteArray("1,10001,New York,NY\r\n2,60601,Chicago,IL\r\n")
                               << QStringList{"10001|New York|NY", "60601|Chicago|IL"};
        QTest::newRow("LF only") << QByteArray("1,10001,New York,NY\n2,60601,Chicago,IL\n")
                                 << QStringList{"10001|New York|NY", "60601|Chicago|IL"};
        QTest::newRow("last line without line end")
            << QByteArray("1,10001,New York,NY\r\n2,60601,Chicago,IL") << QStringList{"10001|New York|NY", "60601|Chicago|IL"};
        QTest::newRow("apostrophe") << QByteArray("1,63366,O'Fallon,MO\r\n")
                                    << QStringList{"63366|O'Fallon|MO"};
        // Fields two to four are taken as zip, city and state. The first field and whatever
        // follows the fourth are dropped.
        QTest::newRow("quotes removed, extra fields ignored")
            << QByteArray("\"1\",\"02134\",\"Allston\",\"MA\",\"x\",\"y\"\r\n") << QStringList{"02134|Allston|MA"};
        QTest::newRow("empty lines skipped") << QByteArray("\r\n1,10001,New York,NY\r\n\r\n\n2,60601,Chicago,IL\r\n\r\n")
                                             << QStringList{"10001|New York|NY", "60601|Chicago|IL"};
        QTest::newRow("header line is a row") << QByteArray("id,zip,city,state\r\n1,10001,New York,NY\r\n")
                                              << QStringList{"zip|city|state", "10001|New York|NY"};
        QTest::newRow("UTF-8") << QByteArray("1,00602,Aguada \xc3\x91,PR\r\n") << QStringList{QString::fromUtf8("00602|Aguada \u00d1|PR")};
        // A lone byte D1 followed by a comma is not valid UTF-8, so the import has to read it as
        // Latin-1. The result equals that of the two-byte form in the row above.
        QTest::newRow("Latin-1") << QByteArray("1,00602,Aguada \xd1,PR\r\n") << QStringList{QString::fromUtf8("00602|Aguada \u00d1|PR")};
        // 50 UTF-16 units: the column's length, as the boxes count it.
        const QString city = QString(25, QChar(0x738b)) + QStringLiteral("\U0001F600").repeated(12) + QChar(0x05e9);
        // 25 + 12 × 2 + 1 = 50, since each emoji takes two units, so the city just fits. In UTF-8
        // it is 125 bytes, and a limit counted in bytes would refuse it.
        QTest::newRow("a city of 50, beyond U+FFFF and right-to-left")
            << (QByteArray("1,10001,") + city.toUtf8() + QByteArray(",NY\r\n")) << QStringList{"10001|" + city + "|NY"};
    }

    void zipLinesImport()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, expected);
        ScriptedPrompts prompts;
        Database& db = openFresh();
        QVERIFY(m_app->writeFile(QStringLiteral("zips.csv"), content));

        QCOMPARE(Module1::ImportZipCodes(db, m_app->file(QStringLiteral("zips.csv"))), expected.size());

        QStringList rows;
        // Joining with || gives NULL if one of the three values is NULL, so a missing field shows
        // up as a wrong row.
        for (Recordset rs = db.query(QStringLiteral("SELECT zipcode || '|' || city || '|' || state FROM tblZipcodes ORDER BY ID"));
             !rs.eof(); rs.next())
            rows << rs.text(0);
        QCOMPARE(rows, expected);
    }

    void failedImportLeavesNoTableAndIsRetried_data()
    {
        QTest::addColumn<bool>("callerMadeTable");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("told"); // a part of the description
        const QByteArray shortLine("1,10001,New York,NY\r\n2,60601 Chicago IL\r\n3,94105,San Francisco,CA\r\n");
        QTest::newRow("import makes the table") << false << shortLine << 9 << "line 2";
        QTest::newRow("caller made the table") << true << shortLine << 9 << "line 2";
        QTest::newRow("empty file") << false << QByteArray() << 62 << "no zip codes";
        QTest::newRow("empty file, caller made the table") << true << QByteArray() << 62 << "no zip codes";
        // The second line holds one blank and still counts as empty, so the file yields no rows
        // and fails like an empty one.
        QTest::newRow("blank lines only") << false << QByteArray("\r\n \r\n\n") << 62 << "no zip codes";
        QTest::newRow("a city past its column")
            << false << QByteArray("1,10001,New York,NY\r\n2,60601,") + QByteArray(10000, 'C') + QByteArray(",IL\r\n")
            << 5 << "line 2";
        // 51 characters, one more than the column takes, so this is the nearest length that must
        // be refused.
        QTest::newRow("a state past its column, in Chinese")
            << false << QByteArray("1,10001,New York,") + QString(51, QChar(0x738b)).toUtf8() + QByteArray("\r\n") << 5
            << "longer than 50";
    }

    void failedImportLeavesNoTableAndIsRetried()
    {
        QFETCH(bool, callerMadeTable);
        QFETCH(QByteArray, content);
        QFETCH(int, number);
        QFETCH(QString, told);
        ScriptedPrompts prompts;
        Database& db = openFresh();
        const QString path = m_app->file(QStringLiteral("zipcodes.csv"));
        QVERIFY(m_app->writeFile(QStringLiteral("zipcodes.csv"), content));
        // Even a table that was there before the import is expected to be gone after the failure.
        // An empty table left behind would look like a finished import at the next opening.
        if (callerMadeTable)
            db.execute(QString::fromLatin1(DatabaseSchema::CreateZipcodesTable));

        try {
            Module1::ImportZipCodes(db, path);
            // Reached only if the import did not throw. QFAIL records the failure and returns.
            QFAIL("the import must fail");
        } catch (const RaisedError& e) {
            QCOMPARE(e.number(), number);
            QVERIFY2(e.description().contains(told), qPrintable(e.description()));
        }
        QVERIFY(!Module1::TableExists(db.path(), QStringLiteral("tblZipcodes")));

        // The next opening finds no table and tries again.
        QVERIFY(m_app->writeFile(QStringLiteral("zipcodes.csv"), "1,10001,New York,NY\r\n2,60601,Chicago,IL\r\n"));
        // The retry must make the table itself and hold just the two new rows, with nothing kept
        // from the failed run.
        QCOMPARE(Module1::ImportZipCodes(db, path), 2);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM tblZipcodes")), 2);
    }

    void missingZipFileFailsWithoutLeavingATable()
    {
        ScriptedPrompts prompts;
        Database& db = openFresh();
        QTemporaryDir elsewhere;
        const QString previous = QDir::currentPath();
        QDir::setCurrent(elsewhere.path());
        // Neither the empty current folder nor the new application folder holds the file, so the
        // search gives an empty path, and the import has to turn that into an error.
        QVERIFY(Module1::ZipCodesFilePath().isEmpty());
        db.execute(QString::fromLatin1(DatabaseSchema::CreateZipcodesTable));
        try {
            Module1::ImportZipCodes();
            // QFAIL returns from the function, so the current folder is restored here as well as
            // after the catch.
            QDir::setCurrent(previous);
            QFAIL("a missing file must fail the import");
        } catch (const RaisedError& e) {
            QCOMPARE(e.number(), 53);
        }
        QDir::setCurrent(previous);
        QVERIFY(!Catalogue(db).hasTable(QStringLiteral("tblZipcodes")));
    }

    void zipFileInTheCurrentFolderComesFirst()
    {
        ScriptedPrompts prompts;
        Database& db = openFresh();
        QTemporaryDir here;
        const QString previous = QDir::currentPath();
        QDir::setCurrent(here.path());
        QFile current(QDir(here.path()).filePath(QStringLiteral("zipcodes.csv")));
        QVERIFY(current.open(QIODevice::WriteOnly));
        current.write("1,11111,Here,NY\r\n");
        // Closing writes the buffered text to disk; the import opens the file separately and would
        // otherwise find it empty.
        current.close();
        QVERIFY(m_app->writeFile(QStringLiteral("zipcodes.csv"), "1,22222,App folder,NY\r\n"));

        // Both folders hold a file with one row, so the count alone could not tell them apart. The
        // city shows which one was read.
        const int rows = Module1::ImportZipCodes();
        QDir::setCurrent(previous);

        QCOMPARE(rows, 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT city FROM tblZipcodes")).toString(), QStringLiteral("Here"));
    }
};

QTEST_MAIN(tst_SchemaUpkeep)
#include "tst_SchemaUpkeep.moc"
