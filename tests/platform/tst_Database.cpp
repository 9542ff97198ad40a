/*
 * Runs the database layer against real SQLite files, from opening and refusing files through typed
 * reads, money sums and transactions to locking between connections. Each test makes its own files
 * in one shared temporary folder, writes through execute(), reads back through scalar() or a
 * Recordset, and checks both the value and the kind of DbError. The tests share only that folder
 * and a counter for file names, so none needs another to have run first. Several open a second
 * connection, or ask SQLite directly, to see what a single connection would hide. A failed check
 * returns from its test at once, so clean-up that must happen sits in scope guards and
 * destructors.
 */
#include <QtTest>

#include "platform/Currency.h"
#include "platform/Database.h"
#include "platform/DbTransaction.h"
#include "support/FileSizeLimit.h"

#include <sqlite3.h>

#include <QProcess>
#include <cerrno>
#include <cstring>
#include <memory>

#include <random>
#include <stdexcept>
#include <unistd.h>

class tst_Database : public QObject {
    Q_OBJECT

private:
    // Deleted with its contents when the test object goes, so a file left undeletable in it would
    // survive the run.
    QTemporaryDir m_dir;
    // Counts up over the whole run and is not reset between tests or data rows, so no two calls of
    // freshPath() give the same name.
    int m_counter = 0;

    // Gives a name only and makes no file, which is what create() needs, since it refuses a path
    // that exists. The first call returns db1.mdb, the next db2.mdb.
    QString freshPath() { return m_dir.filePath(QStringLiteral("db%1.mdb").arg(++m_counter)); }

    // A database with a small table shaped like the program's client table.
    std::unique_ptr<Database> makeDb()
    {
        auto db = Database::create(freshPath());
        // The declarations matter to the tests: NOCASE makes text comparisons ignore case,
        // AUTOINCREMENT stops IDs from being reused, NOT NULL DEFAULT 0 lets an insert omit Amount
        // and Active but not set them to NULL, and names such as CURRENCY or TEXT(50) are read
        // back through declaredType(). Changing one breaks checks further down.
        db->execute(QStringLiteral(
            "CREATE TABLE People (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT(50) COLLATE NOCASE, "
            "City TEXT(50) COLLATE NOCASE, Memo LONGTEXT COLLATE NOCASE, Amount CURRENCY NOT NULL DEFAULT 0, "
            "Opened DATETIME, Active BOOLEAN NOT NULL DEFAULT 0, Pos REAL)"));
        return db;
    }

    static qint64 count(Database& db, const QString& table)
    {
        // A table name cannot be a bound parameter, so it is joined into the SQL unquoted. Pass
        // only fixed names that are plain identifiers.
        return db.scalar(QStringLiteral("SELECT count(*) FROM ") + table).toLongLong();
    }

private Q_SLOTS:
    // Qt Test calls this before the first test and runs none of them if it fails, so the others
    // may use m_dir unchecked.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // ---- failures of the disk -----------------------------------------

