/*
 * Checks the database that DatabaseSchema creates: its tables, view, indexes, column types and
 * first rows, and how rows written to it read back. One database is built before the first test
 * and shared; tests that only look open it again by path. Tests that change data either roll back
 * or build their own file under a fresh name, because others count on the shared one being
 * unchanged. The last tests cover the creation itself, which must leave an existing file alone and
 * report a folder it can't write to.
 */
#include <QtTest>

#include "core/DatabaseSchema.h"
#include "platform/Catalogue.h"
#include "platform/Currency.h"
#include "platform/Database.h"

// The order of the tests doesn't matter as long as none leaves a committed change in the shared
// database. A new test that commits should work on a file from freshPath.
class tst_DatabaseSchema : public QObject {
    Q_OBJECT

private:
    // Holds the files of all the tests and is deleted with its contents when the test object is
    // destroyed.
    QTemporaryDir m_dir;
    QString m_path; // one starting database, read by most tests
    int m_counter = 0;

    // Gives s1.mdb, s2.mdb and so on, which never collide with each other or with the shared file.
    // It only makes the name; nothing exists at the path until the test creates it.
    QString freshPath() { return m_dir.filePath(QStringLiteral("s%1.mdb").arg(++m_counter)); }

    // For queries that yield one number. The first column of the first row is converted to an
    // integer, and the values are bound to the question marks in order.
    static qint64 scalarInt(Database& db, const QString& sql, const QVariantList& params = {})
    {
        return db.scalar(sql, params).toLongLong();
    }

private Q_SLOTS:
    // Qt Test runs this once before the other tests and skips them if it fails, so they can rely
    // on m_path naming a finished database.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("Quorvale.mdb"));
        DatabaseSchema::createStartingDatabase(m_path);
        QVERIFY(QFileInfo::exists(m_path));
    }

    void holdsTheStartingTablesAndView()
    {
        auto db = Database::open(m_path);
        Catalogue cat(*db);
        QStringList tables = cat.tables();
        QStringList expected = DatabaseSchema::startingTables();
        // The catalogue promises no order that matches the list, so both sides are sorted. The
        // comparison is then exact: a table too many fails just as a missing one does.
        tables.sort(Qt::CaseInsensitive);
        expected.sort(Qt::CaseInsensitive);
        QCOMPARE(tables, expected);
        QCOMPARE(cat.views(), QStringList{QStringLiteral("clientdetail1")});
        // Ties the two lists together: a table the program requires must be one that the starting
        // database has.
        for (const QString& t : DatabaseSchema::requiredTables())
            QVERIFY2(cat.hasTable(t), qPrintable(t));
        // These tables and views must be absent from a new database. The two tables have creation
        // statements of their own, which a later test runs.
        QVERIFY(!cat.hasTable(QStringLiteral("tblDetails")));
        QVERIFY(!cat.hasTable(QStringLiteral("tblZipcodes")));
        QVERIFY(!cat.hasView(QStringLiteral("ClientDetails")));
        QVERIFY(!cat.hasView(QStringLiteral("ClientBalance")));
        // Indexes for the per-client and status look-ups, date ranges and
        // lists in date and entry order, and the dates that are not plain
        // yyyy-mm-dd.
        QStringList indexes;
        // SQLite keeps its indexes in sqlite_master, with the table they belong to in tbl_name.
        for (Recordset rs = db->query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Trans'"));
             !rs.eof(); rs.next())
            indexes << rs.text(0);
        // Only the presence of these names is checked, so further indexes on Trans are allowed.
        // Renaming one of these needs a change here too.
        for (const char* name : {"idx_Trans_ClientID", "idx_Trans_Status", "idx_Trans_TransDate", "idx_Trans_DateOrder",
                                 "idx_Trans_TransDate_NotPlain"})
            QVERIFY2(indexes.contains(QLatin1String(name)), name);
    }

    // Plain means either a yyyy-mm-dd text or Null. A time after the day, another date format, a
    // number and an empty text all count as not plain; note that the empty text and Null fall on
    // different sides.
    void datesThatAreNotPlainAreFoundWithoutReadingTheTable_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("plain");
        QTest::newRow("a day") << QVariant(QStringLiteral("2020-01-05")) << true;
        QTest::newRow("null") << QVariant() << true;
        QTest::newRow("a day and time") << QVariant(QStringLiteral("2020-01-05 10:00:00")) << false;
        QTest::newRow("a shown date") << QVariant(QStringLiteral("01/05/2020")) << false;
        QTest::newRow("a number") << QVariant(20200105) << false;
        QTest::newRow("a blank") << QVariant(QStringLiteral("")) << false;
    }

    void datesThatAreNotPlainAreFoundWithoutReadingTheTable()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, plain);
        auto db = Database::open(m_path);
        // The rows go into the shared database, so they are written inside a transaction and
        // rolled back at the end. Another test expects Trans to be empty.
        db->begin();
        // This plain row is there for each data row and must never be counted. The result
        // therefore depends only on the stored value: 0 if it is plain, 1 if not.
        db->execute(QStringLiteral("INSERT INTO Trans (ClientID, TransDate) VALUES (1, '2021-03-04')"));
        db->execute(QStringLiteral("INSERT INTO Trans (ClientID, TransDate) VALUES (1, ?)"), {stored});
        const QString ask = QStringLiteral("SELECT count(*) FROM Trans WHERE %1")
                                .arg(DatabaseSchema::notPlainDate(QStringLiteral("TransDate")));
        QCOMPARE(scalarInt(*db, ask), plain ? 0 : 1);
        QString plan;
        // The plan rows name the index SQLite chooses in their detail column. If the condition
        // from notPlainDate were changed so that it no longer fitted the index, the count could
        // still be right, but this check would fail because the index was no longer used.
        for (Recordset rs = db->query(QStringLiteral("EXPLAIN QUERY PLAN ") + ask); !rs.eof(); rs.next())
            plan += rs.text(QStringLiteral("detail"));
        QVERIFY2(plan.contains(QStringLiteral("idx_Trans_TransDate_NotPlain")), qPrintable(plan));
        db->rollback();
    }

    void transColumnsInOrder()
    {
        auto db = Database::open(m_path);
        QStringList names;
        QStringList types;
        for (Recordset rs = db->query(QStringLiteral("PRAGMA table_info(Trans)")); !rs.eof(); rs.next()) {
            names << rs.text(QStringLiteral("name"));
            types << rs.text(QStringLiteral("type"));
        }
        QCOMPARE(names, (QStringList{"TransID", "ClientID", "TransDate", "ChkNo", "FileNo", "CName", "PayTo", "Details",
                                     "Debit", "Deposit", "Status"}));
        // The list in the code must follow the table. A column added to only one of them fails
        // here.
        QCOMPARE(names, DatabaseSchema::transColumns());
        // Positions count from 0, so 8 and 9 are Debit and Deposit. SQLite keeps the type name as
        // declared, even one it has no storage type for, such as CURRENCY.
        QCOMPARE(types.at(0), QStringLiteral("INTEGER"));
        QCOMPARE(types.at(2), QStringLiteral("DATETIME"));
        QCOMPARE(types.at(8), QStringLiteral("CURRENCY"));
        QCOMPARE(types.at(9), QStringLiteral("CURRENCY"));
    }

    // Compares the type text exactly as declared, including the length in brackets. A change of
    // TEXT(50) to TEXT(60) would fail even though SQLite itself does not enforce the length.
    void columnTypesOfTheOtherTables_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("type");
        QTest::newRow("Client.ClientID") << "Client" << "ClientID" << "INTEGER";
        QTest::newRow("Client.State") << "Client" << "State" << "TEXT(50)";
        QTest::newRow("Client.CaseDetail") << "Client" << "CaseDetail" << "LONGTEXT";
        QTest::newRow("Client.DateOpened") << "Client" << "DateOpened" << "DATETIME";
        QTest::newRow("Client.DateClosed") << "Client" << "DateClosed" << "DATETIME";
        QTest::newRow("Client.Active") << "Client" << "Active" << "BOOLEAN";
        QTest::newRow("Client.Cleared") << "Client" << "Cleared" << "TEXT(10)";
        QTest::newRow("Client.Other") << "Client" << "Other" << "TEXT(255)";
        QTest::newRow("States.StateID") << "States" << "StateID" << "TEXT(50)";
        QTest::newRow("Template.Default") << "Template" << "Default" << "BOOLEAN";
        QTest::newRow("Template.MemoData") << "Template" << "MemoData" << "INTEGER";
        QTest::newRow("TemplateFields.ItemID") << "TemplateFields" << "ItemID" << "INTEGER";
        QTest::newRow("TemplateFields.ItemText") << "TemplateFields" << "ItemText" << "LONGTEXT";
        QTest::newRow("TemplateFields.Left") << "TemplateFields" << "Left" << "REAL";
        QTest::newRow("Search.Column") << "Search" << "Column" << "TEXT(50)";
    }
    void columnTypesOfTheOtherTables()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, type);
        auto db = Database::open(m_path);
        Catalogue cat(*db);
        // The comparison runs only when the column is met. Without this flag a missing or renamed
        // column would pass unnoticed; the name must match in case as well.
        bool found = false;
        for (const auto& c : cat.columns(table)) {
            if (c.name == column) {
                QCOMPARE(c.declaredType, type);
                found = true;
            }
        }
        QVERIFY(found);
    }

    void clientColumnsAreAllThere()
    {
        auto db = Database::open(m_path);
        Catalogue cat(*db);
        for (const char* c : {"ClientID", "FileNo", "FName", "MName", "LName", "Attorney", "CaseDetail", "AddressLine1",
                              "AddressLine2", "AddressLine3", "City", "State", "ZipCode", "Phone", "DateOpened",
                              "DateClosed", "Active", "Cleared", "Other"})
            QVERIFY2(cat.hasColumn(QStringLiteral("Client"), QString::fromLatin1(c)), c);
        // The size comes from the declaration, here TEXT(50). Both columns hold a state code and
        // are kept at the same size.
        QCOMPARE(cat.textSize(QStringLiteral("Client"), QStringLiteral("State")), 50);
        QCOMPARE(cat.textSize(QStringLiteral("States"), QStringLiteral("StateID")), 50);
    }

    void statesHoldTheStatesAndTerritories()
    {
        auto db = Database::open(m_path);
        QCOMPARE(scalarInt(*db, QStringLiteral("SELECT count(*) FROM States")), qint64(DatabaseSchema::states().size()));
        // The count above compares the table with the same list it was filled from, so both could
        // shrink together. This lower limit catches entries lost from the list.
        QVERIFY(DatabaseSchema::states().size() >= 56);
        // Every code of the shipped zip-code file has its state.
        for (const char* code : {"AL", "AK", "CA", "NY", "TX", "WY", "DC", "PR", "GU", "VI", "AS", "MP", "AA", "AE", "AP", "FM", "MH", "PW"})
            QVERIFY2(scalarInt(*db, QStringLiteral("SELECT count(*) FROM States WHERE StateID = ?"), {QString::fromLatin1(code)}) == 1, code);
        // The code is stored as NY but asked for in lower case: comparing the column must ignore
        // case.
        QCOMPARE(db->scalar(QStringLiteral("SELECT StateName FROM States WHERE StateID = 'ny'")).toString(), QStringLiteral("New York"));
        // The number of distinct codes equals the number of rows only if no code occurs twice.
        // DISTINCT counts skip Null, so an empty code would fail as well; the next line does the
        // same for the names.
        QCOMPARE(scalarInt(*db, QStringLiteral("SELECT count(DISTINCT StateID) FROM States")), scalarInt(*db, QStringLiteral("SELECT count(*) FROM States")));
        QCOMPARE(scalarInt(*db, QStringLiteral("SELECT count(DISTINCT StateName) FROM States")), scalarInt(*db, QStringLiteral("SELECT count(*) FROM States")));
        // The ids run from 1 in the order of the list.
        QCOMPARE(db->scalar(QStringLiteral("SELECT StateID FROM States WHERE ID = 1")).toString(), DatabaseSchema::states().first().first);
    }

    void searchHoldsTransCaptionsOnly()
    {
        auto db = Database::open(m_path);
        QCOMPARE(scalarInt(*db, QStringLiteral("SELECT count(*) FROM Search WHERE TableName <> 'Trans'")), 0);
        // SQLite takes a double-quoted word that names no column as a text, and this query uses
        // that form on purpose. The row count must equal the caption list, so no caption is lost
        // or added twice.
        QCOMPARE(scalarInt(*db, QStringLiteral("SELECT count(*) FROM Search WHERE TableName = \"Trans\"")),
                 qint64(DatabaseSchema::transSearchCaptions().size()));
        // Every captioned column is a column of Trans; no ClientID row, so the
        // upkeep adds the Client rows on the first opening.
        Catalogue cat(*db);
        // Column is an SQL keyword, so the name is quoted. Each row must point to a real column of
        // Trans and have a caption to show.
        for (Recordset rs = db->query(QStringLiteral("SELECT \"Column\", DisplayColumn FROM Search ORDER BY DisplayColumn")); !rs.eof(); rs.next()) {
            QVERIFY2(cat.hasColumn(QStringLiteral("Trans"), rs.text(0)), qPrintable(rs.text(0)));
            QVERIFY(!rs.text(1).isEmpty());
        }
        QCOMPARE(scalarInt(*db, QStringLiteral("SELECT count(*) FROM Search WHERE \"Column\" = 'ClientID'")), 0);
        // The tables for templates, clients and transactions start out empty. These counts also
        // notice a test that left rows behind in the shared database.
        QCOMPARE(scalarInt(*db, QStringLiteral("SELECT count(*) FROM Template")), 0);
        QCOMPARE(scalarInt(*db, QStringLiteral("SELECT count(*) FROM TemplateFields")), 0);
        QCOMPARE(scalarInt(*db, QStringLiteral("SELECT count(*) FROM Client")), 0);
        QCOMPARE(scalarInt(*db, QStringLiteral("SELECT count(*) FROM Trans")), 0);
    }

    void rowsReadAsTheProgramExpects()
    {
        // The rows written here are committed, so the test builds a database of its own.
        const QString path = freshPath();
        DatabaseSchema::createStartingDatabase(path);
        auto db = Database::open(path);
        // The values are chosen for the checks further down: apostrophes in name and city, and a
        // second address line of a single blank.
        db->execute(QStringLiteral("INSERT INTO Client (FileNo, FName, MName, LName, AddressLine1, AddressLine2, AddressLine3, "
                                   "City, State, ZipCode, DateOpened, Active, Cleared) VALUES (?, ?, '', '', ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {QStringLiteral("F-1"), QStringLiteral("O'Brien"), QStringLiteral("1 Main St"), QStringLiteral(" "),
                     QStringLiteral("Apt 2"), QStringLiteral("Coeur d'Alene"), QStringLiteral("ID"), QStringLiteral("83814"),
                     QDate(2024, 3, 1), true, QStringLiteral("*")});
        const qint64 client = db->lastInsertId();
        // The first client of a new database gets id 1.
        QCOMPARE(client, 1);
        // A deposit writes only Deposit; a check only Debit: the other reads 0.
        db->execute(QStringLiteral("INSERT INTO Trans (ClientID, TransDate, FileNo, CName, Details, Deposit, Status) "
                                   "VALUES (?, ?, ?, ?, ?, ?, 'NC')"),
                    {client, QDate(2024, 3, 1), QStringLiteral("F-1"), QStringLiteral("O'Brien"), QStringLiteral("Client's retainer"),
                     QVariant::fromValue(Currency::fromUnits(15000000))});
        db->execute(QStringLiteral("INSERT INTO Trans (ClientID, TransDate, ChkNo, FileNo, CName, PayTo, Details, Debit, Status) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'C')"),
                    {client, QDate(2024, 3, 2), QStringLiteral("1001"), QStringLiteral("F-1"), QStringLiteral("O'Brien"),
                     QStringLiteral("County Clerk"), QStringLiteral("Filing fee"), QVariant::fromValue(Currency::fromUnits(2505000))});

        // Sorting by TransID puts the deposit first and the check second, which the checks below
        // depend on.
        Recordset rs = db->query(QStringLiteral("SELECT * FROM Trans ORDER BY TransID"));
        QCOMPARE(rs.fieldCount(), 11);
        QCOMPARE(rs.currency(QStringLiteral("Debit")).units(), 0);
        // The insert left Debit out, yet it must be a real 0 and not a Null read as 0. Otherwise
        // Deposit - Debit would be Null for the row and drop out of a sum. ChkNo has no such
        // default and stays Null.
        QVERIFY(!rs.isNull(QStringLiteral("Debit")));
        QVERIFY(rs.isNull(QStringLiteral("ChkNo")));
        QCOMPARE(rs.date(2), QDate(2024, 3, 1)); // by position
        rs.next();
        QCOMPARE(rs.currency(QStringLiteral("Deposit")).units(), 0);
        QCOMPARE(rs.currency(8).units(), 2505000);

        // Balances: actual over all rows, cleared over Status "C" (any case).
        Recordset bal = db->query(QStringLiteral("SELECT Sum(Deposit) - Sum(Debit), "
                                                 "Sum(CASE WHEN Status = 'c' THEN Deposit - Debit ELSE 0 END) FROM Trans WHERE ClientID = ?"),
                                  {client});
        // Both rows count for the actual balance: 15000000 - 2505000 = 12495000 units.
        QCOMPARE(bal.currency(0).units(), 15000000 - 2505000);
        // Only the check has Status C. The deposit is NC and adds 0, so the cleared balance is 0 -
        // 2505000, below zero. The query asks for a small c, so the match must ignore case.
        QCOMPARE(bal.currency(1).units(), -2505000);

        // The view: one row per client, address lines joined by two blanks.
        Recordset v = db->query(QStringLiteral("SELECT * FROM clientdetail1 WHERE clientid = ?"), {client});
        QVERIFY(!v.eof());
        // Code that reads the view by name needs these fields, so each must be found.
        for (const char* c : {"clientid", "fname", "fileno", "address", "city", "state", "zipcode", "dateopened", "dateclosed", "active"})
            QVERIFY2(v.fieldIndex(QString::fromLatin1(c)) >= 0, c);
        // The middle line is one blank, and the view does not skip it. Two joining blanks, the
        // blank itself and two more leave five blanks between the street and the apartment.
        QCOMPARE(v.text(QStringLiteral("address")), QStringLiteral("1 Main St" "  " " " "  " "Apt 2"));
        QCOMPARE(v.text(QStringLiteral("fname")), QStringLiteral("O'Brien"));
        QCOMPARE(v.date(QStringLiteral("dateopened")), QDate(2024, 3, 1));
        QVERIFY(v.isNull(QStringLiteral("dateclosed")));
        QCOMPARE(v.boolean(QStringLiteral("active")), true);
        // A doubled apostrophe inside an SQL literal stands for one. Both the equals sign and LIKE
        // must find the mixed-case values from lower-case text.
        QCOMPARE(scalarInt(*db, QStringLiteral("SELECT count(*) FROM clientdetail1 WHERE fname = 'o''brien' AND city LIKE '%d''alene'")), 1);

        // Template: a layout added without Default or MemoData reads 0 for both.
        db->execute(QStringLiteral("INSERT INTO Template (Name) VALUES (?)"), {QStringLiteral("Check Top")});
        QCOMPARE(scalarInt(*db, QStringLiteral("SELECT max(ID) FROM Template")), 1);
        // Default is an SQL keyword and has to be quoted as a column name.
        QCOMPARE(scalarInt(*db, QStringLiteral("SELECT count(*) FROM Template WHERE \"Default\" = 0 AND MemoData = 0")), 1);
        QCOMPARE(scalarInt(*db, QStringLiteral("SELECT count(*) FROM Template WHERE upper(Name) = upper('check top')")), 1);
    }

    void programMadeTablesCreateFromTheirStatements()
    {
        const QString path = freshPath();
        DatabaseSchema::createStartingDatabase(path);
        auto db = Database::open(path);
        // These two tables are not part of the starting database, so running their statements must
        // not clash with anything already there.
        db->execute(QString::fromLatin1(DatabaseSchema::CreateDetailsTable));
        db->execute(QString::fromLatin1(DatabaseSchema::CreateZipcodesTable));
        Catalogue cat(*db);
        // The table was created as tblDetails; the catalogue must find it in lower case too.
        QVERIFY(cat.hasTable(QStringLiteral("tbldetails")));
        QCOMPARE(cat.textSize(QStringLiteral("tblDetails"), QStringLiteral("memo")), 255);
        QCOMPARE(cat.textSize(QStringLiteral("tblZipcodes"), QStringLiteral("state")), 50);
        // SQLite accepts square brackets around a name as it does double quotes. The look-up below
        // finds the text in capitals, so this column also ignores case.
        db->execute(QStringLiteral("INSERT INTO tblDetails ([memo]) VALUES (?)"), {QStringLiteral("Client's retainer")});
        QCOMPARE(scalarInt(*db, QStringLiteral("SELECT count(*) FROM tblDetails WHERE [memo] = ?"), {QStringLiteral("CLIENT'S RETAINER")}), 1);
        db->execute(QStringLiteral("INSERT INTO tblZipcodes (zipcode, city, state) VALUES ('83814', ?, 'ID')"), {QStringLiteral("Coeur d'Alene")});
        // The same join the zip look-up uses, with city and state put together around a bar and
        // split from nothing but the zip code.
        Recordset rs = db->query(QStringLiteral("SELECT tbZ.city || '|' || tbZ.state FROM tblZipcodes AS tbZ "
                                                "LEFT JOIN States AS st ON tbZ.state = st.StateId WHERE tbZ.zipcode = ?"),
                                 {QStringLiteral("83814")});
        QCOMPARE(rs.text(0), QStringLiteral("Coeur d'Alene|ID"));
        // The column the upkeep adds to older databases.
        db->execute(QStringLiteral("CREATE TABLE OldTemplate (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT(255))"));
        // The row is inserted before the column is added, as in an older database that already
        // holds layouts. The added column must then read 0 for it.
        db->execute(QStringLiteral("INSERT INTO OldTemplate (Name) VALUES ('a')"));
        cat.addColumn(QStringLiteral("OldTemplate"), QStringLiteral("MemoData"), QString::fromLatin1(DatabaseSchema::MemoDataDeclaration));
        QCOMPARE(scalarInt(*db, QStringLiteral("SELECT MemoData FROM OldTemplate")), 0);
    }

    void startingDatabaseIsNeverWrittenOverAnExistingFile()
    {
        const QString path = freshPath();
        // True means that the file was missing and has been written.
        QVERIFY(DatabaseSchema::writeStartingDatabaseIfMissing(path));
        {
            // The inner block closes the connection before the file's time and bytes are taken, so
            // closing it can't alter the file afterwards.
            auto db = Database::open(path);
            // Two changes that a rebuilt file would betray: the added client would vanish and the
            // deleted state TX would come back.
            db->execute(QStringLiteral("INSERT INTO Client (FName, Active) VALUES (?, 1)"), {QStringLiteral("Own row")});
            db->execute(QStringLiteral("DELETE FROM States WHERE StateID = 'TX'"));
        }
        const QDateTime modified = QFileInfo(path).lastModified();
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        f.close();

        QVERIFY(!DatabaseSchema::writeStartingDatabaseIfMissing(path)); // the second build
        // The two functions treat an existing file differently: the one above returns false, while
        // this one throws. Neither may touch the file.
        QVERIFY_THROWS_EXCEPTION(DbError, DatabaseSchema::createStartingDatabase(path));

        QVERIFY(f.open(QIODevice::ReadOnly));
        // Comparing all bytes and the time of change shows that the file was not even rewritten
        // with the same content.
        QCOMPARE(f.readAll(), bytes);
        QCOMPARE(QFileInfo(path).lastModified(), modified);
        auto db = Database::open(path);
        QCOMPARE(scalarInt(*db, QStringLiteral("SELECT count(*) FROM Client WHERE FName = 'Own row'")), 1);
        QCOMPARE(scalarInt(*db, QStringLiteral("SELECT count(*) FROM States WHERE StateID = 'TX'")), 0);
        // No stray temporary files beside it.
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList({QStringLiteral("*.new")}, QDir::Files | QDir::Hidden), QStringList());
    }

    void startingDatabaseLeavesAForeignFileAlone()
    {
        const QString path = freshPath();
        {
            // The inner block closes the file, so its text is on disk before the call that
            // follows.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a database");
        }
        // An existing file is enough for the answer false, even if it is no database. The content
        // must neither raise an error nor be replaced.
        QVERIFY(!DatabaseSchema::writeStartingDatabaseIfMissing(path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("not a database"));
    }

    void startingDatabaseNeedsAWritableFolder()
    {
        // None of the parent folders exist, and the function is not expected to create them.
        const QString path = m_dir.filePath(QStringLiteral("no/such/folder/Quorvale.mdb"));
        // Failure to write throws instead of returning false, because false already means that a
        // file is there. Nothing may remain at the path afterwards.
        QVERIFY_THROWS_EXCEPTION(DbError, DatabaseSchema::writeStartingDatabaseIfMissing(path));
        QVERIFY(!QFileInfo::exists(path));
    }
};

// The moc code is included after the class because the Q_OBJECT class is declared in this source
// file.
QTEST_MAIN(tst_DatabaseSchema)
#include "tst_DatabaseSchema.moc"
