/*
 * Exercises the Module1 helpers for look-ups, combo boxes, text conversion, client activation and
 * file checks against a real starting database. The helpers take no database argument, so a test
 * that needs data first calls openFresh, which opens the shared connection they read through; a
 * few tests leave that out to check the behaviour without one. ScriptedPrompts stands in for
 * message boxes: an expected box is announced before the call, and verifyDone then confirms that
 * it came. Errors meant for the log are checked by reading the log file back. The application
 * object, with its folder and log, is rebuilt around each test.
 */
#include <QtTest>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <memory>

#include "core/AppReferences.h"
#include "core/DataHelpers.h"
#include "core/DatabaseSchema.h"
#include "core/RowGone.h"
#include "core/SharedConnection.h"
#include "core/cLogger.h"
#include "platform/Currency.h"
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

// Copies the entry texts into a list in display order, so one QCOMPARE checks count, order and
// text together. Item data is not included; tests that care about it read it from the combo box.
QStringList items(const QComboBox& cbo)
{
    QStringList out;
    for (int i = 0; i < cbo.count(); ++i)
        out << cbo.itemText(i);
    return out;
}

} // namespace

// Qt Test calls init and cleanup around each data row as well as each plain test, so rows of a
// table-driven test share neither database nor log.
class tst_DataHelpers : public QObject {
    Q_OBJECT

    std::unique_ptr<LoggedTestApp> m_app;

    // The returned reference belongs to the shared connection, not to the test. It serves to
    // prepare and inspect rows, while the helpers under test reach the same data by themselves.
    // Call it once the application object exists, because the path lies in that object's folder.
    Database& openFresh()
    {
        const QString path = m_app->file(QStringLiteral("Quorvale.mdb"));
        return StartingDatabase::openShared(path);
    }

    // Inserts one client with a fixed opening date and a single blank in Cleared. Leaving out the
    // closing date binds an invalid QVariant, which is stored as Null. The id is read straight
    // after the insert, since another insert on this connection would replace it.
    qint64 addClient(Database& db, const QString& name, const QString& fileNo, bool active = true,
                     const QVariant& closed = QVariant())
    {
        db.execute(QStringLiteral("INSERT INTO Client (FName, FileNo, Active, DateOpened, DateClosed, Cleared) "
                                  "VALUES (?, ?, ?, ?, ?, ' ')"),
                   {name, fileNo, active, QDate(2024, 1, 2), closed});
        return db.lastInsertId();
    }

