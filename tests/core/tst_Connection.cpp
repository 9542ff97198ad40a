/*
 * Exercises how Module1 checks, opens, closes, switches and upgrades the program's database file.
 * Much of the state is global: the options, the connection object, the callbacks to its followers
 * and the database lock outlive a single call. A test that touches the connection therefore makes
 * a World first, which resets the first three, and works on files in that World's folder.
 * ScriptedPrompts has to exist before the call under test; a test queues the boxes it expects in
 * order, makes the call, then checks that they were shown and that the followers and files are as
 * they should be.
 */
#include "core/AppReferences.h"
#include "core/Connection.h"
#include "core/DatabaseSchema.h"
#include "core/ErrorTrap.h"
#include "core/MessageCatalogue.h"
#include "core/RestoreSourceCheck.h"
#include "core/Settings.h"
#include "core/SharedConnection.h"
#include "core/cLogger.h"
#include "platform/Catalogue.h"
#include "platform/Database.h"
#include "platform/InstanceLock.h"
#include "platform/DbError.h"
#include "support/ScriptedPrompts.h"
#include "support/TestApp.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>
#include <QSysInfo>
#include <functional>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// Resets Module1's globals for one test and records what the connection tells its followers. The
// callbacks capture this, so a World must stay where it was built; a copy would leave them writing
// to the old object.
struct World {
    TestApp app;
    QStringList calls; // what the connection's followers were told
    World()
    {
        Module1::ErrorLogger = std::make_unique<cLogger>();
        // Starts without a connection object, not merely with a closed one;
        // closeBeforeAnyOpenChangesNothing and dbThrowsWhileClosed depend on that.
        Module1::DbConnection.reset();
        // Drops a DatabasePath set by an earlier test, whose folder may be gone by now.
        Module1::Options = Settings();
        Module1::PopulateTableNames();
        // Menu and report callbacks append to one list, so a test can compare the order between
        // the two kinds as well as their content.
        Module1::OnConnectionMenus = [this](bool open) { calls << (open ? "menus open" : "menus closed"); };
        Module1::OnReportConnectionOpen = [this](const QString& path) { calls << "report open " + path; };
        Module1::OnReportConnectionClose = [this] { calls << "report close"; };
    }
    // The callbacks go first, because they write to calls; a connection closing afterwards, or a
    // later test, must not reach a list that is being destroyed.
    ~World()
    {
        Module1::OnConnectionMenus = nullptr;
        Module1::OnReportConnectionOpen = nullptr;
        Module1::OnReportConnectionClose = nullptr;
        Module1::DbConnection.reset();
        Module1::ErrorLogger.reset();
    }
    // The name selects the file, so a test that needs two books has to pass different names or
    // rely on the default for one of them.
    QString startingDatabase(const QString& name = "Quorvale.mdb")
    {
        const QString path = app.file(name);
        DatabaseSchema::createStartingDatabase(path);
        return path;
    }
};

// A database with only the given CREATE statements.
QString makeDatabase(const TestApp& app, const QString& name, const QStringList& statements)
{
    const QString path = app.file(name);
    // The handle is local and goes out of scope on return, before the test hands the path to the
    // code under test.
    auto db = Database::create(path);
    for (const QString& sql : statements)
        db->execute(sql);
    return path;
}

// The common head of a refusal: text 705 and a line break, after which the tests append the reason
// they expect.
QString notProper() { return Module1::LoadRES(705) + "\n"; }

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data is not a test
// of its own: it fills the table from which its namesake fetches one row per run.
class tst_Connection : public QObject {
    Q_OBJECT

private slots:
    void tableNames();
    void validateAcceptsStartingDatabase();
    void validateMissingFileShowsOnly706AndCreatesNothing_data();
    void validateMissingFileShowsOnly706AndCreatesNothing();
    void validateWithoutUsersShowsOne705();
    void validateRefusesWhatARestoreRefuses_data();
    void validateRefusesWhatARestoreRefuses();
    void writeProtectedBookGivesOne705SayingSo();
    void validateMatchesTableNamesIgnoringCase();
    void validateJunkFileGivesOne705WithItsReason_data();
    void validateJunkFileGivesOne705WithItsReason();
    void bookOnADiskWithNoRoomForTheLockFileSaysSo();

