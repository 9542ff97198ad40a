/*
 * Checks Catalogue, which reads the tables, views and columns of a SQLite database and changes
 * column definitions that SQLite itself can't alter in place. Each test makes a small database of
 * its own with makeDb(), changes it through Catalogue and then looks at it with plain SQL, so a
 * wrong result can't hide behind the class under test. The tests of widening and type changes care
 * most about what must stay the same: rows, ids, the AUTOINCREMENT counter, the column order,
 * defaults, indexes and views.
 */
#include <QtTest>

#include "platform/Catalogue.h"
#include "platform/Database.h"
#include "platform/DbTransaction.h"

class tst_Catalogue : public QObject {
    Q_OBJECT

private:
    // One folder serves all tests; m_counter gives each database its own name (c1.mdb, c2.mdb and
    // so on), so no test meets the tables of another.
    QTemporaryDir m_dir;
    int m_counter = 0;

    // The schema has one of each thing a rebuild could lose: an AUTOINCREMENT id, NOCASE columns,
    // NOT NULL with defaults, an index, a view that reads the table, and a column named Left,
    // which is an SQL keyword and needs its quotes.
    std::unique_ptr<Database> makeDb()
    {
        auto db = Database::create(m_dir.filePath(QStringLiteral("c%1.mdb").arg(++m_counter)));
        db->executeScript(QStringLiteral(
            "CREATE TABLE Client (ClientID INTEGER PRIMARY KEY AUTOINCREMENT, FileNo TEXT(50) COLLATE NOCASE, "
            "State TEXT(10) COLLATE NOCASE, Phone TEXT(20) COLLATE NOCASE NOT NULL DEFAULT '', "
            "Active BOOLEAN NOT NULL DEFAULT 0, Notes LONGTEXT COLLATE NOCASE, Amount CURRENCY NOT NULL DEFAULT 0);"
            "CREATE INDEX idx_Client_State ON Client (State);"
            "CREATE TABLE States (ID INTEGER PRIMARY KEY AUTOINCREMENT, StateID TEXT, StateName TEXT(50));"
            "CREATE TABLE TemplateFields (TemplateID INTEGER, ItemID INTEGER, ItemText TEXT(100), \"Left\" REAL);"
            "CREATE VIEW ClientStates AS SELECT c.FileNo, c.State, s.StateName FROM Client c "
            "LEFT JOIN States s ON c.State = s.StateID;"));
        return db;
    }

    // Gives predictable rows with ids from 1 in a new table: row 7 is F7 with state ST0 (7 % 7),
    // inactive, amount 70000. The quote in the notes would break any copy that pasted values into
    // SQL text. One transaction around the loop spares a commit for each row.
    static void addClients(Database& db, int n)
    {
        DbTransaction tx(db);
        for (int i = 1; i <= n; ++i)
            db.execute(QStringLiteral("INSERT INTO Client (FileNo, State, Phone, Active, Notes, Amount) VALUES (?, ?, ?, ?, ?, ?)"),
                       {QStringLiteral("F%1").arg(i), QStringLiteral("ST%1").arg(i % 7), QStringLiteral("555-%1").arg(i),
                        i % 2 == 0, QStringLiteral("O'Brien's note %1").arg(i), qint64(i) * 10000});
        tx.commit();
    }

    static QStringList columnNames(const Catalogue& cat, const QString& table)
    {
        QStringList names;
        for (const auto& c : cat.columns(table))
            names << c.name;
        return names;
    }