    // Reads the whole log as it stands at the moment of the call, so call it after the action
    // under test. A log that can't be opened gives an empty text, which makes a following contains
    // check fail.
    QString logText() const
    {
        QFile log(Module1::ErrorLogger->filePath());
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

private slots:
    // The assignment constructs the new object before it would destroy an old one. Because cleanup
    // has already emptied the pointer, two application objects never exist at the same time.
    void init()
    {
        m_app = std::make_unique<LoggedTestApp>();
    }

    void cleanup() { m_app.reset(); }

    // --- LookupValue ---------------------------------------------------------

    void lookupTakesValuesAsParameters()
    {
        ScriptedPrompts prompts;
        Database& db = openFresh();
        addClient(db, QStringLiteral("O'Brien"), QStringLiteral("F-17"));
        // The apostrophe would end a quoted SQL literal if the name were pasted into the clause.
        // Bound to the question mark it stays plain data, and the row with F-17 is found.
        QCOMPARE(Module1::LookupValue(QStringLiteral("FileNo"), QStringLiteral("Client"), QStringLiteral("WHERE FName = ?"),
                                      {QStringLiteral("O'Brien")}),
                 QStringLiteral("F-17"));
        // Text compares without regard to case, as the program has always relied on.
        QCOMPARE(Module1::LookupValue(QStringLiteral("FileNo"), QStringLiteral("Client"), QStringLiteral("WHERE FName = ?"),
                                      {QStringLiteral("o'brien")}),
                 QStringLiteral("F-17"));
        // No row matches, so the last argument comes back in place of a field value.
        QCOMPARE(Module1::LookupValue(QStringLiteral("FileNo"), QStringLiteral("Client"), QStringLiteral("WHERE FName = ?"),
                                      {QStringLiteral("Nobody")}, QStringLiteral("none")),
                 QStringLiteral("none"));
    }

    void zipLookupJoinsCityAndState()
    {
        ScriptedPrompts prompts;
        Database& db = openFresh();
        // The starting database has no tblZipcodes, so the test creates it with the program's own
        // statement before adding a row.
        db.execute(QString::fromLatin1(DatabaseSchema::CreateZipcodesTable));
        db.execute(QStringLiteral("INSERT INTO tblZipcodes (zipcode, city, state) VALUES ('63366', 'O''Fallon', 'MO')"));
        // The table argument may be a whole join, not just a name. The left join keeps a zip row
        // even when its state has no entry in States.
        const QString table = QStringLiteral("tblZipcodes AS tbZ LEFT JOIN States AS st ON tbZ.state = st.StateID");
        QCOMPARE(Module1::LookupValue(QStringLiteral("city || '|' || state"), table, QStringLiteral("WHERE zipcode = ?"),
                                      {QStringLiteral("63366")}),
                 QStringLiteral("O'Fallon|MO"));
        // A zip text with a quote finds nothing and fails nothing.
        QCOMPARE(Module1::LookupValue(QStringLiteral("city || '|' || state"), table, QStringLiteral("WHERE zipcode = ?"),
                                      {QStringLiteral("63'366")}),
                 QString());
    }

    // Failing statements, Null results and missing rows all have to end in the same default,
    // without an error reaching the caller. The last row is the counter-check: it finds a real
    // value, so a helper that gave the default each time would fail.
    void lookupIsSilentAndGivesTheDefault_data()
    {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("clause");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing table") << "ID" << "NoSuchTable" << "" << "dflt";
        // The quote is never closed, so the statement can't even be prepared.
        QTest::newRow("broken clause") << "ID" << "States" << "WHERE ID = 'x" << "dflt";
        // Trans is empty in a fresh database. SQL gives Null, not 0, for a sum over no rows, and
        // Null minus Null is Null again, so a caller wanting a balance has to pass its own
        // default.
        QTest::newRow("sum over no rows is Null") << "sum(Deposit)-sum(Debit)" << "Trans" << "WHERE Status = 'C'" << "dflt";
        QTest::newRow("Null field") << "NULL" << "States" << "WHERE ID = 1" << "dflt";
        // AK is the second entry of the state list and so has ID 2; the number comes back as text.
        QTest::newRow("number") << "ID" << "States" << "WHERE StateID = 'AK'" << "2";
    }

    void lookupIsSilentAndGivesTheDefault()
    {
        QFETCH(QString, fields);
        QFETCH(QString, table);
        QFETCH(QString, clause);
        QFETCH(QString, expected);
        ScriptedPrompts prompts; // no box may show
        openFresh();
        QCOMPARE(Module1::LookupValue(fields, table, clause, {}, QStringLiteral("dflt")), expected);
    }

    void lookupWithoutConnectionGivesTheDefault()
    {
        ScriptedPrompts prompts;
        // openFresh is deliberately not called here. Without a shared connection the look-up must
        // return the default instead of failing.
        QCOMPARE(Module1::LookupValue(QStringLiteral("ID"), QStringLiteral("States"), QString(), {}, QStringLiteral("0")),
                 QStringLiteral("0"));
    }

    // LookupValue hands back text, and for a sum of money that text is the whole number of stored
    // units, not a decimal amount. Callers have to convert it with Currency::fromUnits. Here
    // 1234.56 less 0.06 must come to exactly 1234.50.
    void moneySumComesBackAsUnits()
    {
        ScriptedPrompts prompts;
        Database& db = openFresh();
        db.execute(QStringLiteral("INSERT INTO Trans (ClientID, Deposit, Status) VALUES (1, ?, 'C')"),
                   {QVariant::fromValue(*Currency::parse(u"1234.56"))});
        db.execute(QStringLiteral("INSERT INTO Trans (ClientID, Debit, Status) VALUES (1, ?, 'C')"),
                   {QVariant::fromValue(*Currency::parse(u"0.06"))});
        const QString units = Module1::LookupValue(QStringLiteral("sum(Deposit)-sum(Debit)"), QStringLiteral("Trans"),
                                                   QStringLiteral("WHERE Status = ?"), {QStringLiteral("C")});
        QCOMPARE(Currency::fromUnits(units.toLongLong()), *Currency::parse(u"1234.50"));
    }

    // --- FillComboFromQuery --------------------------------------------------

    void fillComboFromQuery()
    {
        // Two clients share the name and a third sits between them, so the test shows the filter,
        // the order and the pairing of text with id all at once.
        ScriptedPrompts prompts;
        Database& db = openFresh();
        const qint64 obrien = addClient(db, QStringLiteral("O'Brien"), QStringLiteral("F-1"));
        addClient(db, QStringLiteral("Adams"), QStringLiteral("F-2"));
        const qint64 noFileNo = addClient(db, QStringLiteral("O'Brien"), QString());
        // Sets the number to a real SQL Null, however the null string passed to addClient was
        // stored.
        db.execute(QStringLiteral("UPDATE Client SET FileNo = NULL WHERE ClientID = ?"), {noFileNo});

        QComboBox cbo;
        // This entry must be gone after the first fill, which does not ask to keep the items.
        cbo.addItem(QStringLiteral("old"));
        // The first column becomes the text and the second the item data. "(none)" is shown for a
        // Null text; the two flags that follow mean keep the old items and read item data.
        Module1::FillComboFromQuery(cbo, QStringLiteral("FileNo, ClientID"), QStringLiteral("Client"),
                                    QStringLiteral("WHERE FName = ? ORDER BY ClientID"), {QStringLiteral("O'Brien")},
                                    QStringLiteral("(none)"), false, true);
        QCOMPARE(items(cbo), (QStringList{"F-1", "(none)"}));
        QCOMPARE(cbo.itemData(0).toLongLong(), obrien);
        // The ids run obrien, Adams, noFileNo, so the second O'Brien is obrien + 2. This proves
        // that the id belongs to the same row as the text.
        QCOMPARE(cbo.itemData(1).toLongLong(), obrien + 2);

        // Keep items: the new entries come after the old ones.
        Module1::FillComboFromQuery(cbo, QStringLiteral("FName"), QStringLiteral("Client"),
                                    QStringLiteral("WHERE FileNo = ?"), {QStringLiteral("F-2")}, QString(), true);
        QCOMPARE(items(cbo), (QStringList{"F-1", "(none)", "Adams"}));
        // Without the item data flag an entry carries no data at all, so reading an id from it
        // gives an invalid QVariant, not a row number.
        QVERIFY(!cbo.itemData(2).isValid());
    }

    // The first row fails in the database and gives a DbError number. The other two read their
    // rows but can't turn the second column into a number, because it is text or Null, and end in
    // error 13.
    void fillComboFailureGoesToTheCallerAndLeavesTheList_data()
    {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("withItemData");
        QTest::addColumn<long>("number");
        QTest::newRow("missing table") << "memo" << "tblDetails" << false << long(DbError::CommandError);
        QTest::newRow("text as item data") << "StateName, StateID" << "States" << true << 13L;
        QTest::newRow("Null as item data") << "StateName, NULL" << "States" << true << 13L;
    }

    void fillComboFailureGoesToTheCallerAndLeavesTheList()
    {
        QFETCH(QString, fields);
        QFETCH(QString, table);
        QFETCH(bool, withItemData);
        QFETCH(long, number);
        ScriptedPrompts prompts;
        openFresh();
        QComboBox cbo;
        cbo.addItems({QStringLiteral("a"), QStringLiteral("b")});
        // Stays 0 when nothing is thrown. No data row expects 0, so a fill that wrongly succeeds
        // fails the comparison below.
        long thrown = 0;
        try {
            // The keep flag is false, so a successful call would replace both entries. Sorting by
            // position 1 works for whatever field list the row supplies.
            Module1::FillComboFromQuery(cbo, fields, table, QStringLiteral("ORDER BY 1"), {}, QString(), false,
                                        withItemData);
        } catch (const DbError& e) {
            thrown = e.number();
        } catch (const RaisedError& e) {
            thrown = e.number();
        }
        QCOMPARE(thrown, number);
        // The old entries must survive, which means the list may be replaced only after the rows
        // have been read and converted.
        QCOMPARE(items(cbo), (QStringList{"a", "b"}));
    }

    // --- EscapeQuotes, NullToText ------------------------------------------

    void escapeQuotes_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("one") << "O'Brien" << "O''Brien";
        QTest::newRow("empty") << "" << "";
        // Each quote is doubled by itself, so two become four. A pair that looks escaped already
        // gets no special treatment, and escaping a text twice therefore changes it.
        QTest::newRow("two in a row") << "a''b" << "a''''b";
        QTest::newRow("none") << "Smith, Jones & Co" << "Smith, Jones & Co";
    }