    void widenKeepsRowsAndNeverNarrows();
    void widenRunsOnlyWhereNeeded();
    void widenFailureGoesToCaller();

    void setAndCloseConnection();
    void closeBeforeAnyOpenChangesNothing();
    void setWhileOpenReopensOnCurrentPath();
    void setOnMissingFileReportsThen704();
    void setOnADatabaseAnotherCopyWorksOnIsRefused();
    void holderTextAdvisesByWhereTheHolderRuns_data();
    void holderTextAdvisesByWhereTheHolderRuns();
    void dbThrowsWhileClosed();
};

void tst_Connection::tableNames()
{
    // Emptying the list first shows that PopulateTableNames fills it by itself. The comparison
    // also fixes the order and the spelling of the names.
    Module1::TableNames.clear();
    Module1::PopulateTableNames();
    QCOMPARE(Module1::TableNames, QStringList({"Client", "Trans", "Users", "States"}));
}

void tst_Connection::validateAcceptsStartingDatabase()
{
    World w;
    ScriptedPrompts prompts;
    QVERIFY(Module1::ValidateDatabase(w.startingDatabase()));
    // No box was queued, and the count of zero states the rule: an acceptable book is accepted
    // silently.
    QCOMPARE(prompts.records().size(), 0);
}

void tst_Connection::validateMissingFileShowsOnly706AndCreatesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing file") << "NoSuch.mdb";
    QTest::newRow("empty path") << "";
    // The folder exists on disk, so a check for mere existence would let this row through; the
    // path has to be a file.
    QTest::newRow("a folder") << "folder";
}