    // Keeps rows in the order of the query, so callers that compare two results need an ORDER BY.
    static QList<QVariantList> allRows(Database& db, const QString& sql)
    {
        QList<QVariantList> rows;
        Recordset rs = db.query(sql);
        for (auto& r : rs.fetchAll())
            rows.append(r);
        return rows;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void listsTablesViewsAndColumns()
    {
        auto db = makeDb();
        addClients(*db, 1); // makes sqlite_sequence, which is not listed
        Catalogue cat(*db);
        QCOMPARE(cat.tables(), (QStringList{QStringLiteral("Client"), QStringLiteral("States"), QStringLiteral("TemplateFields")}));
        QCOMPARE(cat.views(), QStringList{QStringLiteral("ClientStates")});
        // Names are given in other spellings than in the schema on purpose: lookups ignore case,
        // and a view does not count as a table.
        QVERIFY(cat.hasTable(QStringLiteral("client")));
        QVERIFY(cat.hasTable(QStringLiteral("TEMPLATEFIELDS")));
        QVERIFY(!cat.hasTable(QStringLiteral("ClientStates")));
        QVERIFY(cat.hasView(QStringLiteral("clientstates")));
        QVERIFY(!cat.hasTable(QStringLiteral("Users")));

        const auto cols = cat.columns(QStringLiteral("CLIENT"));
        QCOMPARE(cols.size(), 7);
        QCOMPARE(cols[0].name, QStringLiteral("ClientID"));
        QVERIFY(cols[0].primaryKey);
        QCOMPARE(cols[2].declaredType, QStringLiteral("TEXT(10)"));
        QCOMPARE(cols[3].notNull, true);
        QCOMPARE(cols[6].declaredType, QStringLiteral("CURRENCY"));
        QCOMPARE(cols[6].defaultValue.toString(), QStringLiteral("0"));
        QVERIFY(cat.hasColumn(QStringLiteral("client"), QStringLiteral("STATE")));
        QVERIFY(!cat.hasColumn(QStringLiteral("Client"), QStringLiteral("Zip")));
        QCOMPARE(cat.columns(QStringLiteral("ClientStates")).size(), 3);
        try {
            cat.columns(QStringLiteral("Nothing"));
            QFAIL("columns of a missing table");
        } catch (const DbError& e) {
            // The number is checked as well as the type, so another database error can't pass for
            // the missing table.
            QCOMPARE(e.number(), DbError::ItemNotFound);
        }
    }

    // The size is the one in the declaration. TEXT without a number counts as 255, while memo and
    // non-text columns give -1, which means that no limit applies. Only LONGTEXT is a memo here.
    void textSizes_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("memo");
        QTest::newRow("TEXT(10)") << "Client" << "State" << 10 << false;
        QTest::newRow("TEXT(50)") << "client" << "fileno" << 50 << false;
        QTest::newRow("TEXT") << "States" << "StateID" << 255 << false;
        QTest::newRow("LONGTEXT") << "Client" << "Notes" << -1 << true;
        QTest::newRow("INTEGER") << "Client" << "ClientID" << -1 << false;
        QTest::newRow("CURRENCY") << "Client" << "Amount" << -1 << false;
    }
    void textSizes()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(int, size);
        QFETCH(bool, memo);
        auto db = makeDb();
        Catalogue cat(*db);
        QCOMPARE(cat.textSize(table, column), size);
        QCOMPARE(cat.isMemo(table, column), memo);
    }

    void addColumnGivesExistingRowsTheDefault()
    {
        auto db = makeDb();
        addClients(*db, 3);
        Catalogue cat(*db);
        // The third argument is the whole definition after the name. The three rows already there
        // must read 0, not null, or the count below would be 0. Adding the column again and adding
        // to a missing table both throw.
        cat.addColumn(QStringLiteral("client"), QStringLiteral("MemoData"), QStringLiteral("INTEGER NULL DEFAULT 0"));
        QVERIFY(cat.hasColumn(QStringLiteral("Client"), QStringLiteral("memodata")));
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM Client WHERE MemoData = 0")).toLongLong(), 3);
        QVERIFY_THROWS_EXCEPTION(DbError, cat.addColumn(QStringLiteral("Client"), QStringLiteral("MemoData"), QStringLiteral("INTEGER")));
        QVERIFY_THROWS_EXCEPTION(DbError, cat.addColumn(QStringLiteral("Nope"), QStringLiteral("X"), QStringLiteral("INTEGER")));
    }

    void widenKeepsRowsIdsAndCounter()
    {
        auto db = makeDb();
        addClients(*db, 50);
        // The highest id left is 45, but sqlite_sequence still says 50. A rebuild that only copied
        // the rows would set the counter to 45 and hand out ids of deleted clients again.
        db->execute(QStringLiteral("DELETE FROM Client WHERE ClientID > 45")); // counter stands at 50
        // Ten characters fill the old TEXT(10) exactly, and the lower-case search below finds them
        // only if the column still ignores case.
        db->execute(QStringLiteral("UPDATE Client SET State = ? WHERE ClientID = 1"), {QStringLiteral("ABCDEFGHIJ")});
        Catalogue cat(*db);
        const QString sql = QStringLiteral("SELECT * FROM Client ORDER BY ClientID");
        const auto before = allRows(*db, sql);
        const QStringList order = columnNames(cat, QStringLiteral("Client"));
        const auto colsBefore = cat.columns(QStringLiteral("Client"));

        cat.widenTextColumn(QStringLiteral("client"), QStringLiteral("state"), 50);

        QCOMPARE(cat.textSize(QStringLiteral("Client"), QStringLiteral("State")), 50);
        QCOMPARE(allRows(*db, sql), before);                     // every row and id
        QCOMPARE(columnNames(cat, QStringLiteral("Client")), order); // same order
        const auto colsAfter = cat.columns(QStringLiteral("Client"));
        // State is skipped because its declared type is meant to differ; every other column must
        // keep its declaration.
        for (int i = 0; i < colsAfter.size(); ++i) {
            if (colsAfter[i].name == QLatin1String("State"))
                continue;
            QCOMPARE(colsAfter[i].declaredType, colsBefore[i].declaredType);
            QCOMPARE(colsAfter[i].notNull, colsBefore[i].notNull);
            QCOMPARE(colsAfter[i].defaultValue, colsBefore[i].defaultValue);
            QCOMPARE(colsAfter[i].primaryKey, colsBefore[i].primaryKey);
        }
        // The counter was kept: the next id is 51, not 46.
        db->execute(QStringLiteral("INSERT INTO Client (FileNo) VALUES ('new')"));
        QCOMPARE(db->lastInsertId(), 51);
        // Still compared ignoring case, the index is back, the view still works.
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM Client WHERE State = 'abcdefghij'")).toLongLong(), 1);
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'idx_Client_State'")).toLongLong(), 1);
        // 45 clients were left and one was added. States is empty, but the LEFT JOIN still gives a
        // row for each client, so the view must return 46.
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM ClientStates")).toLongLong(), 46);
        // The rebuild must finish any transaction it started itself, or later writes would
        // silently belong to it.
        QVERIFY(!db->inTransaction());
        // Defaults still apply to new rows.
        QCOMPARE(db->scalar(QStringLiteral("SELECT Phone || '|' || Active || '|' || Amount FROM Client WHERE ClientID = 51")).toString(),
                 QStringLiteral("|0|0"));
        QCOMPARE(db->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }

    // Sizes at or below the present one, for which the call must do nothing and throw nothing. The
    // last row asks for 50 on a plain TEXT column, which counts as 255 and so is already wider.
    void widenNeverNarrows_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("size");
        QTest::newRow("narrower") << "Client" << "FileNo" << 20;
        QTest::newRow("as wide") << "Client" << "FileNo" << 50;
        QTest::newRow("memo") << "Client" << "Notes" << 50;
        QTest::newRow("TEXT is 255") << "States" << "StateID" << 50;
    }
    void widenNeverNarrows()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(int, size);
        auto db = makeDb();
        addClients(*db, 3);
        // Joins the SQL of every table, index and view into one text. If it is the same before and
        // after, no declaration was touched.
        const QString schemaSql = QStringLiteral("SELECT group_concat(sql, ';') FROM sqlite_master");
        const QString before = db->scalar(schemaSql).toString();
        Catalogue cat(*db);
        cat.widenTextColumn(table, column, size);
        QCOMPARE(db->scalar(schemaSql).toString(), before);
    }

    void widenRefusesUnknownColumn()
    {
        auto db = makeDb();
        Catalogue cat(*db);
        // Unlike a size that is too small, an unknown column or table is an error and not a call
        // to ignore.
        QVERIFY_THROWS_EXCEPTION(DbError, cat.widenTextColumn(QStringLiteral("Client"), QStringLiteral("Zip"), 50));
        QVERIFY_THROWS_EXCEPTION(DbError, cat.widenTextColumn(QStringLiteral("Nope"), QStringLiteral("State"), 50));
    }

    void widenInsideRolledBackTransactionLeavesTableAsItWas()
    {
        auto db = makeDb();
        addClients(*db, 5);
        Catalogue cat(*db);
        {
            // tx leaves the block without commit() and so rolls back. The widening has to join the
            // transaction that is already open: had it committed by itself, the size would stay 50
            // below instead of returning to 10.
            DbTransaction tx(*db);
            cat.widenTextColumn(QStringLiteral("Client"), QStringLiteral("State"), 50);
            QCOMPARE(cat.textSize(QStringLiteral("Client"), QStringLiteral("State")), 50);
        }
        QCOMPARE(cat.textSize(QStringLiteral("Client"), QStringLiteral("State")), 10);
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM Client")).toLongLong(), 5);
    }

    void widenWithQuotedNamesAndTableWithoutCounter()
    {
        auto db = makeDb();
        // Commas stand inside a quoted name, a default and the parentheses of TEXT(5)-style
        // declarations' neighbour CHECK, next to the commas that really separate columns. Finding
        // the column by splitting the SQL at each comma would cut these apart.
        db->execute(QStringLiteral("CREATE TABLE [Odd Name] (\"Col, one\" TEXT(5) NOT NULL DEFAULT 'a,b', [Two] TEXT(5), "
                                   "CHECK (length(\"Col, one\") < 100))"));
        db->execute(QStringLiteral("INSERT INTO [Odd Name] VALUES ('x', 'y')"));
        Catalogue cat(*db);
        cat.widenTextColumn(QStringLiteral("odd name"), QStringLiteral("COL, ONE"), 60);
        QCOMPARE(cat.textSize(QStringLiteral("Odd Name"), QStringLiteral("Col, one")), 60);
        QCOMPARE(cat.textSize(QStringLiteral("Odd Name"), QStringLiteral("Two")), 5);
        db->execute(QStringLiteral("INSERT INTO [Odd Name] (Two) VALUES ('z')"));
        // The default is put to use by a row that names only Two; it must arrive as a,b in one
        // piece.
        QCOMPARE(db->scalar(QStringLiteral("SELECT \"Col, one\" FROM [Odd Name] WHERE Two = 'z'")).toString(), QStringLiteral("a,b"));
        // The column was declared without a collation, under which 'X' would not match 'x'. One
        // match shows that a widened column compares ignoring case.
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM [Odd Name] WHERE \"Col, one\" = 'X'")).toLongLong(), 1);
        QVERIFY(!cat.hasTable(QStringLiteral("sqlite_sequence"))); // internal tables are not listed
        // This table has no AUTOINCREMENT, so the step that keeps the counter must not make an
        // entry for it.
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM sqlite_sequence WHERE name = 'Odd Name'")).toLongLong(), 0);
    }

    void changeColumnTypeToMemo()
    {
        auto db = makeDb();
        {
            DbTransaction tx(*db);
            // Item ids run from 11 to 28. The first text is 0012, which looks like a number, and
            // the others are Order of1 to Order of17.
            for (int i = 0; i < 18; ++i)
                db->execute(QStringLiteral("INSERT INTO TemplateFields VALUES (1, ?, ?, ?)"),
                            {11 + i, i == 0 ? QStringLiteral("0012") : QStringLiteral("Order of%1").arg(i), 6120.5});
            tx.commit();
        }
        Catalogue cat(*db);
        QVERIFY(!cat.isMemo(QStringLiteral("TemplateFields"), QStringLiteral("ItemText")));
        // Memo is turned into LONGTEXT. SQLite picks the affinity from the declared name: one that
        // contains TEXT keeps text, whereas a column declared as MEMO would be numeric and store
        // 0012 as 12.
        cat.changeColumnType(QStringLiteral("TemplateFields"), QStringLiteral("ItemText"), QStringLiteral("Memo"));
        QVERIFY(cat.isMemo(QStringLiteral("TemplateFields"), QStringLiteral("ItemText")));
        QCOMPARE(cat.columns(QStringLiteral("TemplateFields"))[2].declaredType, QStringLiteral("LONGTEXT"));
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM TemplateFields")).toLongLong(), 18);
        // Text stays text (no numeric affinity turning "0012" into 12).
        QCOMPARE(db->scalar(QStringLiteral("SELECT ItemText FROM TemplateFields WHERE ItemID = 11")).toString(), QStringLiteral("0012"));
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM TemplateFields WHERE ItemText = 'ORDER OF5'")).toLongLong(), 1);
        QCOMPARE(db->scalar(QStringLiteral("SELECT \"Left\" FROM TemplateFields WHERE ItemID = 12")).toDouble(), 6120.5);
        // ClientID is the primary key that supplies the row ids, so changing its type is refused.
        QVERIFY_THROWS_EXCEPTION(DbError, cat.changeColumnType(QStringLiteral("Client"), QStringLiteral("ClientID"), QStringLiteral("TEXT")));
    }

    void dropTableAndView()
    {
        auto db = makeDb();
        Catalogue cat(*db);
        cat.dropView(QStringLiteral("clientstates"));
        QVERIFY(!cat.hasView(QStringLiteral("ClientStates")));
        cat.dropView(QStringLiteral("clientstates")); // absent: nothing happens
        cat.dropTable(QStringLiteral("STATES"));
        QVERIFY(!cat.hasTable(QStringLiteral("States")));
        // Dropping a table that is already gone must not throw, the same as for the view above, so
        // callers need not ask first.
        cat.dropTable(QStringLiteral("States"));
        // A quote inside a name is doubled and the whole put in quotes, so a"b stays one
        // identifier instead of ending after the a.
        QCOMPARE(Catalogue::quoteIdentifier(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
    }
};

QTEST_MAIN(tst_Catalogue)
#include "tst_Catalogue.moc"