    void escapeQuotes()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(Module1::EscapeQuotes(in), out);
    }

    // Only a Null gives the default, whether the QVariant is invalid or a typed null. Zero and an
    // empty text are values and must come through. Values are written in short form: 12.50 becomes
    // 12.5, and 6192.0 becomes 6192 without a decimal point.
    void nullToText_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("null") << QVariant() << "dflt";
        QTest::newRow("null text") << QVariant(QMetaType::fromType<QString>()) << "dflt";
        QTest::newRow("zero") << QVariant(0LL) << "0";
        QTest::newRow("empty text") << QVariant(QString("")) << "";
        QTest::newRow("true") << QVariant(true) << "True";
        QTest::newRow("money") << QVariant::fromValue(*Currency::parse(u"12.50")) << "12.5";
        QTest::newRow("date") << QVariant(QDate(2024, 3, 15)) << "2024-03-15";
        QTest::newRow("real") << QVariant(6192.0) << "6192";
    }

    void nullToText()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        QCOMPARE(Module1::NullToText(value, QStringLiteral("dflt")), expected);
    }

    // --- DeactivateClient -----------------------------------------------------

    void deactivateAndActivate()
    {
        ScriptedPrompts prompts;
        Database& db = openFresh();
        // The client starts active with a closing date, so the two directions can be told apart:
        // deactivating keeps the date, activating clears it.
        const qint64 id = addClient(db, QStringLiteral("O'Brien"), QStringLiteral("F-1"), true, QDate(2024, 2, 1));
        const qint64 other = addClient(db, QStringLiteral("Adams"), QStringLiteral("F-2"), true);

        QVERIFY(Module1::DeactivateClient(id, false));
        Recordset a = db.query(QStringLiteral("SELECT Active, DateClosed FROM Client WHERE ClientID = ?"), {id});
        QCOMPARE(a.boolean(0), false);
        QCOMPARE(a.date(1), QDate(2024, 2, 1)); // deactivating leaves the closing date

        QVERIFY(Module1::DeactivateClient(id, true));
        Recordset b = db.query(QStringLiteral("SELECT Active, DateClosed FROM Client WHERE ClientID = ?"), {id});
        QCOMPARE(b.boolean(0), true);
        QVERIFY(b.isNull(1));

        QCOMPARE(db.scalar(QStringLiteral("SELECT Active FROM Client WHERE ClientID = ?"), {other}).toLongLong(), 1);
        // No such client (deleted after the list was read): nothing changes,
        // and the window says so.
        prompts.expectMsgBox(RowGone::message(RowGone::Client), Vb::OK).withStyle(Vb::OKOnly | Vb::Exclamation);
        bool gone = false;
        // The last argument tells the caller why the result is false: gone is set when the row no
        // longer exists, so it can be told apart from a database error.
        QVERIFY(!Module1::DeactivateClient(999, false, QDate(), &gone));
        QVERIFY(gone);
        QVERIFY(prompts.verifyDone());
        QVERIFY(!db.inTransaction());
        // The first client was activated again and the second never touched, so the failed call on
        // 999 must leave no inactive client in the whole table.
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM Client WHERE Active = 0")).toLongLong(), 0);
    }

    void deactivateFailureIsReportedAndChangesNothing()
    {
        ScriptedPrompts prompts;
        Database& db = openFresh();
        const qint64 id = addClient(db, QStringLiteral("Adams"), QStringLiteral("F-2"), true, QDate(2024, 2, 1));
        // A trigger refuses the activation half-way.
        db.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF DateClosed ON Client "
                                  "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        prompts.expectMsgBoxContaining(QStringLiteral("Parameters - ClientID=%1 Error Line: 30").arg(id), Vb::OK)
            .withStyle(Vb::OKOnly | Vb::Critical);
        // This update names only Active, so it passes the trigger. Starting from inactive matters:
        // if Active is still 0 after the failed call, no part of the activation was kept.
        db.execute(QStringLiteral("UPDATE Client SET Active = 0 WHERE ClientID = ?"), {id});

        QVERIFY(!Module1::DeactivateClient(id, true));

        QVERIFY(prompts.verifyDone());
        QCOMPARE(db.scalar(QStringLiteral("SELECT Active FROM Client WHERE ClientID = ?"), {id}).toLongLong(), 0);
        QVERIFY(!db.inTransaction());
        QVERIFY(logText().contains(QStringLiteral("<Module1.DeactivateClient>")));
    }

    // --- GetDefaultState -------------------------------------------------------

    void defaultState_data()
    {
        // The second argument picks the column: 0 gives the code and 1 the name. Another value, or
        // an id without a row, gives an empty text and not an error.
        QTest::addColumn<qint64>("id");
        QTest::addColumn<int>("what");
        QTest::addColumn<QString>("expected");
        QTest::newRow("code") << qint64(2) << 0 << "AK";
        QTest::newRow("name") << qint64(2) << 1 << "Alaska";
        QTest::newRow("other what") << qint64(2) << 2 << "";
        QTest::newRow("no such row") << qint64(9999) << 0 << "";
    }

    void defaultState()
    {
        QFETCH(qint64, id);
        QFETCH(int, what);
        QFETCH(QString, expected);
        ScriptedPrompts prompts;
        openFresh();
        QCOMPARE(Module1::GetDefaultState(id, what), expected);
    }

    void defaultStateWithoutOpenConnectionIsEmpty()
    {
        ScriptedPrompts prompts;
        QCOMPARE(Module1::GetDefaultState(1, 0), QString());
        openFresh();
        // Here the connection object still exists but is closed. The helper must treat that like
        // having no connection, so testing the pointer alone would not be enough.
        Module1::DbConnection->close();
        QCOMPARE(Module1::GetDefaultState(1, 0), QString());
    }

    void defaultStateWithNullNameIsLoggedWithoutABox()
    {
        ScriptedPrompts prompts; // error 94 shows no box
        Database& db = openFresh();
        db.execute(QStringLiteral("INSERT INTO States (StateID, StateName) VALUES ('ZZ', NULL)"));
        const qint64 id = db.lastInsertId();
        QCOMPARE(Module1::GetDefaultState(id, 1), QString());
        // The same row still gives its code, so only reading the Null name fails, not finding the
        // row.
        QCOMPARE(Module1::GetDefaultState(id, 0), QStringLiteral("ZZ"));
        QVERIFY(logText().contains(QStringLiteral("94 - Invalid use of Null")));
        QVERIFY(logText().contains(QStringLiteral("<Module1.GetDefaultState Error Line:10>")));
    }

    // --- file tests ------------------------------------------------------------

    void fileTests_data()
    {
        // Only a regular file counts. A folder exists on disk too but must give false, as must an
        // empty path.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("expected");
        QTest::newRow("file") << "Quorvale.bak" << true;
        QTest::newRow("folder") << "folder" << false;
        QTest::newRow("missing") << "missing.bak" << false;
        QTest::newRow("empty path") << "" << false;
    }

    void fileTests()
    {
        QFETCH(QString, name);
        QFETCH(bool, expected);
        ScriptedPrompts prompts;
        QVERIFY(m_app->writeFile(QStringLiteral("Quorvale.bak"), "x"));
        QVERIFY(QDir(m_app->folder()).mkdir(QStringLiteral("folder")));
        // An empty name has to reach the helpers as an empty path, so it is not joined to the test
        // folder.
        const QString path = name.isEmpty() ? QString() : m_app->file(name);
        // Both functions are held to the same expected value in each row, so a change in one has
        // to be made in the other.
        QCOMPARE(Module1::CheckFileExists(path), expected);
        QCOMPARE(Module1::IsExistingFile(path), expected);
    }
};

// Combo boxes need a QApplication, which QTEST_MAIN creates in a build with Qt Widgets. The moc
// code is included below because the Q_OBJECT class is declared in a source file and not in a
// header.
QTEST_MAIN(tst_DataHelpers)
#include "tst_DataHelpers.moc"