    void writeThatTheSystemRefusesSaysWhy_data()
    {
        // Qt Test runs the slot of the same name without _data once for each row. The expected
        // texts are built with strerror(), so they follow the C library's wording and the current
        // locale instead of a fixed English sentence.
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("said");
        QTest::newRow("made immutable while open")
            << QStringLiteral("immutable")
            << QStringLiteral("disk I/O error: the file is write-protected (%1)")
                   .arg(QString::fromLocal8Bit(std::strerror(EPERM)));
        // Growing past a size limit gives EFBIG, and here the expected message holds the system's
        // reason alone, without the remark on write protection that goes with EPERM.
        QTest::newRow("file size limit")
            << QStringLiteral("size limit")
            << QStringLiteral("disk I/O error (%1)").arg(QString::fromLocal8Bit(std::strerror(EFBIG)));
    }
    void writeThatTheSystemRefusesSaysWhy()
    {
        QFETCH(QString, refusal);
        QFETCH(QString, said);
        // The row's tag becomes part of the file name, spaces included. That is harmless to chattr
        // below, as QProcess passes each list entry as one argument and no shell splits it.
        const QString path = m_dir.filePath(QStringLiteral("refused-") + QTest::currentDataTag() + QStringLiteral(".mdb"));
        auto db = Database::create(path);
        db->execute(QStringLiteral("CREATE TABLE t (x TEXT)"));
        db->execute(QStringLiteral("INSERT INTO t VALUES (?)"), {QString(100, u'a')});
        const QByteArray file = QFile::encodeName(path);
        // Declared outside the branches so that the limit is still held when the insert further
        // down runs.
        std::unique_ptr<FileSizeLimit> limit;
        if (refusal == QLatin1String("immutable")) {
            // Setting the immutable flag is a privileged operation, so an ordinary user skips this
            // row and runs only the one with the size limit.
            if (::geteuid() != 0)
                QSKIP("making a file immutable needs root");
            QCOMPARE(QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}), 0);
        } else {
            // The limit equals the file's present size: pages already there could still be
            // rewritten, but the file cannot grow by a byte.
            limit = std::make_unique<FileSizeLimit>(QFileInfo(path).size());
            QVERIFY(limit->isActive());
        }
        // Runs on every way out, including the early return of a failed check. While the flag is
        // set not even root can delete the file, and the temporary folder could not be removed. As
        // a later local than db, it also runs before the connection closes.
        const auto back = qScopeGuard([&] {
            if (refusal == QLatin1String("immutable"))
                QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path});
        });
        try {
            // The 20000 characters far exceed the free room beside the 100-character row. With
            // SQLite's default pages of 4096 bytes they need about five more, so this insert must
            // make the file longer.
            db->execute(QStringLiteral("INSERT INTO t VALUES (?)"), {QString(20000, u'b')});
            QFAIL("a write the system refuses succeeded");
        } catch (const DbError& e) {
            QVERIFY2(e.description().contains(said), qPrintable(e.description()));
        }
    }

    // ---- opening --------------------------------------------------------

    void openMissingFileFailsAndCreatesNothing_data()
    {
        QTest::addColumn<QString>("relative");
        // The first row lacks only the file, the second its folder as well. Both must give the
        // same error number, though the system calls beneath them could fail in different ways.
        QTest::newRow("file") << QStringLiteral("missing.mdb");
        QTest::newRow("in missing folder") << QStringLiteral("nofolder/missing.mdb");
    }
    void openMissingFileFailsAndCreatesNothing()
    {
        QFETCH(QString, relative);
        const QString path = m_dir.filePath(relative);
        try {
            Database::open(path);
            QFAIL("opening a missing file succeeded");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), DbError::FileNotFound);
            // The message has to name the full path, so that a user can tell which file was looked
            // for.
            QVERIFY(e.description().contains(path));
        }
        // SQLite can create a missing file when it opens one, so the error alone does not prove
        // that nothing was left behind. The journal is looked for too.
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(!QFileInfo::exists(path + QStringLiteral("-journal")));
    }

    void openRefusesFileThatIsNoDatabase_data()
    {
        QTest::addColumn<QByteArray>("content");
        // This text is shorter than the 100-byte header of an SQLite file, while the next row is
        // long enough to fill a header and more with the wrong bytes.
        QTest::newRow("text") << QByteArray("This is a letter to the bank, not a database.\r\n");
        QTest::newRow("long text") << QByteArray(8192, 'x');
        // SQLite itself takes a file of zero bytes for a new, empty database, so this row passes
        // only if open() refuses such a file on its own account.
        QTest::newRow("empty") << QByteArray();
    }
    void openRefusesFileThatIsNoDatabase()
    {
        QFETCH(QByteArray, content);
        const QString path = freshPath();
        {
            // The inner scope closes the file, and so flushes it, before the database layer opens
            // it.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        try {
            Database::open(path);
            QFAIL("a file that is no database was opened");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), DbError::NotADatabase);
            QVERIFY(!e.description().isEmpty());
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), content); // left as it was
    }

    void openRefusesWriteProtectedFile()
    {
        // Permission bits do not stop root, so the open would succeed and the test would fail for
        // no good reason.
        if (::geteuid() == 0)
            QSKIP("the superuser may write any file");
        const QString path = freshPath();
        { auto db = Database::create(path); db->execute(QStringLiteral("CREATE TABLE T (x)")); }
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
        try {
            // SQLite falls back to a read-only connection when it is asked for write access and
            // does not get it. The test demands an error at opening instead, before a user has
            // typed changes that cannot be saved.
            Database::open(path);
            QFAIL("a write-protected file was opened");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), DbError::AccessDenied);
        }
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    void createRefusesExistingFile()
    {
        const QString path = freshPath();
        { auto db = Database::create(path); db->execute(QStringLiteral("CREATE TABLE T (x)")); db->execute(QStringLiteral("INSERT INTO T VALUES (1)")); }
        try {
            Database::create(path);
            QFAIL("create() overwrote a file");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), DbError::FileExists);
        }
        // Opening the file again and finding its one row shows that create() refused before it
        // emptied or altered anything.
        auto db = Database::open(path);
        QCOMPARE(count(*db, QStringLiteral("T")), 1);
        QCOMPARE(db->path(), path);
        QVERIFY(db->handle());
    }

    // ---- text: apostrophes and case ---------------------------------------

    void apostrophesRoundTrip_data()
    {
        // Each row gives a text to insert, a text to replace it with and a piece of the first for
        // a LIKE search. The fragment must occur in value and hold no % or _, which LIKE would
        // read as wildcards. The changed text must differ from value by more than case, or the
        // last search for the old name would still find it.
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("changed");
        QTest::addColumn<QString>("fragment");
        QTest::newRow("name") << QStringLiteral("O'Brien") << QStringLiteral("O'Brien-D'Arcy") << QStringLiteral("'Bri");
        QTest::newRow("memo") << QStringLiteral("Client's retainer") << QStringLiteral("Clients' retainers") << QStringLiteral("t's r");
        QTest::newRow("city") << QStringLiteral("Coeur d'Alene") << QStringLiteral("Coeur d'Alene's") << QStringLiteral("d'Al");
        // Joined into the SQL, this value would end the string literal and drop the table. Bound
        // as a parameter it is plain text and comes back unchanged.
        QTest::newRow("quotes and semicolon") << QStringLiteral("x'); DROP TABLE People; --") << QStringLiteral("\"a\" 'b'") << QStringLiteral("');");
    }
    void apostrophesRoundTrip()
    {
        QFETCH(QString, value);
        QFETCH(QString, changed);
        QFETCH(QString, fragment);
        auto db = makeDb();
        QCOMPARE(db->execute(QStringLiteral("INSERT INTO People (Name, City, Memo) VALUES (?, ?, ?)"), {value, value, value}), 1);
        // Read straight after the insert, because another insert on the same connection would
        // replace it.
        const qint64 id = db->lastInsertId();

        Recordset eq = db->query(QStringLiteral("SELECT ID, Name, City, Memo FROM People WHERE Name = ?"), {value});
        QVERIFY(!eq.eof());
        QCOMPARE(eq.integer(QStringLiteral("ID")), id);
        QCOMPARE(eq.text(QStringLiteral("Name")), value);
        // The column is City and the next one Memo: fields are found by name whatever the case of
        // the letters.
        QCOMPARE(eq.text(QStringLiteral("city")), value);
        QCOMPARE(eq.text(QStringLiteral("MEMO")), value);

        Recordset like = db->query(QStringLiteral("SELECT Name FROM People WHERE Memo LIKE ?"),
                                   {QStringLiteral("%") + fragment + QStringLiteral("%")});
        QVERIFY(!like.eof());
        QCOMPARE(like.text(0), value);

        // Parameters are matched by position, so the new text goes in twice for the two SET
        // clauses and the old one last for WHERE. The result 1 is the number of rows changed.
        QCOMPARE(db->execute(QStringLiteral("UPDATE People SET Name = ?, City = ? WHERE Name = ?"), {changed, changed, value}), 1);
        QCOMPARE(db->scalar(QStringLiteral("SELECT Name FROM People WHERE ID = ?"), {id}).toString(), changed);
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM People WHERE City = ?"), {changed}).toLongLong(), 1);
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM People WHERE Name = ?"), {value}).toLongLong(), 0);
        QCOMPARE(count(*db, QStringLiteral("People")), 1); // nothing was dropped or added
    }

    void textComparesIgnoringCase()
    {
        auto db = makeDb();
        // Plain ASCII names, the only letters that SQLite's built-in NOCASE folds. Nothing here
        // covers accented ones.
        db->execute(QStringLiteral("INSERT INTO People (Name, City) VALUES (?, ?)"), {QStringLiteral("Smith"), QStringLiteral("Boise")});
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM People WHERE Name = ?"), {QStringLiteral("SMITH")}).toLongLong(), 1);
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM People WHERE Name = 'smith'")).toLongLong(), 1);
        // IN compares with the collation of its left side, here the NOCASE of the City column, so
        // the bound bOISE finds Boise.
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM People WHERE City IN (?)"), {QStringLiteral("bOISE")}).toLongLong(), 1);
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM People WHERE Name LIKE ?"), {QStringLiteral("sm%")}).toLongLong(), 1);
        // A different spelling must still miss, or a comparison that matched everything would pass
        // the lines above.
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM People WHERE Name = ?"), {QStringLiteral("Smyth")}).toLongLong(), 0);
        // Grouping and ordering ignore case too.
        db->execute(QStringLiteral("INSERT INTO People (Name) VALUES ('SMITH')"));
        // DISTINCT uses the column's collation as well, so the two rows Smith and SMITH count as
        // one.
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(DISTINCT Name) FROM People")).toLongLong(), 1);
    }

    // ---- money ---------------------------------------------------------------

    void millionAmountsSumExactly()
    {
        auto db = Database::create(freshPath());
        db->execute(QStringLiteral("CREATE TABLE Trans (TransID INTEGER PRIMARY KEY AUTOINCREMENT, "
                                   "Debit CURRENCY NOT NULL DEFAULT 0, Deposit CURRENCY NOT NULL DEFAULT 0)"));
        // A fixed seed makes a failure repeatable on the same standard library. Distributions may
        // draw differently on another one, which does no harm, as the expected sums are added up
        // alongside the inserts.
        std::mt19937_64 rng(20240611);
        // Whole cents up to 99,999.99, as 1/10000 units.
        std::uniform_int_distribution<qint64> cents(1, 9999999);
        std::bernoulli_distribution isDeposit(0.4);
        // Kept in integer units, so the expected totals carry no rounding. Even a million draws of
        // the largest amount, 999,999,900 units each, reach only 999,999,900,000,000, far below
        // the qint64 limit of about 9.2 * 10^18.
        qint64 deposits = 0;
        qint64 debits = 0;
        const int n = 1000000;
        {
            // One transaction for all the inserts. Without it each would commit by itself and wait
            // for the disk a million times.
            DbTransaction tx(*db);
            // Built once outside the loop, so each insert passes an unchanged text and a statement
            // prepared for it can be used again.
            const QString insertDeposit = QStringLiteral("INSERT INTO Trans (Deposit) VALUES (?)");
            const QString insertDebit = QStringLiteral("INSERT INTO Trans (Debit) VALUES (?)");
            for (int i = 0; i < n; ++i) {
                // A draw of 1234 cents becomes 123400 units, that is 12.34, so the last two of the
                // four decimal places are zero.
                const Currency amount = Currency::fromUnits(cents(rng) * 100);
                if (isDeposit(rng)) {
                    deposits += amount.units();
                    db->execute(insertDeposit, {QVariant::fromValue(amount)});
                } else {
                    debits += amount.units();
                    db->execute(insertDebit, {QVariant::fromValue(amount)});
                }
            }
            tx.commit();
        }
        QCOMPARE(count(*db, QStringLiteral("Trans")), qint64(n));
        // SQLite's Sum() stays an integer while every value it adds is an integer. A single amount
        // stored as a real would turn the total into floating point, which the type check below
        // would catch.
        Recordset rs = db->query(QStringLiteral("SELECT Sum(Deposit), Sum(Debit), Sum(Deposit) - Sum(Debit) AS Balance FROM Trans"));
        QCOMPARE(rs.currency(0).units(), deposits);
        QCOMPARE(rs.currency(1).units(), debits);
        QCOMPARE(rs.currency(QStringLiteral("balance")).units(), deposits - debits);
        QCOMPARE(rs.value(2).metaType().id(), QMetaType::LongLong); // an exact integer, not a real
        // Unwritten currency columns read 0, never Null.
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM Trans WHERE Debit IS NULL OR Deposit IS NULL")).toLongLong(), 0);
    }

    void currencyReadRefusesInexactValues()
    {
        auto db = makeDb();
        // The numbers stand for raw stored units, not for amounts of money. 12.5 units is no whole
        // number and 'abc' no number at all, so both throw. NULL reads as 0, and 1.0e4, though a
        // real, is exactly 10000 units, or 1.0000.
        Recordset rs = db->query(QStringLiteral("SELECT 12.5 AS a, 'abc' AS b, NULL AS c, 1.0e4 AS d"));
        QVERIFY_THROWS_EXCEPTION(DbError, rs.currency(0));
        QVERIFY_THROWS_EXCEPTION(DbError, rs.currency(1));
        QCOMPARE(rs.currency(2).units(), 0);
        QCOMPARE(rs.currency(3).units(), 10000);
    }

    // ---- parameters and typed reads --------------------------------------------

    void bindsAndReadsEveryType()
    {
        auto db = makeDb();
        const QDate opened(2023, 2, 28);
        // Sets apart values that are easily confused: a null QString against an invalid QVariant,
        // and a negative amount with four decimals, -123456 units or -12.3456.
        db->execute(QStringLiteral("INSERT INTO People (Name, City, Memo, Amount, Opened, Active, Pos) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {QString(), QVariant(), QStringLiteral("line 1\r\nline 2"), QVariant::fromValue(Currency::fromUnits(-123456)),
                     opened, true, 1234.5});
        Recordset rs = db->query(QStringLiteral("SELECT * FROM People"));
        QVERIFY(!rs.isEmpty());
        QVERIFY(!rs.isNull(QStringLiteral("Name")));                 // a null QString is empty text
        QCOMPARE(rs.value(QStringLiteral("Name")).toString(), QString());
        QVERIFY(rs.isNull(QStringLiteral("City")));                  // an invalid QVariant is NULL
        // text() gives an empty string for NULL, so it cannot tell the two fields apart. A caller
        // who needs the difference must ask isNull().
        QCOMPARE(rs.text(QStringLiteral("City")), QString());
        QCOMPARE(rs.text(QStringLiteral("Memo")), QStringLiteral("line 1\r\nline 2"));
        QCOMPARE(rs.currency(QStringLiteral("Amount")), Currency::fromUnits(-123456));
        // value() shows what is stored, here ISO text for the date and below it the integer 1 for
        // true, while date() and boolean() convert it.
        QCOMPARE(rs.value(QStringLiteral("Opened")).toString(), QStringLiteral("2023-02-28"));
        QCOMPARE(rs.date(QStringLiteral("Opened")), opened);
        QCOMPARE(rs.boolean(QStringLiteral("Active")), true);
        QCOMPARE(rs.value(QStringLiteral("Active")).toLongLong(), 1);
        QCOMPARE(rs.real(QStringLiteral("Pos")), 1234.5);
        const int amount = rs.fieldIndex(QStringLiteral("amount"));
        // The declared type comes back as written in CREATE TABLE, length included, as TEXT(50)
        // shows below. typedValue() gives a Currency, a date or a bool for the columns declared as
        // such, where value() gives only the stored form.
        QCOMPARE(rs.declaredType(amount), QStringLiteral("CURRENCY"));
        QCOMPARE(rs.typedValue(amount).value<Currency>(), Currency::fromUnits(-123456));
        QCOMPARE(rs.typedValue(rs.fieldIndex(QStringLiteral("Opened"))).toDate(), opened);
        QCOMPARE(rs.typedValue(rs.fieldIndex(QStringLiteral("Active"))).toBool(), true);
        QCOMPARE(rs.declaredType(rs.fieldIndex(QStringLiteral("Name"))), QStringLiteral("TEXT(50)"));
        QCOMPARE(rs.declaredType(rs.fieldIndex(QStringLiteral("Memo"))), QStringLiteral("LONGTEXT"));

        // The last second but one of a year, with each part at two digits. It is stored as text
        // with a space between date and time, no T and no fraction.
        const QDateTime at(QDate(2024, 12, 31), QTime(23, 59, 58));
        QCOMPARE(db->scalar(QStringLiteral("SELECT ?"), {at}).toString(), QStringLiteral("2024-12-31 23:59:58"));
        // 9007199254740993 is 2^53 + 1, the first positive integer a double cannot hold. Passed
        // through one it would come back as 9007199254740992.
        Recordset t = db->query(QStringLiteral("SELECT ? AS at, ? AS d, ? AS big, ? AS no, ? AS none"),
                                {at, QDate(), qint64(9007199254740993LL), false, QVariant::fromValue(nullptr)});
        QCOMPARE(t.dateTime(0), at);
        // date() on a text that also has a time gives just the day.
        QCOMPARE(t.date(0), at.date());
        // A null QDate is bound as NULL, unlike a null QString, which is bound as empty text.
        QVERIFY(t.isNull(1));
        QVERIFY(!t.date(1).isValid());
        QCOMPARE(t.integer(2), qint64(9007199254740993LL)); // no detour through double
        QCOMPARE(t.value(3).toLongLong(), 0);
        QVERIFY(t.isNull(4));
        QCOMPARE(t.declaredType(0), QString()); // an expression has no declared type
    }

    void refusesWrongParameters()
    {
        auto db = makeDb();
        try {
            // SQLite treats a placeholder without a value as NULL, so without this check the row
            // would be stored with an empty City and no error.
            db->execute(QStringLiteral("INSERT INTO People (Name, City) VALUES (?, ?)"), {QStringLiteral("only one")});
            QFAIL("a missing parameter was accepted");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), DbError::ParameterMismatch);
        }
        QVERIFY_THROWS_EXCEPTION(DbError, db->execute(QStringLiteral("INSERT INTO People (Name) VALUES (?)"),
                                                      {QStringLiteral("a"), QStringLiteral("b")}));
        // A string list has no SQLite form, so it must be refused rather than stored as something
        // else.
        QVERIFY_THROWS_EXCEPTION(DbError, db->execute(QStringLiteral("INSERT INTO People (Name) VALUES (?)"),
                                                      {QVariant::fromValue(QStringList{QStringLiteral("x")})}));
        // None of the three refused calls may have run, not even in part.
        QCOMPARE(count(*db, QStringLiteral("People")), 0);
        // The statement stays usable after a refused binding.
        QCOMPARE(db->execute(QStringLiteral("INSERT INTO People (Name) VALUES (?)"), {QStringLiteral("a")}), 1);
    }

    void sqlFailuresCarryNumberAndDescription()
    {
        auto db = makeDb();
        try {
            // The text cannot be parsed, so query() throws before there is a recordset to hand
            // back.
            db->query(QStringLiteral("SELEC * FROM People"));
            QFAIL("bad SQL was accepted");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), DbError::CommandError);
            QVERIFY(e.description().contains(QStringLiteral("syntax error")));
            // what() holds the same description as UTF-8, so code that catches a plain
            // std::exception loses nothing but the number.
            QCOMPARE(QString::fromUtf8(e.what()), e.description());
        }
        try {
            db->execute(QStringLiteral("SELECT * FROM NoSuchTable"));
            QFAIL("a missing table was accepted");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), DbError::CommandError);
            QVERIFY(e.description().contains(QStringLiteral("NoSuchTable")));
        }
        try {
            db->execute(QStringLiteral("INSERT INTO People (ID, Name) VALUES (1, 'a')"));
            // The insert before this one succeeds and stays, as no transaction surrounds the pair.
            // Only the repeated ID 1 is refused.
            db->execute(QStringLiteral("INSERT INTO People (ID, Name) VALUES (1, 'b')"));
            QFAIL("a duplicate key was accepted");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), DbError::IntegrityViolation);
        }
        // A text with two statements is refused as a whole. The count below must still be 1: it
        // would be 2 if only the insert had run and 0 if both had.
        QVERIFY_THROWS_EXCEPTION(DbError, db->execute(QStringLiteral("INSERT INTO People (Name) VALUES ('a'); DELETE FROM People")));
        QCOMPARE(count(*db, QStringLiteral("People")), 1);
    }

    void executeCountsChangedRows()
    {
        auto db = makeDb();
        for (int i = 0; i < 5; ++i)
            QCOMPARE(db->execute(QStringLiteral("INSERT INTO People (Name) VALUES (?)"), {QStringLiteral("n%1").arg(i)}), 1);
        // The IDs are 1 to 5, so the condition picks 3, 4 and 5.
        QCOMPARE(db->execute(QStringLiteral("UPDATE People SET Active = 1 WHERE ID > 2")), 3);
        // SQLite's own change counter is left alone by CREATE TABLE and would still say 3 from the
        // update above. execute() has to report 0 for a statement that changes no rows.
        QCOMPARE(db->execute(QStringLiteral("CREATE TABLE Other (x)")), 0);
        QCOMPARE(db->execute(QStringLiteral("DELETE FROM People WHERE ID = -1")), 0);
        // SQLite empties a table by a shortcut when there is no WHERE, and the rows must be
        // counted all the same.
        QCOMPARE(db->execute(QStringLiteral("DELETE FROM People")), 5);
    }

    // ---- AutoNumber ----------------------------------------------------------

    void autoNumberIsNotReused()
    {
        auto db = makeDb();
        QList<qint64> ids;
        for (int i = 0; i < 3; ++i) {
            db->execute(QStringLiteral("INSERT INTO People (Name) VALUES (?)"), {QStringLiteral("c%1").arg(i)});
            ids.append(db->lastInsertId());
        }
        QCOMPARE(ids, (QList<qint64>{1, 2, 3}));
        // Removing the highest ID is the telling case. A plain INTEGER PRIMARY KEY takes the
        // largest ID present plus one and would hand out 3 again, while AUTOINCREMENT remembers
        // the 3 and gives 4.
        db->execute(QStringLiteral("DELETE FROM People WHERE ID = ?"), {ids.last()});
        db->execute(QStringLiteral("INSERT INTO People (Name) VALUES ('d')"));
        QCOMPARE(db->lastInsertId(), 4);
        QCOMPARE(db->scalar(QStringLiteral("SELECT max(ID) FROM People")).toLongLong(), 4);
        // With the table empty, a plain key would begin again at 1.
        db->execute(QStringLiteral("DELETE FROM People"));
        db->execute(QStringLiteral("INSERT INTO People (Name) VALUES ('e')"));
        QCOMPARE(db->lastInsertId(), 5);
        // And across connections.
        const QString path = db->path();
        // Closes the first connection, so that the 6 below can only come from the counter SQLite
        // keeps in the file.
        db.reset();
        auto again = Database::open(path);
        again->execute(QStringLiteral("DELETE FROM People"));
        again->execute(QStringLiteral("INSERT INTO People (Name) VALUES ('f')"));
        QCOMPARE(again->lastInsertId(), 6);
    }

    // ---- transactions -----------------------------------------------------------

    void transactionRollsBackOnException()
    {
        auto db = makeDb();
        try {
            // tx leaves scope while the exception is on its way to the handler, and its destructor
            // rolls back. By the time the check after the handler runs, both rows must be gone.
            DbTransaction tx(*db);
            db->execute(QStringLiteral("INSERT INTO People (Name) VALUES ('a')"));
            db->execute(QStringLiteral("INSERT INTO People (Name) VALUES ('b')"));
            throw std::runtime_error("failure in the middle of a save");
        } catch (const std::runtime_error&) {
        }
        QVERIFY(!db->inTransaction());
        QCOMPARE(count(*db, QStringLiteral("People")), 0);

        // A failing statement inside a save: nothing of the save lands.
        try {
            DbTransaction tx(*db);
            db->execute(QStringLiteral("INSERT INTO People (Name) VALUES ('a')"));
            // The column's default applies only when Amount is left out. An explicit NULL breaks
            // the constraint and throws, so commit() is not reached and the row before it is
            // undone too.
            db->execute(QStringLiteral("INSERT INTO People (Amount) VALUES (NULL)")); // NOT NULL
            tx.commit();
            QFAIL("the failing insert did not throw");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), DbError::IntegrityViolation);
        }
        QCOMPARE(count(*db, QStringLiteral("People")), 0);

        {
            DbTransaction tx(*db);
            QVERIFY(db->inTransaction());
            db->execute(QStringLiteral("INSERT INTO People (Name) VALUES ('kept')"));
            // After commit() the destructor must leave the saved row alone, which the count behind
            // the block confirms.
            tx.commit();
        }
        QCOMPARE(count(*db, QStringLiteral("People")), 1);
    }

    void nestedTransactionsUseSavepoints()
    {
        auto db = makeDb();
        {
            DbTransaction outer(*db);
            db->execute(QStringLiteral("INSERT INTO People (Name) VALUES ('outer')"));
            {
                // Leaves scope without a commit, so the work goes back to where this object began
                // and the outer row stays.
                DbTransaction inner(*db);
                QVERIFY(inner.isNested());
                db->execute(QStringLiteral("INSERT INTO People (Name) VALUES ('inner, undone')"));
            } // rolled back: only the inner row goes
            {
                DbTransaction inner(*db);
                db->execute(QStringLiteral("INSERT INTO People (Name) VALUES ('inner, kept')"));
                inner.commit();
            }
            // Committing an inner transaction ends only its own level. Nothing is final until
            // outer.commit().
            QVERIFY(db->inTransaction());
            outer.commit();
        }
        // The outer row and the second inner row remain, the first inner row does not.
        QCOMPARE(count(*db, QStringLiteral("People")), 2);
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM People WHERE Name LIKE '%undone'")).toLongLong(), 0);

        {
            DbTransaction outer(*db);
            // Locals are destroyed in reverse order, so inner ends before outer, as nested levels
            // must.
            DbTransaction inner(*db);
            db->execute(QStringLiteral("INSERT INTO People (Name) VALUES ('x')"));
            inner.commit(); // lands in the outer one, which is rolled back
        }
        QCOMPARE(count(*db, QStringLiteral("People")), 2);
        // begin() called directly does not nest, unlike DbTransaction: the second call throws. The
        // lambda makes the two calls one expression for the macro. The first begin() is still in
        // force afterwards, hence the rollback.
        QVERIFY_THROWS_EXCEPTION(DbError, [&] { db->begin(); db->begin(); }());
        db->rollback();
        QVERIFY(!db->inTransaction());
    }

    // ---- recordsets ---------------------------------------------------------------

    void recordsetStandsOnFirstRow()
    {
        auto db = makeDb();
        for (const char* n : {"Ann", "Bob", "Cy"})
            db->execute(QStringLiteral("INSERT INTO People (Name) VALUES (?)"), {QString::fromLatin1(n)});
        QStringList seen;
        // The usual way to walk a result. query() already stands on the first row, so the body
        // reads before next() is called, and an empty result skips the body.
        for (Recordset rs = db->query(QStringLiteral("SELECT Name FROM People ORDER BY ID")); !rs.eof(); rs.next())
            seen << rs.text(0);
        QCOMPARE(seen, (QStringList{QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("Cy")}));

        // With no rows there is still a column list, so a caller can set up headings for an empty
        // table.
        Recordset empty = db->query(QStringLiteral("SELECT Name, ID AS Key FROM People WHERE ID < 0"));
        QVERIFY(empty.eof());
        QVERIFY(empty.isEmpty());
        QCOMPARE(empty.fieldCount(), 2);
        QCOMPARE(empty.fieldName(1), QStringLiteral("Key"));
        QCOMPARE(empty.declaredType(0), QStringLiteral("TEXT(50)"));
        // At the end next() answers false instead of throwing, which sets it apart from reading a
        // value there.
        QVERIFY(!empty.next());
        try {
            empty.value(0);
            QFAIL("a value was read past the end");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), DbError::NoCurrentRecord);
        }

        // The slip `while (rs.next())` would skip the first row: refused.
        Recordset slip = db->query(QStringLiteral("SELECT Name FROM People ORDER BY ID"));
        // Here neither eof() nor a value has been asked for, so moving on would lose a row nobody
        // looked at. The refusal does not move the recordset, and once Ann has been read next()
        // works as usual.
        QVERIFY_THROWS_EXCEPTION(DbError, slip.next());
        QCOMPARE(slip.text(0), QStringLiteral("Ann")); // still on the first row
        QVERIFY(slip.next());
        QCOMPARE(slip.text(0), QStringLiteral("Bob"));
    }

    void fieldsByNameIgnoringCase()
    {
        auto db = makeDb();
        db->execute(QStringLiteral("INSERT INTO People (Name, City) VALUES ('Ann', 'Reno')"));
        Recordset rs = db->query(QStringLiteral("SELECT ID, Name, City AS TownName FROM People"));
        QCOMPARE(rs.fieldIndex(QStringLiteral("townname")), 2);
        QCOMPARE(rs.fieldIndex(QStringLiteral("NAME")), 1);
        // The alias replaces the column's own name, so City is unknown here. fieldIndex() reports
        // that with -1, while value() throws ItemNotFound for the same name.
        QCOMPARE(rs.fieldIndex(QStringLiteral("City")), -1);
        QCOMPARE(rs.fieldNames(), (QStringList{QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("TownName")}));
        QCOMPARE(rs.value(QStringLiteral("TOWNNAME")).toString(), QStringLiteral("Reno"));
        try {
            rs.value(QStringLiteral("City"));
            QFAIL("an unknown field was read");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), DbError::ItemNotFound);
        }
        // Three fields have the indexes 0 to 2. The -1 tried next is what fieldIndex() returns for
        // an unknown name, so passing that on unchecked ends in an error and not in a stray read.
        QVERIFY_THROWS_EXCEPTION(DbError, rs.value(3));
        QVERIFY_THROWS_EXCEPTION(DbError, rs.value(-1));
    }

    void fetchAllAndMoves()
    {
        auto db = makeDb();
        for (int i = 1; i <= 4; ++i)
            db->execute(QStringLiteral("INSERT INTO People (Name, Amount) VALUES (?, ?)"),
                        {QStringLiteral("n%1").arg(i), QVariant::fromValue(Currency::fromUnits(i * 10000))});
        Recordset rs = db->query(QStringLiteral("SELECT Name, Amount FROM People ORDER BY ID"));
        QCOMPARE(rs.text(0), QStringLiteral("n1"));
        rs.next();
        // Taken while standing on the second row. The position moves along with the result, and
        // the recordset moved from reads as ended instead of sharing the statement.
        Recordset moved = std::move(rs);
        QVERIFY(rs.eof());
        const auto rows = moved.fetchAll(); // from the current row on
        QCOMPARE(rows.size(), size_t(3));
        QCOMPARE(rows[0].at(0).toString(), QStringLiteral("n2"));
        // Rows n2, n3 and n4 are left, so the last is n4 with 4 * 10000 = 40000 units.
        QCOMPARE(rows[2].at(1).toLongLong(), 40000);
        QVERIFY(moved.eof());
    }

    void sameStatementTwiceAtOnceAndWritesWhileReading()
    {
        auto db = makeDb();
        for (int i = 0; i < 3; ++i)
            db->execute(QStringLiteral("INSERT INTO People (Name) VALUES (?)"), {QStringLiteral("p%1").arg(i)});
        // Both loops use the same SQL text. If they shared one prepared statement, the inner loop
        // would run it to its end and the outer one would lose its place.
        const QString sql = QStringLiteral("SELECT ID, Name FROM People ORDER BY ID");
        int pairs = 0;
        for (Recordset a = db->query(sql); !a.eof(); a.next()) {
            for (Recordset b = db->query(sql); !b.eof(); b.next())
                ++pairs;
            // Writing while a recordset is open, as the record forms do.
            db->execute(QStringLiteral("UPDATE People SET Active = 1 WHERE ID = ?"), {a.integer(0)});
        }
        // Three outer rows times three inner rows. The updates touch only Active, which neither
        // orders nor limits the walk, so they cannot change the number.
        QCOMPARE(pairs, 9);
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM People WHERE Active = 1")).toLongLong(), 3);
    }

    // Prepared statements are kept for reuse; a connection that has run
    // many one-off statements still keeps the ones it uses now, and keeps a
    // bounded number.
    void recentStatementsStayPreparedAfterManyOthers()
    {
        auto db = makeDb();
        // Lists the SQL of the statements SQLite holds open on this connection. Asking SQLite
        // itself counts idle statements kept for reuse as well as those in use.
        auto prepared = [&db] {
            QStringList texts;
            for (sqlite3_stmt* s = sqlite3_next_stmt(db->handle(), nullptr); s; s = sqlite3_next_stmt(db->handle(), s))
                texts << QString::fromUtf8(sqlite3_sql(s));
            return texts;
        };
        // Each number makes a new text, so this asks for 400 different statements, well over the
        // 128 allowed below.
        for (int i = 0; i < 400; ++i)
            QCOMPARE(db->scalar(QStringLiteral("SELECT %1 + 0").arg(i)).toInt(), i);
        // First used when many others have already been prepared. A store that simply stopped
        // taking statements once full would not keep it.
        const QString hot = QStringLiteral("SELECT count(*) FROM People WHERE Name = ?");
        QCOMPARE(db->scalar(hot, {QStringLiteral("O'Brien")}).toInt(), 0);
        QVERIFY(prepared().contains(hot));
        QVERIFY(prepared().size() <= 128);
        // Used again, it is the same statement, not a new one.
        sqlite3_stmt* before = nullptr;
        for (sqlite3_stmt* s = sqlite3_next_stmt(db->handle(), nullptr); s; s = sqlite3_next_stmt(db->handle(), s))
            if (QString::fromUtf8(sqlite3_sql(s)) == hot)
                before = s;
        // Another statement runs in between, so the next use of hot is a real return to a kept
        // statement. The added row changes its answer from 0 to 1, so an old result would show.
        db->execute(QStringLiteral("INSERT INTO People (Name) VALUES (?)"), {QStringLiteral("O'Brien")});
        QCOMPARE(db->scalar(hot, {QStringLiteral("O'Brien")}).toInt(), 1);
        // A second copy of the text would mean that it had been prepared again.
        QCOMPARE(prepared().count(hot), 1);
        bool same = false;
        for (sqlite3_stmt* s = sqlite3_next_stmt(db->handle(), nullptr); s; s = sqlite3_next_stmt(db->handle(), s))
            same = same || s == before;
        QVERIFY(same);
    }

    void recordsetMayOutliveItsDatabase()
    {
        // Declared outside the block, so the connection is destroyed first while this still holds
        // its result.
        Recordset rs;
        {
            auto db = makeDb();
            db->execute(QStringLiteral("INSERT INTO People (Name) VALUES ('Ann')"));
            rs = db->query(QStringLiteral("SELECT Name FROM People"));
        }
        // The connection is gone: the recordset reads as ended, without a crash.
        QVERIFY(rs.eof());
        // Reading a value must throw, as the row went with the connection. The column count is
        // still known afterwards.
        QVERIFY_THROWS_EXCEPTION(DbError, rs.text(0));
        QVERIFY(!rs.next());
        QCOMPARE(rs.fieldCount(), 1);
    }

    void closingUndoesAnOpenTransaction()
    {
        const QString path = freshPath();
        { auto db = Database::create(path); db->execute(QStringLiteral("CREATE TABLE T (x INTEGER)")); }
        // Must outlive the connection below. SQLite's plain close refuses while a statement is
        // unfinished, so a recordset that is still alive could otherwise keep the connection and
        // its lock in being.
        Recordset kept;
        {
            auto a = Database::open(path);
            a->begin();
            a->execute(QStringLiteral("INSERT INTO T VALUES (1)"));
            kept = a->query(QStringLiteral("SELECT x FROM T"));
        } // closed with its transaction open and a recordset still alive
        auto b = Database::open(path);
        // A lock left behind would then fail the insert after 50 ms rather than hold up the test.
        b->setBusyTimeout(50);
        QCOMPARE(count(*b, QStringLiteral("T")), 0);   // never committed
        b->execute(QStringLiteral("INSERT INTO T VALUES (2)")); // and no lock is left
        QCOMPARE(count(*b, QStringLiteral("T")), 1);
    }

    // Reads go through the connection's own cache, never a memory map of
    // the file: what a second connection writes, even when it shrinks the
    // file, is read by the first all the same.
    void aFileShrunkByAnotherConnectionIsReadAsItNowIs()
    {
        const QString path = freshPath();
        auto a = Database::create(path);
        // 0 means that SQLite maps no part of the file into memory.
        QCOMPARE(a->scalar(QStringLiteral("PRAGMA mmap_size")).toLongLong(), 0LL);
        a->execute(QStringLiteral("CREATE TABLE T (x TEXT)"));
        {
            // 2000 rows of 200 characters give roughly 400,000 bytes, enough for the later VACUUM
            // to shorten the file by a good deal.
            DbTransaction tx(*a);
            for (int i = 0; i < 2000; ++i)
                a->execute(QStringLiteral("INSERT INTO T VALUES (?)"), {QString(200, QLatin1Char('a' + i % 26))});
            tx.commit();
        }
        auto b = Database::open(path);
        QCOMPARE(count(*b, QStringLiteral("T")), 2000);
        // The rows were inserted into an empty table, so their rowids run from 1 to 2000 and ten
        // remain.
        b->execute(QStringLiteral("DELETE FROM T WHERE rowid > 10"));
        b->execute(QStringLiteral("VACUUM")); // the file shrinks under a
        // The first connection may still hold pages from before the change. SQLite notices at the
        // next read that the file was changed and drops them, so the count is 10 and not 2000.
        QCOMPARE(count(*a, QStringLiteral("T")), 10);
        // Writing from the connection that had the older view shows that it builds on the
        // shortened file. The other one then counts 10 + 1.
        a->execute(QStringLiteral("INSERT INTO T VALUES ('z')"));
        QCOMPARE(count(*b, QStringLiteral("T")), 11);
    }

    // Another program cuts the book short while a list is being read from
    // it: the rows past the cut are not read as if they were there (the
    // read fails, or reads what the file now holds), and the program goes
    // on; with the file mapped into memory it would be killed (SIGBUS).
    void aBookCutShortDuringAReadNeverEndsTheProgram()
    {
        const QString path = freshPath();
        const QString row(300, QLatin1Char('q'));
        // About 6 MB of text at 300 characters a row, so at the tenth row most of the file has
        // still to be read.
        const int rows = 20000;
        {
            auto db = Database::create(path);
            db->execute(QStringLiteral("CREATE TABLE T (x TEXT)"));
            DbTransaction tx(*db);
            for (int i = 0; i < rows; ++i)
                db->execute(QStringLiteral("INSERT INTO T VALUES (?)"), {row});
            tx.commit();
        }
        // A new connection, so that no pages are left in memory from the writing.
        auto reader = Database::open(path);
        int read = 0;
        int whole = 0;
        try {
            Recordset rs = reader->query(QStringLiteral("SELECT x FROM T"));
            for (; !rs.eof(); rs.next()) {
                // The cut waits for the tenth row, so it falls in the middle of an open read. A
                // quarter of the file remains, which keeps the early pages and takes away the
                // later ones.
                if (++read == 10)
                    QVERIFY(QFile::resize(path, QFileInfo(path).size() / 4));
                if (rs.text(0) == row)
                    ++whole;
            }
        } catch (const DbError&) {
        }
        // Shows that the file really was cut. A read that failed earlier would otherwise pass
        // without testing anything.
        QVERIFY(read >= 10);
        QVERIFY2(whole < rows, "the rows past the cut were read as if they were still there");
        // This statement needs no table, so it tells whether the connection still works apart from
        // the damage to the file.
        QCOMPARE(reader->scalar(QStringLiteral("SELECT 7")).toInt(), 7);
    }

    // Every connection syncs its commits fully (EXTRA: the folder too, once
    // the journal is deleted) and keeps the database in one file: after a
    // commit no journal or write-ahead log is left beside it, also for a
    // file another program left in WAL mode.
    void commitsAreDurableAndTheFileStandsAlone()
    {
        const QString path = freshPath();
        {
            auto db = Database::create(path);
            // 3 is SQLite's number for EXTRA. The setting belongs to a connection and is not
            // stored in the file, so it is checked again after open().
            QCOMPARE(db->scalar(QStringLiteral("PRAGMA synchronous")).toInt(), 3);
            db->execute(QStringLiteral("CREATE TABLE T (x INTEGER)"));
            // Unlike synchronous, WAL mode is recorded in the file and outlasts the connection, so
            // the open() below meets a file in that state and has to turn it back.
            db->executeScript(QStringLiteral("PRAGMA journal_mode = WAL"));
            db->execute(QStringLiteral("INSERT INTO T VALUES (1)"));
        }
        auto db = Database::open(path);
        QCOMPARE(db->scalar(QStringLiteral("PRAGMA synchronous")).toInt(), 3);
        QCOMPARE(db->scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
        {
            DbTransaction tx(*db);
            db->execute(QStringLiteral("INSERT INTO T VALUES (2)"));
            db->execute(QStringLiteral("INSERT INTO T VALUES (3)"));
            tx.commit();
        }
        QVERIFY(!QFile::exists(path + QStringLiteral("-journal")));
        QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
        // The file alone, copied while the connection is still open, holds every save.
        const QString copy = freshPath();
        // In WAL mode recent commits may exist only in the -wal file, and a copy of the main file
        // would lack them. All three rows must be in this copy.
        QVERIFY(QFile::copy(path, copy));
        auto copied = Database::open(copy);
        QCOMPARE(count(*copied, QStringLiteral("T")), 3);
    }

    void secondConnectionSeesCommittedRows()
    {
        const QString path = freshPath();
        { auto db = Database::create(path); db->execute(QStringLiteral("CREATE TABLE T (x INTEGER)")); }
        auto a = Database::open(path);
        auto b = Database::open(path);
        a->execute(QStringLiteral("INSERT INTO T VALUES (1)"));
        QCOMPARE(count(*b, QStringLiteral("T")), 1);
        // A writer waits for the other's lock, then fails with FileLocked.
        a->begin();
        a->execute(QStringLiteral("INSERT INTO T VALUES (2)"));
        // Shortens the wait for a lock that cannot come free, since the same thread holds it.
        b->setBusyTimeout(50);
        try {
            b->execute(QStringLiteral("INSERT INTO T VALUES (3)"));
            QFAIL("a write passed another connection's lock");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), DbError::FileLocked);
        }
        // Gives up the lock. The same insert now succeeds, and the total of 3 shows that the
        // refused attempt left no row.
        a->commit();
        b->execute(QStringLiteral("INSERT INTO T VALUES (3)"));
        QCOMPARE(count(*a, QStringLiteral("T")), 3);
    }
};

QTEST_MAIN(tst_Database)
#include "tst_Database.moc"