void tst_Connection::validateMissingFileShowsOnly706AndCreatesNothing()
{
    QFETCH(QString, name);
    World w;
    QVERIFY(QDir(w.app.folder()).mkdir("folder"));
    // The empty name becomes an empty path and is not joined to the test folder, so the row really
    // tests a call without a path.
    const QString path = name.isEmpty() ? QString() : w.app.file(name);
    // The listing is taken after mkdir and before the check. A plain SQLite open creates a missing
    // file, and the comparison at the end would show such a leftover.
    const QStringList before = QDir(w.app.folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    ScriptedPrompts prompts;
    prompts.expectMsgBox(Module1::LoadRES(706), Vb::OKOnly | Vb::Information, Vb::OK).withTitle("Quorvale");
    QVERIFY(!Module1::ValidateDatabase(path));
    QVERIFY(prompts.verifyDone());
    QCOMPARE(QDir(w.app.folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

void tst_Connection::validateWithoutUsersShowsOne705()
{
    World w;
    const QString path = makeDatabase(w.app, "NoUsers.mdb",
                                       {"CREATE TABLE Client(ClientID INTEGER PRIMARY KEY)",
                                        "CREATE TABLE Trans(TransID INTEGER PRIMARY KEY)",
                                        "CREATE TABLE States(ID INTEGER PRIMARY KEY)"});
    ScriptedPrompts prompts;
    // The book has three of the four names in TableNames, so Users leads the reason, followed by
    // Template. The match is on a part of the text because more missing items may follow these
    // two.
    prompts.expectMsgBoxContaining(notProper() + "Missing tables Users, Template", Vb::OK)
        .withStyle(Vb::OKOnly | Vb::Critical)
        .withTitle("Quorvale");
    QVERIFY(!Module1::ValidateDatabase(path));
    QVERIFY(prompts.verifyDone());
    QCOMPARE(prompts.records().size(), 1);
}

void tst_Connection::validateRefusesWhatARestoreRefuses_data()
{
    QTest::addColumn<QStringList>("change"); // made to a starting database
    QTest::addColumn<QString>("named");      // in message 705
    // All four names of TableNames are present here, so a check of names alone would pass. The
    // refusal has to come from the other missing tables, the missing view and the missing columns
    // of Client.
    QTest::newRow("the four names, each a table of one column")
        << QStringList{"DROP VIEW ClientDetail1", "DROP TABLE Client",         "DROP TABLE Trans",
                       "DROP TABLE Users",        "DROP TABLE States",         "CREATE TABLE Client (x)",
                       "CREATE TABLE Trans (x)",  "CREATE TABLE Users (x)",    "CREATE TABLE States (x)",
                       "DROP TABLE Template",     "DROP TABLE TemplateFields", "DROP TABLE Search"}
        << "Missing tables Template, TemplateFields, Search, clientdetail1; missing columns Client.ClientID, "
           "Client.FileNo";
    // SQLite refuses to drop a column that an index still uses, so the indexes go before the
    // column.
    QTest::newRow("a column missing") << QStringList{"DROP INDEX idx_Trans_ClientID", "DROP INDEX idx_Trans_CName",
                                                     "ALTER TABLE Trans DROP COLUMN Debit"}
                                      << "Missing column Trans.Debit.";
    // SQLite does not add a NOT NULL column without a default. The column is therefore added with
    // DEFAULT 0, and the default is then cut out of the stored schema text, leaving "Extra TEXT
    // NOT NULL". An INSERT that does not name Extra would then fail.
    QTest::newRow("a column the program cannot fill")
        << QStringList{"ALTER TABLE Trans ADD COLUMN Extra TEXT NOT NULL DEFAULT 0", "PRAGMA writable_schema = ON",
                       "UPDATE sqlite_master SET sql = replace(sql, 'NOT NULL DEFAULT 0', 'NOT NULL') "
                       "WHERE name = 'Trans'"}
        << "A column the program cannot fill (a value required, no default): Trans.Extra.";
}

// A book that cannot be opened for writing: one 705 whose reason says so,
// no technical report before it. Root writes any file whatever its mode, so
// the file is made immutable, which stops root too.
void tst_Connection::writeProtectedBookGivesOne705SayingSo()
{
    World w;
    const QString path = w.startingDatabase("Protected.mdb");
    // True only when the tool ran and returned 0. QProcess::execute gives a negative value if the
    // program cannot be started, so a system without chattr skips the test too.
    auto chattr = [&](const char* flag) {
        return QProcess::execute(QStringLiteral("chattr"), {QString::fromLatin1(flag), path}) == 0;
    };
    if (!chattr("+i"))
        QSKIP("the file system here cannot make a file immutable");
    // Clears the flag in a destructor because a failing QVERIFY returns from the function at once.
    // It is declared after the World and so runs before the World's folder is cleaned up; an
    // immutable file could not be deleted.
    struct Undo {
        std::function<void()> undo;
        ~Undo() { undo(); }
    } undo{[&] { chattr("-i"); }};

    ScriptedPrompts prompts;
    prompts.expectMsgBox(notProper() + QStringLiteral("The file is write-protected."), Vb::OKOnly | Vb::Critical,
                         Vb::OK)
        .withTitle("Quorvale");
    QVERIFY(!Module1::ValidateDatabase(path));
    QVERIFY(prompts.verifyDone());
    QCOMPARE(prompts.records().size(), 1);
}

// Where a book is chosen (at start, in Preferences), it is checked as a
// restore checks the file it is given, and the message names what is wrong.
void tst_Connection::validateRefusesWhatARestoreRefuses()
{
    QFETCH(QStringList, change);
    QFETCH(QString, named);
    World w;
    const QString path = w.startingDatabase("Changed.mdb");
    {
        // The block ends the life of this handle, so the checks below open the changed file
        // afresh.
        auto db = Database::open(path);
        for (const QString& sql : change)
            db->execute(sql);
    }
    // Runs the restore's own check on the same file first, so each row proves that both places
    // refuse it. The second book gets the default name and leaves Changed.mdb untouched.
    QVERIFY(!RestoreSourceCheck::refusal(path, w.startingDatabase()).isEmpty());
    ScriptedPrompts prompts;
    prompts.expectMsgBoxContaining(notProper() + named, Vb::OK).withStyle(Vb::OKOnly | Vb::Critical);
    QVERIFY(!Module1::ValidateDatabase(path));
    QVERIFY(prompts.verifyDone());
    QCOMPARE(prompts.records().size(), 1);
}

// Table names are matched ignoring case, as SQLite itself does.
void tst_Connection::validateMatchesTableNamesIgnoringCase()
{
    World w;
    const QString path = w.startingDatabase("Lower.mdb");
    {
        auto db = Database::open(path);
        for (const QString& table : {QStringLiteral("Client"), QStringLiteral("Trans"), QStringLiteral("Users")}) {
            const QString renamed = table == QLatin1String("Users") ? table.toUpper() : table.toLower();
            // SQLite compares table names without case, so renaming Client straight to client
            // would clash with itself. A detour avoids that: Client, Client_, client; and Users,
            // Users_, USERS. States keeps its name, so the book mixes three styles.
            db->execute(QStringLiteral("ALTER TABLE %1 RENAME TO %1_").arg(table));
            db->execute(QStringLiteral("ALTER TABLE %1_ RENAME TO %2").arg(table, renamed));
        }
    }
    ScriptedPrompts prompts;
    QVERIFY(Module1::ValidateDatabase(path));
    QCOMPARE(prompts.records().size(), 0);
}

void tst_Connection::validateJunkFileGivesOne705WithItsReason_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("text file") << QByteArray("This is not a database at all.\r\n");
    // SQLite itself opens a file of no bytes as an empty database, so the reason expected for this
    // row cannot come from a plain open failing.
    QTest::newRow("empty file") << QByteArray();
    // A book cut short (a copy broken off): its first page is not whole.
    QTemporaryDir dir;
    const QString whole = dir.filePath("Whole.mdb");
    DatabaseSchema::createStartingDatabase(whole);
    QFile f(whole);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The first 1000 bytes still hold the complete 100-byte SQLite header, so looking at the
    // header alone would not expose the damage.
    QTest::newRow("book cut short") << f.read(1000);
}

void tst_Connection::validateJunkFileGivesOne705WithItsReason()
{
    QFETCH(QByteArray, content);
    World w;
    QVERIFY(w.app.writeFile("Junk.mdb", content));
    ScriptedPrompts prompts;
    prompts.expectMsgBoxContaining(notProper(), Vb::OK).withStyle(Vb::OKOnly | Vb::Critical);
    QVERIFY(!Module1::ValidateDatabase(w.app.file("Junk.mdb")));
    QVERIFY(prompts.verifyDone());
    // One box, with its reason.
    QCOMPARE(prompts.records().size(), 1);
    // The expectation above fixes only the head of the message; this checks the reason after it,
    // which is the same for all three rows.
    QVERIFY2(prompts.msgBoxTexts().at(0).contains(QStringLiteral("not a database")),
             qPrintable(prompts.msgBoxTexts().at(0)));
    QFile f(w.app.file("Junk.mdb"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Compares every byte. For the empty row this also shows that no database header was written
    // into the file.
    QCOMPARE(f.readAll(), content); // left as it was
}

// A folder that can be written but has no room for another file (no inodes
// left) is told as such, with the system's reason, not as a folder that
// cannot be written.
void tst_Connection::bookOnADiskWithNoRoomForTheLockFileSaysSo()
{
    if (::geteuid() != 0)
        QSKIP("mounting the small file system of the test needs root");
    World w;
    const QString small = w.app.file("small disk");
    QVERIFY(QDir().mkpath(small));
    // The limit of 16 inodes is reached long before 4 MB is full, since the fillers are empty. The
    // root folder and the book take two, which leaves room for about fourteen fillers.
    QCOMPARE(QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=4m,nr_inodes=16", "tmpfs", small}), 0);
    // Set up after the World, so the unmount comes before the World's folder is removed, also when
    // a check fails halfway.
    const auto unmount = qScopeGuard([&] { QProcess::execute("umount", {small}); });
    const QString book = small + "/Trust.mdb";
    // The book must be copied before the fillers are made; afterwards no new file fits.
    QVERIFY(QFile::copy(w.startingDatabase(), book));
    // The failing open is what ends the loop. The bound of 64 turns a file system that ignores the
    // inode limit into a failed test, not an endless one.
    for (int i = 0; QFile(small + "/filler" + QString::number(i)).open(QIODevice::WriteOnly); ++i)
        QVERIFY(i < 64);

    ScriptedPrompts prompts;
    // The expected text comes from the same function the program may use, so the checks on said
    // below pin down its wording separately.
    prompts.expectMsgBox(Module1::FolderNotWritableMessage(book, ENOSPC), Vb::OKOnly | Vb::Critical, Vb::OK);
    QVERIFY(!Module1::ValidateDatabase(book));
    QVERIFY(prompts.verifyDone());
    const QString said = prompts.msgBoxTexts().first();
    QVERIFY2(said.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))), qPrintable(said));
    QVERIFY(!said.contains("cannot be written"));
    QVERIFY(said.contains(QDir::toNativeSeparators(small)));
}

void tst_Connection::widenKeepsRowsAndNeverNarrows()
{
    World w;
    // State is declared narrower than 50 and StateID wider, which covers both directions in one
    // run. SQLite does not enforce these lengths, so the test reads the declared size from the
    // catalogue. Deleting Smith leaves a gap in the ids: 1 and 3.
    const QString path = makeDatabase(
        w.app, "Narrow.mdb",
        {"CREATE TABLE Client(ClientID INTEGER PRIMARY KEY AUTOINCREMENT, FName TEXT(50) COLLATE NOCASE, "
         "State TEXT(10) COLLATE NOCASE)",
         "CREATE TABLE States(ID INTEGER PRIMARY KEY AUTOINCREMENT, StateID TEXT(60) COLLATE NOCASE, "
         "StateName TEXT(50) COLLATE NOCASE)",
         "INSERT INTO Client(FName, State) VALUES ('O''Brien', 'MA')",
         "INSERT INTO Client(FName, State) VALUES ('Smith', 'NY')",
         "DELETE FROM Client WHERE FName = 'Smith'",
         "INSERT INTO Client(FName, State) VALUES ('Jones', 'CA')",
         "INSERT INTO States(StateID, StateName) VALUES ('MA', 'Massachusetts')"});
    Module1::Options.DatabasePath = path;
    Module1::WidenStateColumns();

    auto db = Database::open(path);
    Catalogue catalogue(*db);
    QCOMPARE(catalogue.textSize("Client", "State"), 50);
    QCOMPARE(catalogue.textSize("States", "StateID"), 60); // wider stays wider
    QCOMPARE(db->scalar("SELECT COUNT(*) FROM Client").toInt(), 2);
    QCOMPARE(db->scalar("SELECT State FROM Client WHERE ClientID = 1").toString(), QString("MA"));
    QCOMPARE(db->scalar("SELECT FName FROM Client WHERE ClientID = 3").toString(), QString("Jones"));
    // Ids are never reused after the rebuild.
    db->execute("INSERT INTO Client(FName, State) VALUES ('New', ?)", {QString(40, u'x')});
    // Ids 1, 2 (deleted) and 3 were given out, so the next is 4. A rebuild that numbered the rows
    // anew would have made Jones 2 and this row 3.
    QCOMPARE(db->lastInsertId(), 4);
    QCOMPARE(db->scalar("SELECT COUNT(*) FROM States").toInt(), 1);
}

void tst_Connection::widenRunsOnlyWhereNeeded()
{
    World w;
    const QString path = makeDatabase(
        w.app, "Half.mdb",
        {"CREATE TABLE Client(ClientID INTEGER PRIMARY KEY AUTOINCREMENT, State TEXT(50) COLLATE NOCASE)",
         "CREATE TABLE States(ID INTEGER PRIMARY KEY AUTOINCREMENT, StateID TEXT(10) COLLATE NOCASE)",
         "INSERT INTO States(StateID) VALUES ('MA')"});
    Module1::Options.DatabasePath = path;
    Module1::WidenStateColumns();
    QString clientSql;
    {
        auto db = Database::open(path);
        Catalogue catalogue(*db);
        QCOMPARE(catalogue.textSize("Client", "State"), 50);
        // Asked for as StateId although the column is declared StateID; the lookup has to ignore
        // case.
        QCOMPARE(catalogue.textSize("States", "StateId"), 50);
        QCOMPARE(db->scalar("SELECT StateID FROM States").toString(), QString("MA"));
        // Taken after the first run, so the comparison at the end concerns the second run: the
        // stored CREATE text of Client must come out of it unchanged.
        clientSql = db->scalar("SELECT sql FROM sqlite_master WHERE name = 'Client'").toString();
    }
    Module1::WidenStateColumns(); // nothing left to do
    auto db = Database::open(path);
    QCOMPARE(db->scalar("SELECT sql FROM sqlite_master WHERE name = 'Client'").toString(), clientSql);
}

void tst_Connection::widenFailureGoesToCaller()
{
    World w;
    ScriptedPrompts prompts; // it reports nothing itself
    Module1::Options.DatabasePath = w.app.file("Missing.mdb");
    // A missing file has to raise the error without being created by the attempt to open it.
    QVERIFY_THROWS_EXCEPTION(DbError, Module1::WidenStateColumns());
    QVERIFY(!QFile::exists(w.app.file("Missing.mdb")));

    Module1::Options.DatabasePath =
        makeDatabase(w.app, "NoStates.mdb", {"CREATE TABLE Client(ClientID INTEGER PRIMARY KEY, State TEXT(10))"});
    // Caught by hand, as the error number matters here as well as the type: Client is present but
    // the States table is not.
    try {
        Module1::WidenStateColumns();
        QFAIL("no failure");
    } catch (const DbError& e) {
        QCOMPARE(e.number(), DbError::ItemNotFound);
    }
    QCOMPARE(prompts.records().size(), 0);
}

void tst_Connection::setAndCloseConnection()
{
    World w;
    ScriptedPrompts prompts;
    Module1::Options.DatabasePath = w.startingDatabase();
    Module1::SetConnection();
    QVERIFY(Module1::DbConnection);
    QVERIFY(Module1::DbConnection->isOpen());
    QCOMPARE(Module1::DbConnectionString, Module1::Options.DatabasePath);
    QCOMPARE(Module1::Db().scalar("SELECT COUNT(*) FROM States").toInt() > 0, true);
    // The reports learn the path before the menus open. On closing, the reports again come first.
    QCOMPARE(w.calls, QStringList({"report open " + Module1::Options.DatabasePath, "menus open"}));

    // Kept to compare identity: closing must leave the same object in place, and opening again
    // must reuse it, so a pointer to it held elsewhere stays valid.
    SharedConnection* object = Module1::DbConnection.get();
    w.calls.clear();
    Module1::CloseConnection();
    QCOMPARE(Module1::DbConnection.get(), object); // kept for the next opening
    QVERIFY(!Module1::DbConnection->isOpen());
    QCOMPARE(w.calls, QStringList({"report close", "menus closed"}));

    w.calls.clear();
    Module1::SetConnection();
    QCOMPARE(Module1::DbConnection.get(), object);
    QVERIFY(Module1::DbConnection->isOpen());
    QCOMPARE(prompts.records().size(), 0);
}

void tst_Connection::closeBeforeAnyOpenChangesNothing()
{
    World w;
    ScriptedPrompts prompts;
    // With no connection object there is nothing to close, so the call must neither create one nor
    // tell the followers anything.
    Module1::CloseConnection();
    QVERIFY(!Module1::DbConnection);
    QVERIFY(w.calls.isEmpty());
    QCOMPARE(prompts.records().size(), 0);
}

void tst_Connection::setWhileOpenReopensOnCurrentPath()
{
    World w;
    ScriptedPrompts prompts;
    Module1::Options.DatabasePath = w.startingDatabase("One.mdb");
    Module1::SetConnection();
    Module1::Options.DatabasePath = w.startingDatabase("Two.mdb");
    // No CloseConnection in between: SetConnection has to leave the old file itself and take the
    // path now in the options. Both the shared object and the database behind Db() must then name
    // Two.mdb.
    Module1::SetConnection();
    QVERIFY(Module1::DbConnection->isOpen());
    QCOMPARE(Module1::DbConnection->path(), w.app.file("Two.mdb"));
    QCOMPARE(Module1::Db().path(), w.app.file("Two.mdb"));
    QCOMPARE(prompts.records().size(), 0);
}

void tst_Connection::setOnMissingFileReportsThen704()
{
    World w;
    ScriptedPrompts prompts;
    // Two boxes in this order: the technical report of the failure, then message 704 for the user.
    prompts.expectMsgBoxContaining("Module - <Module1.SetConnection>Parameters - Error Line:40", Vb::OK);
    prompts.expectMsgBox(Module1::LoadRES(704), Vb::OKOnly | Vb::Exclamation, Vb::OK).withTitle("Quorvale");
    Module1::Options.DatabasePath = w.app.file("Gone.mdb");
    Module1::SetConnection();
    QVERIFY(prompts.verifyDone());
    QVERIFY(Module1::DbConnection);
    // After a failed opening the object exists but is closed, which is why code that tests the
    // pointer alone cannot tell whether a database is open.
    QVERIFY(!Module1::DbConnection->isOpen());
    QVERIFY(!QFile::exists(w.app.file("Gone.mdb")));
    // The followers are switched all the same.
    QCOMPARE(w.calls, QStringList({"report open " + w.app.file("Gone.mdb"), "menus open"}));
}

// Switching to a database file that another running copy holds (its lock
// beside the file) is refused before the file is opened; the database this
// run held stays locked no longer.
void tst_Connection::setOnADatabaseAnotherCopyWorksOnIsRefused()
{
    World w;
    ScriptedPrompts prompts;
    Module1::Options.DatabasePath = w.startingDatabase("Mine.mdb");
    Module1::SetConnection();
    QVERIFY(Module1::DbConnection->isOpen());
    QVERIFY(InstanceLock::databaseLock() && InstanceLock::databaseLock()->isHeld());

    const QString theirs = w.startingDatabase("Theirs.mdb");
    // A second lock object in this process plays the other copy. The holder named in the message
    // is therefore on this computer, and the wording checked below is the one for that case.
    InstanceLock otherCopy(InstanceLock::databaseLockPath(theirs));
    QVERIFY(otherCopy.tryAcquire());
    // The refusal for the lock comes first, then the general 704, as for a file that cannot be
    // opened.
    prompts.expectMsgBoxContaining(Module1::LoadRES(701), Vb::OK)
        .withStyle(Vb::OKOnly | Vb::Exclamation)
        .withTitle("Quorvale");
    prompts.expectMsgBox(Module1::LoadRES(704), Vb::OKOnly | Vb::Exclamation, Vb::OK);
    Module1::Options.DatabasePath = theirs;
    Module1::SetConnection();
    QVERIFY(prompts.verifyDone());
    // Who works on it: a program of this computer, to be closed there; no
    // file to remove, which would let a second copy in.
    const QString said = prompts.msgBoxTexts().first();
    QVERIFY(said.startsWith(Module1::LoadRES(701)));
    QVERIFY(said.contains(QStringLiteral(" on this computer (%1)").arg(QSysInfo::machineHostName())));
    QVERIFY2(said.endsWith(QStringLiteral("close it there first.")), qPrintable(said));
    QVERIFY(!said.contains(QStringLiteral("remove")));
    QVERIFY(!Module1::DbConnection->isOpen());
    // The refused attempt must not have taken away or released the other copy's lock.
    QVERIFY(otherCopy.isHeld());

    // Once the other copy has ended, the file opens.
    otherCopy.release();
    // The options still name the same file, so a repeated call is enough; with no box queued, it
    // has to succeed quietly.
    Module1::SetConnection();
    QVERIFY(Module1::DbConnection->isOpen());
    QCOMPARE(Module1::DbConnection->path(), theirs);
    // The lock is reached through static functions and World does not reset it, so the test does
    // so before the next one starts.
    InstanceLock::resetApplication();
}

void tst_Connection::holderTextAdvisesByWhereTheHolderRuns_data()
{
    QTest::addColumn<bool>("here");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("notSaid");
    // Written with the platform's separators, as the message shows it, while the holder in the
    // test gets the path with forward slashes.
    const QString lockFile = QDir::toNativeSeparators(QStringLiteral("/srv/office/book.mdb.lock"));
    // A holder of this computer runs: closing it there is the only way.
    QTest::newRow("this computer") << true
                                   << QStringLiteral("It is used by ann on this computer (%1).\r\nIt is open in the "
                                                     "program on this computer (process %2): close it there first.")
                                          .arg(QSysInfo::machineHostName())
                                          .arg(::getpid())
                                   << lockFile;
    // Here removing the lock file is offered, but bound to the condition that the other computer
    // is off. The path stands last on a line of its own, and the advice to close the program there
    // must not appear.
    QTest::newRow("another computer")
        << false
        << QStringLiteral("It is used by ann on the computer frontdesk-pc.\r\nOnly if that computer is off (the "
                          "program cannot run there any more), remove this file and start again:\r\n")
            + lockFile
        << QStringLiteral("close it there");
}

void tst_Connection::holderTextAdvisesByWhereTheHolderRuns()
{
    QFETCH(bool, here);
    QFETCH(QString, said);
    QFETCH(QString, notSaid);
    InstanceLock::Holder holder;
    holder.user = QStringLiteral("ann");
    // The host decides which advice is given. With this machine's name and this process's id the
    // holder is one that really runs; the id 4242 of the other row does not appear in the expected
    // text.
    holder.host = here ? QSysInfo::machineHostName() : QStringLiteral("frontdesk-pc");
    holder.pid = here ? qint64(::getpid()) : 4242;
    holder.lockFile = QStringLiteral("/srv/office/book.mdb.lock");
    // The holder is passed in as plain data, so neither a lock nor a file at that path is needed.
    // Comparing the full text also fixes the line breaks.
    const QString text = Module1::HolderText(holder);
    QCOMPARE(text, said);
    QVERIFY(!text.contains(notSaid));
}

void tst_Connection::dbThrowsWhileClosed()
{
    World w;
    // Two states with different errors: without an object Db() raises RaisedError 91, and with an
    // object that was never opened DbError 3704. A caller that catches only one of the types
    // misses the other case.
    try {
        Module1::Db();
        QFAIL("no failure without a connection object");
    } catch (const RaisedError& e) {
        QCOMPARE(e.number(), 91);
    }
    // Put in place by hand, since SetConnection would also try to open a file. World's destructor
    // drops it.
    Module1::DbConnection = std::make_unique<SharedConnection>();
    try {
        Module1::Db();
        QFAIL("no failure on a closed connection");
    } catch (const DbError& e) {
        QCOMPARE(e.number(), 3704L);
    }
}

// The class carries Q_OBJECT in a .cpp file, so the moc output has to be included after it;
// without that the test would not link.
QTEST_MAIN(tst_Connection)
#include "tst_Connection.moc"
